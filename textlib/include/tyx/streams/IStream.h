#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The byte stream of the whole framework: files, memory blocks, sockets and transform streams.
class IStream : public IUnknown
{
public:
    /// Seek modes.
    enum SeekMode : int32
    {
        kSeekSet = 0,   ///< from the start
        kSeekCur = 1,   ///< from the current position
        kSeekEnd = 2    ///< from the end
    };

    virtual int32 read (void* buffer, int32 size) = 0;          ///< bytes read; 0 or less at the end or on failure
    virtual int32 write (const void* buffer, int32 size) = 0;   ///< bytes written; fewer than asked is a failure
    virtual int64 tell () = 0;                                  ///< the current position
    virtual bool isSeekable () = 0;                             ///< whether seek can move
    virtual int64 seek (int64 position, int32 mode) = 0;        ///< the new position, or a negative value

    static constexpr UIDBytes iid = uidFromText ("{7fcab9b0-e595-4a01-9ef1-a73f22ba89bd}");
};

} // namespace Tyx
