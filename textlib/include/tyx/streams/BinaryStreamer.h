#pragma once

#include "tyx/streams/IStream.h"

namespace Tyx {

class String;
class MutableCString;

/// Typed binary reading and writing over a stream: numbers in the machine's byte order (little-endian) or
/// swapped, variable-length counts, 8-bit and UTF-16 texts in several layouts, and UIDs. Every operation
/// answers true when the stream took or gave every byte asked for. A plain value, usually on the stack; the
/// stream must outlive it.
class BinaryStreamer
{
public:
    BinaryStreamer (IStream& stream, int32 byteSwap = 0);     ///< byteSwap non-zero reverses multi-byte values

    int32 getByteSwap () const { return byteSwap; }
    void setByteSwap (int32 value) { byteSwap = value; }

    bool writeByteOrderMark ();                     ///< FF FE, whatever the byte-swap flag
    bool readByteOrderMark ();                      ///< FF FE clears the flag, FE FF sets it; anything else is false

    bool writeInt64 (int64 value);
    bool readInt64 (int64& value);
    bool writeInt32 (int32 value);
    bool readInt32 (int32& value);
    bool writeInt16 (int16 value);                  ///< also a single UTF-16 character
    bool readInt16 (int16& value);
    bool writeFloat (float value);                  ///< IEEE 754 single
    bool readFloat (float& value);
    bool writeDouble (double value);                ///< IEEE 754 double
    bool readDouble (double& value);
    bool writeRaw32 (uint32 value);                 ///< as it stands in memory, never swapped (file magics)
    bool readRaw32 (uint32& value);

    /// 7-bit groups, most significant first, bit 7 set on all but the last; values of 2^28 and more cannot be
    /// read back and are refused (nothing is written).
    bool writeVarLength (uint32 value);
    bool readVarLength (int32& value);              ///< at most four bytes

    bool writeCString (const char* text, bool withTerminator);  ///< null is the empty text
    bool writeCStringWithLength (const char* text);             ///< a variable-length count, then the bytes
    bool readCString (MutableCString& text);                    ///< up to and including a zero byte; false at the end
    bool readCStringWithLength (MutableCString& text);          ///< appended to the text

    bool writeUTF16 (const String& text, bool withTerminator);  ///< units swapped per flag
    bool writeUTF16Line (const String& text);                   ///< the units, then a CR unit
    bool writeUTF16Chars (const uchar* chars, bool withTerminator);    ///< units up to a zero unit; null is false
    bool readUTF16 (String& text);                              ///< units up to and including a zero unit
    bool writeUTF16WithLength (const String& text);             ///< a count, then the units never swapped
    bool readUTF16WithLength (String& text);                    ///< appended to the text

    bool writeUID (UIDRef uid);                     ///< first three fields swapped per flag, last 8 bytes as they are
    bool readUID (UIDBytes& uid);

    static constexpr uint32 kMaxVarLength = (1u << 28) - 1;
    static constexpr int32 kBlockSize = 512;        ///< bytes or units moved at once

private:
    bool writeBytes (const void* bytes, int32 count);
    bool readBytes (void* bytes, int32 count);
    bool writeSwapped (const void* value, int32 size);
    bool readSwapped (void* value, int32 size);
    bool writeUnits (const uchar* units, int32 count, bool swap);

    IStream& stream;
    int32 byteSwap;
};

/// A stream of fixed-size elements: counts and positions in elements rather than bytes.
class ElementStreamer
{
public:
    ElementStreamer (IStream& stream, int32 elementSize);     ///< a size of 0 or less is 1

    int32 read (void* buffer, int32 count, int32 bufferSize); ///< whole elements read; at most bufferSize bytes
    int32 write (const void* buffer, int32 count);           ///< whole elements written
    int64 seek (int64 position, int32 mode);                  ///< the new element position, or -1
    int64 tell ();                                            ///< the element position

    int32 getElementSize () const { return elementSize; }

private:
    IStream& stream;
    int32 elementSize;
};

} // namespace Tyx
