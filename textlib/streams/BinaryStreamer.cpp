/*
 * Reads and writes binary values over an IStream: integers, floats and UIDs in either byte order,
 * variable-length counts, 8-bit and UTF-16 texts with terminators or length prefixes, and a UTF-16
 * byte order mark. The byteSwap flag, set at construction or by readByteOrderMark, decides whether
 * multi-byte values are reversed; raw 32-bit values, length-prefixed UTF-16 units and the last
 * eight UID bytes are written as they are in memory. Every transfer goes through writeBytes or
 * readBytes, which loop over partial transfers. ElementStreamer wraps a stream so that counts and
 * positions are in fixed-size elements instead of bytes.
 */
#include "tyx/streams/BinaryStreamer.h"

#include "tyx/streams/StringCollector.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tyx {

namespace {

// Swaps from both ends towards the middle; a size of 0 or 1 changes nothing.
void reverseBytes (uint8* bytes, int32 size)
{
    for (int32 i = 0, j = size - 1; i < j; i++, j--)
    {
        uint8 b = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = b;
    }
}

// Exchanges the two bytes of a unit, so 0x1234 becomes 0x3412.
inline uchar swapUnit (uchar unit)
{
    return static_cast<uchar> ((unit >> 8) | (unit << 8));
}

/// The units of a String for the time it is being written.
class UnitsOf
{
public:
    explicit UnitsOf (const String& text) : text (text.getText ()), count (text.length ())
    {
        // An empty text skips getChars; a failure marks the length -1 so that the writers refuse
        // the text.
        if (count > 0 && this->text->getChars (buffer) != kResultOk)
            count = -1;
    }
    ~UnitsOf () { text->releaseChars (buffer); }

    const uchar* units () const { return buffer.chars; }
    int32 length () const { return count; }      ///< -1 when the units could not be had

private:
    IString* text;
    CharBuffer buffer;
    int32 count;
};

} // namespace

//------------------------------------------------------------------------------------------------------------
// BinaryStreamer
//------------------------------------------------------------------------------------------------------------

BinaryStreamer::BinaryStreamer (IStream& stream, int32 byteSwap)
: stream (stream), byteSwap (byteSwap)
{
}

bool BinaryStreamer::writeBytes (const void* bytes, int32 count)
{
    const auto* p = static_cast<const uint8*> (bytes);
    while (count > 0)
    {
        int32 written = stream.write (p, count);
        // A write of nothing, an error or a count above what was asked stops the loop with false.
        if (written <= 0 || written > count)
            return false;
        p += written;
        count -= written;
    }
    return true;
}

bool BinaryStreamer::readBytes (void* bytes, int32 count)
{
    // A stream may hand out less than asked without being at its end (a transform reader, a socket).
    auto* p = static_cast<uint8*> (bytes);
    while (count > 0)
    {
        int32 got = stream.read (p, count);
        // As with writing, a report of more bytes than asked counts as a failure.
        if (got <= 0 || got > count)
            return false;
        p += got;
        count -= got;
    }
    return true;
}

bool BinaryStreamer::writeSwapped (const void* value, int32 size)
{
    // Values are at most eight bytes long; they are copied so that the caller's value is never
    // reversed in place.
    uint8 bytes[8];
    std::memcpy (bytes, value, size_t (size));
    if (byteSwap)
        reverseBytes (bytes, size);
    return writeBytes (bytes, size);
}

bool BinaryStreamer::readSwapped (void* value, int32 size)
{
    uint8 bytes[8];
    if (!readBytes (bytes, size))
        return false;
    if (byteSwap)
        reverseBytes (bytes, size);
    std::memcpy (value, bytes, size_t (size));
    return true;
}

bool BinaryStreamer::writeByteOrderMark ()
{
    const uint8 mark[2] = {0xFF, 0xFE};
    return writeBytes (mark, 2);
}

bool BinaryStreamer::readByteOrderMark ()
{
    // The mark's own bytes decide, whatever the flag was: a stream that starts with FE FF is big-endian.
    uint8 mark[2];
    if (!readBytes (mark, 2))
        return false;
    if (mark[0] == 0xFF && mark[1] == 0xFE)
        byteSwap = 0;
    else if (mark[0] == 0xFE && mark[1] == 0xFF)
        byteSwap = 1;
    else
        return false;
    return true;
}

bool BinaryStreamer::writeInt64 (int64 value) { return writeSwapped (&value, 8); }
bool BinaryStreamer::readInt64 (int64& value) { return readSwapped (&value, 8); }
bool BinaryStreamer::writeInt32 (int32 value) { return writeSwapped (&value, 4); }
bool BinaryStreamer::readInt32 (int32& value) { return readSwapped (&value, 4); }
bool BinaryStreamer::writeInt16 (int16 value) { return writeSwapped (&value, 2); }
bool BinaryStreamer::readInt16 (int16& value) { return readSwapped (&value, 2); }
bool BinaryStreamer::writeFloat (float value) { return writeSwapped (&value, 4); }
bool BinaryStreamer::readFloat (float& value) { return readSwapped (&value, 4); }
bool BinaryStreamer::writeDouble (double value) { return writeSwapped (&value, 8); }
bool BinaryStreamer::readDouble (double& value) { return readSwapped (&value, 8); }
bool BinaryStreamer::writeRaw32 (uint32 value) { return writeBytes (&value, 4); }
bool BinaryStreamer::readRaw32 (uint32& value) { return readBytes (&value, 4); }

// Big-endian groups of seven bits, each but the last with the high bit set: 300 has the groups 2
// and 0x2C and is written as 0x82 0x2C. At most four bytes, so values above kMaxVarLength are
// refused.
bool BinaryStreamer::writeVarLength (uint32 value)
{
    if (value > kMaxVarLength)
        return false;
    uint8 groups[4];
    int32 count = 0;
    do
    {
        groups[count++] = static_cast<uint8> (value & 0x7F);
        value >>= 7;
    } while (value != 0);

    uint8 bytes[4];
    for (int32 i = 0; i < count; i++)
        bytes[i] = static_cast<uint8> (groups[count - 1 - i] | (i < count - 1 ? 0x80 : 0));
    return writeBytes (bytes, count);
}

bool BinaryStreamer::readVarLength (int32& value)
{
    uint8 byte;
    if (!readBytes (&byte, 1))
        return false;
    uint32 result = byte & 0x7F;
    // At most four bytes are read; reading 0x82 0x2C gives 2, then (2 << 7) | 0x2C = 300. The high
    // bit of a fourth byte is not followed.
    for (int32 i = 0; i < 3 && (byte & 0x80); i++)
    {
        if (!readBytes (&byte, 1))
            return false;
        result = (result << 7) | (byte & 0x7F);
    }
    value = static_cast<int32> (result);
    return true;
}

bool BinaryStreamer::writeCString (const char* text, bool withTerminator)
{
    if (!text)
        text = "";
    // A null text is written as the empty text, which is just the zero byte when a terminator is
    // asked for.
    size_t length = std::strlen (text) + (withTerminator ? 1 : 0);
    for (size_t offset = 0; offset < length; offset += kBlockSize)
        if (!writeBytes (text + offset, static_cast<int32> (std::min<size_t> (kBlockSize, length - offset))))
            return false;
    return true;
}

bool BinaryStreamer::writeCStringWithLength (const char* text)
{
    if (!text)
        text = "";
    size_t length = std::strlen (text);
    // The length prefix counts the bytes only; no terminator follows the text.
    if (length > kMaxVarLength || !writeVarLength (static_cast<uint32> (length)))
        return false;
    return writeCString (text, false);
}

bool BinaryStreamer::readCString (MutableCString& text)
{
    // Bytes are taken one at a time up to the zero byte; false when the stream ends before it.
    text.empty ();
    CStringCollector collector (text);
    char c;
    while (readBytes (&c, 1))
    {
        if (c == 0)
        {
            collector.flush ();
            return true;
        }
        collector.add (c);
    }
    return false;
}

bool BinaryStreamer::readCStringWithLength (MutableCString& text)
{
    int32 count = 0;
    if (!readVarLength (count))
        return false;
    char block[kBlockSize];
    while (count > 0)
    {
        int32 piece = count < kBlockSize ? count : kBlockSize;
        if (!readBytes (block, piece))
            return false;
        // The bytes are appended to whatever text already holds.
        text.append (block, piece);
        count -= piece;
    }
    return true;
}

bool BinaryStreamer::writeUnits (const uchar* units, int32 count, bool swap)
{
    // Units go out in blocks of kBlockSize, each unit reversed first when asked.
    uchar block[kBlockSize];
    while (count > 0)
    {
        int32 piece = count < kBlockSize ? count : kBlockSize;
        for (int32 i = 0; i < piece; i++)
            block[i] = swap ? swapUnit (units[i]) : units[i];
        if (!writeBytes (block, piece * 2))
            return false;
        units += piece;
        count -= piece;
    }
    return true;
}

bool BinaryStreamer::writeUTF16 (const String& text, bool withTerminator)
{
    UnitsOf units (text);
    if (units.length () < 0 || !writeUnits (units.units (), units.length (), byteSwap != 0))
        return false;
    // The terminator is a zero unit, the same in either byte order.
    return !withTerminator || writeInt16 (0);
}

bool BinaryStreamer::writeUTF16Line (const String& text)
{
    // The line end is the single unit 0x000D, swapped like any other value.
    return writeUTF16 (text, false) && writeInt16 (0x000D);
}

bool BinaryStreamer::writeUTF16Chars (const uchar* chars, bool withTerminator)
{
    if (!chars)
        return false;
    int32 count = 0;
    // Counts units up to the first zero unit, stopping at the int32 maximum.
    while (chars[count] != 0 && count < std::numeric_limits<int32>::max ())
        count++;
    if (!writeUnits (chars, count, byteSwap != 0))
        return false;
    return !withTerminator || writeInt16 (0);
}

bool BinaryStreamer::readUTF16 (String& text)
{
    text.clear ();
    StringCollector collector (text);
    bool terminated = false;
    int16 unit;
    while (readInt16 (unit))
    {
        if (unit == 0)
        {
            terminated = true;
            break;
        }
        // Each unit has already been swapped by readInt16; false is answered when the stream ends
        // without a zero unit, yet the units read so far stay in text.
        collector.add (static_cast<uchar> (unit));
    }
    collector.flush ();
    return terminated;
}

bool BinaryStreamer::writeUTF16WithLength (const String& text)
{
    UnitsOf units (text);
    if (units.length () < 0 || !writeVarLength (static_cast<uint32> (units.length ())))
        return false;
    // The units are written in memory order whatever byteSwap says, and readUTF16WithLength reads
    // them back the same way.
    return writeUnits (units.units (), units.length (), false);
}

bool BinaryStreamer::readUTF16WithLength (String& text)
{
    int32 count = 0;
    if (!readVarLength (count))
        return false;
    uchar block[kBlockSize];
    while (count > 0)
    {
        int32 piece = count < kBlockSize ? count : kBlockSize;
        if (!readBytes (block, piece * 2))
            return false;
        text.appendChars (block, piece);
        count -= piece;
    }
    return true;
}

bool BinaryStreamer::writeUID (UIDRef uid)
{
    // The first three fields follow the byte order flag; the eight bytes of data4 are written in
    // their order.
    return writeSwapped (&uid.data1, 4) && writeSwapped (&uid.data2, 2) && writeSwapped (&uid.data3, 2)
           && writeBytes (uid.data4, 8);
}

bool BinaryStreamer::readUID (UIDBytes& uid)
{
    return readSwapped (&uid.data1, 4) && readSwapped (&uid.data2, 2) && readSwapped (&uid.data3, 2)
           && readBytes (uid.data4, 8);
}

//------------------------------------------------------------------------------------------------------------
// ElementStreamer
//------------------------------------------------------------------------------------------------------------

ElementStreamer::ElementStreamer (IStream& stream, int32 size)
: stream (stream), elementSize (size > 0 ? size : 1)
{
}

int32 ElementStreamer::read (void* buffer, int32 count, int32 bufferSize)
{
    if (!buffer || count <= 0 || bufferSize <= 0)
        return 0;
    // The byte count is capped by the buffer, and bytes of a partial element are not counted: with
    // an element size of 4, 10 elements and a 30-byte buffer, 30 bytes are asked for and at most 7
    // elements answered.
    int64 bytes = std::min<int64> (int64 (count) * elementSize, bufferSize);
    int32 got = stream.read (buffer, static_cast<int32> (bytes));
    return got < 0 ? -1 : got / elementSize;
}

int32 ElementStreamer::write (const void* buffer, int32 count)
{
    if (!buffer || count <= 0)
        return 0;
    int64 bytes = int64 (count) * elementSize;
    // Over the int32 range, the count drops to whole elements: for an element size of 3 it becomes
    // 2147483646 bytes.
    if (bytes > std::numeric_limits<int32>::max ())
        bytes = (std::numeric_limits<int32>::max () / elementSize) * int64 (elementSize);
    int32 written = stream.write (buffer, static_cast<int32> (bytes));
    return written < 0 ? -1 : written / elementSize;
}

int64 ElementStreamer::seek (int64 position, int32 mode)
{
    const int64 limit = std::numeric_limits<int64>::max () / elementSize;
    // Positions are in elements; any whose byte offset would overflow int64 are refused with -1.
    if (position > limit || position < -limit)
        return -1;
    int64 result = stream.seek (position * elementSize, mode);
    return result < 0 ? -1 : result / elementSize;
}

int64 ElementStreamer::tell ()
{
    int64 position = stream.tell ();
    // The byte position is divided down, so a position inside an element reports that element.
    return position < 0 ? -1 : position / elementSize;
}

} // namespace Tyx
