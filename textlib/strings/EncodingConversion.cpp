#include "strings/EncodingConversion.h"

#include "encodings/DosLatinUS.h"
#include "tyx/strings/IString.h"
#include "tyx/strings/UnicodeString.h"
#include "strings/UnitVector.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <cstring>

namespace Tyx::EncodingConversion {

namespace {

/// Owns an ICU converter set up to stop at the first character it cannot convert, in both directions.
class Converter
{
public:
    explicit Converter (int32 encoding)
    {
        UErrorCode status = U_ZERO_ERROR;
        converter = ucnv_open (converterName (encoding), &status);
        if (U_FAILURE (status))
        {
            ucnv_close (converter);
            converter = nullptr;
            return;
        }
        ucnv_setFromUCallBack (converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setToUCallBack (converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE (status))
        {
            ucnv_close (converter);
            converter = nullptr;
        }
    }
    ~Converter () { ucnv_close (converter); }

    Converter (const Converter&) = delete;
    Converter& operator= (const Converter&) = delete;

    UConverter* get () const { return converter; }

private:
    UConverter* converter = nullptr;
};

/// Encodings whose bytes 0x00-0x7f are exactly the ASCII characters.
bool isASCIICompatible (int32 encoding)
{
    return encoding != Encoding::kUTF16LE && encoding != Encoding::kUTF16BE;
}

/// Units converted per step: each step's bytes land in a buffer that cannot overflow, with the source
/// offset of every byte, so that only whole characters are copied out.
constexpr int32 kChunkUnits = 256;
constexpr int32 kMaxBytesPerUnit = 4;

} // namespace

const char* converterName (int32 encoding)
{
    switch (encoding)
    {
    case Encoding::kASCII:
        return "US-ASCII";
    case Encoding::kLatin1:
        return "ISO-8859-1";
    case Encoding::kWindowsLatin1:
        return "windows-1252";
    case Encoding::kDOSLatinUS:
        return "ibm-437";
    case Encoding::kUTF8:
        return "UTF-8";
    case Encoding::kUTF16LE:
        return "UTF-16LE";
    case Encoding::kUTF16BE:
        return "UTF-16BE";
    default:
        return "macintosh";
    }
}

bool isByteEncoding (int32 encoding)
{
    switch (encoding)
    {
    case Encoding::kWindowsLatin1:
    case Encoding::kASCII:
    case Encoding::kDOSLatinUS:
    case Encoding::kLatin1:
    case Encoding::kMacRoman:
    case Encoding::kSystem:
    case Encoding::kUTF8:
        return true;
    default:
        return false;
    }
}

int64 encode (int32 encoding, const uchar* units, int32 count, char* out, int64 room, bool& complete)
{
    complete = false;
    if (count <= 0 || !units)
    {
        complete = true;
        return 0;
    }
    if (room <= 0 || !out)
        return 0;

    // Plain ASCII needs no converter in the encodings that contain it unchanged.
    int64 written = 0;
    int32 done = 0;
    if (isASCIICompatible (encoding))
    {
        while (done < count && written < room && units[done] < 0x80)
            out[written++] = static_cast<char> (units[done++]);
        if (done == count)
        {
            complete = true;
            return written;
        }
        if (written == room || encoding == Encoding::kASCII)
            return written;
    }

    if (encoding == Encoding::kDOSLatinUS)
    {
        // Code page 437 has a table of its own (ICU's differs); one byte per character, none beyond the BMP.
        for (; done < count && written < room; done++)
        {
            uint8 byte = 0;
            if (!DosLatinUS::fromUnicode (units[done], byte))
                return written;
            out[written++] = static_cast<char> (byte);
        }
        complete = done == count;
        return written;
    }

    Converter converter (encoding);
    if (!converter.get ())
        return written;

    char bytes[kChunkUnits * kMaxBytesPerUnit];
    int32 offsets[kChunkUnits * kMaxBytesPerUnit];
    while (done < count)
    {
        int32 chunk = count - done < kChunkUnits ? count - done : kChunkUnits;
        // A surrogate pair is never split between two steps.
        if (done + chunk < count && U16_IS_LEAD (units[done + chunk - 1]))
            chunk--;
        const UChar* source = reinterpret_cast<const UChar*> (units + done);
        const UChar* sourceEnd = source + chunk;
        char* target = bytes;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode (converter.get (), &target, bytes + sizeof (bytes), &source, sourceEnd, offsets, true,
                          &status);
        int64 produced = target - bytes;
        bool failed = U_FAILURE (status);

        int64 take = produced;
        if (written + produced > room)
        {
            // Cut before the first character whose bytes do not all fit.
            take = room - written;
            while (take > 0 && offsets[take] == offsets[take - 1])
                take--;
            failed = true;
        }
        std::memcpy (out + written, bytes, static_cast<size_t> (take));
        written += take;
        if (failed)
            return written;
        done += chunk;
    }
    complete = true;
    return written;
}

tresult decodeAppend (int32 encoding, const char* bytes, int64 count, UnicodeString& target)
{
    if (count <= 0 || !bytes)
        return kResultOk;
    const int64 oldLength = target.getLength ();
    if (oldLength + count > UnicodeString::kMaxLength)
        return kInvalidArgument;

    if (isASCIICompatible (encoding))
    {
        // Widened and checked in one pass; the room is needed by the conversion below anyway when a byte
        // turns out not to be ASCII.
        uchar* units = target.appendSpace (count);
        if (!units)
            return kOutOfMemory;
        uint8 seen = 0;
        int64 i = 0;
        // Blocks of eight bytes widened as one vector; the bytes are only tested once all are written.
        uint64 seenBlocks = 0;
        for (; i + 8 <= count; i += 8)
        {
            ByteVector block;
            std::memcpy (&block, bytes + i, sizeof (block));
            uint64 word;
            std::memcpy (&word, &block, sizeof (word));
            seenBlocks |= word;
            const UnitVector wide = __builtin_convertvector (block, UnitVector);
            std::memcpy (units + i, &wide, sizeof (wide));
        }
        if (seenBlocks & 0x8080808080808080ull)
            seen = 0x80;
        for (; i < count; i++)
        {
            const auto byte = static_cast<uint8> (bytes[i]);
            seen |= byte;
            units[i] = byte;
        }
        if (seen < 0x80)
        {
            target.commitAppend (static_cast<int32> (count));
            return kResultOk;
        }
    }

    if (encoding == Encoding::kDOSLatinUS)
    {
        uchar* units = target.appendSpace (count);
        if (!units)
            return kOutOfMemory;
        for (int64 i = 0; i < count; i++)
            units[i] = DosLatinUS::toUnicode (static_cast<uint8> (bytes[i]));
        target.commitAppend (static_cast<int32> (count));
        return kResultOk;
    }

    Converter converter (encoding);
    if (!converter.get ())
        return kResultFalse;
    // None of the encodings makes more units than bytes.
    UChar* start = reinterpret_cast<UChar*> (target.appendSpace (count));
    if (!start)
        return kOutOfMemory;
    UChar* out = start;
    const char* source = bytes;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode (converter.get (), &out, start + count, &source, bytes + count, nullptr, true, &status);
    if (U_FAILURE (status) || source != bytes + count)
        return kResultFalse;
    target.commitAppend (static_cast<int32> (out - start));
    return kResultOk;
}

} // namespace Tyx::EncodingConversion
