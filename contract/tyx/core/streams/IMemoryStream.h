#pragma once

#include "tyx/streams/IStream.h"

namespace Tyx {

/// A byte stream over a block of memory that the caller can reach directly.
class IMemoryStream : public IStream
{
public:
    virtual bool setGrowthStep (int32 bytes) = 0;          ///< the unit the buffer grows by; 0 cannot grow
    virtual int32 getGrowthStep () = 0;
    virtual void* getBuffer () = 0;                         ///< the data; null before anything was allocated
    virtual uint32 getCapacity () = 0;                      ///< the buffer's size in bytes
    virtual bool allocate (uint32 size, bool zero) = 0;     ///< a buffer of that size; position and size become 0
    virtual uint32 getSize () = 0;                          ///< bytes of content
    virtual bool setSize (uint32 size) = 0;                 ///< false beyond the buffer

    static constexpr UIDBytes iid = uidFromText ("{4bfcd923-cd79-47ff-8fb4-fe02450b3818}");
};

} // namespace Tyx
