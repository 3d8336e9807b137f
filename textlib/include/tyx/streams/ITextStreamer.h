#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// Reads and writes text files over a stream in one of the framework's encodings, with byte order marks
/// and line ends. Characters are UTF-16 units; text outside the BMP travels as surrogate pairs.
class ITextStreamer : public IUnknown
{
public:
    /// Line formats.
    enum LineFormat : int32
    {
        kNoLineEnd = 0,     ///< any value but the three below writes no line end
        kCRLF = 1,
        kCR = 2,
        kLF = 3
    };

    /// Creation flags.
    enum Flags : uint32
    {
        kSuppressByteOrderMark = 1 << 0
    };

    virtual int32 getEncoding () = 0;                   ///< the creation encoding, or the one a read detected
    virtual int32 getLineFormat () = 0;                 ///< the creation format, or the last line end read
    virtual bool readChar (uchar& c) = 0;               ///< false at the end of the input
    virtual bool readLine (String& line) = 0;           ///< the next line without its end; false when none is left
    virtual bool writeChar (uchar c) = 0;               ///< false when buffered text could not be written whole
    virtual bool writeString (const String& text, bool withLineEnd) = 0;   ///< false when a write failed
    virtual bool writeNewline () = 0;                   ///< the line end of the line format
    /// Writes out what is buffered and finishes the encoding; false when any write of the text since the
    /// streamer was made did not reach the stream whole. Whoever ends a document calls it before releasing.
    virtual bool flush () = 0;

    static constexpr UIDBytes iid = uidFromText ("{30b1ba60-08ab-47d8-ab93-88853f358f90}");
};

} // namespace Tyx
