/*
 * Implements the encoders, which turn 32-bit character codes into bytes, and the decoders, which
 * do the reverse. TextEncoder::transform and TextDecoder::transform loop over a buffer and call
 * the per-encoding encodeChar or decodeChar once per character. A return of 0 stops the loop until
 * the caller brings more room or input. The encoders for ASCII-compatible encodings copy runs of
 * codes below 0x80 directly, eight at a time when the vector check allows it. Latin-1, ASCII,
 * UTF-16 in either byte order, and UTF-8 follow.
 */
#include "encodings/TextCoders.h"

#include "strings/UnitVector.h"

#include <cstring>

namespace Tyx {

namespace {

/// Four character codes and four 16-bit values as vectors (GCC's and Clang's vector extension); eight 16-bit
/// values and eight bytes are the UnitVector and ByteVector of the text scans.
using CodeVector = uint32 __attribute__ ((vector_size (16)));
using HalfVector = uint16 __attribute__ ((vector_size (8)));

/// Writes eight codes as their eight bytes when all of them are ASCII; false (and nothing written) otherwise.
bool narrowASCII (const uint8* codes, uint8* bytes)
{
    // Reads 32 bytes, eight codes as two vectors of four. The caller must have 32 readable bytes
    // and 8 writable ones.
    CodeVector low, high;
    std::memcpy (&low, codes, sizeof (low));
    std::memcpy (&high, codes + sizeof (low), sizeof (high));
    // Any code of 0x80 or more leaves a set bit after the shift, so one OR tests all eight codes.
    const CodeVector beyond = (low | high) >> 7;
    uint64 words[2];
    std::memcpy (words, &beyond, sizeof (words));
    if ((words[0] | words[1]) != 0)
        return false;
    // Narrows to 16 bits, joins both halves into eight lanes, then narrows to bytes; this is
    // lossless because every code is below 0x80.
    const UnitVector halves = __builtin_shufflevector (__builtin_convertvector (low, HalfVector),
                                                       __builtin_convertvector (high, HalfVector), 0, 1, 2, 3, 4, 5, 6, 7);
    const ByteVector narrow = __builtin_convertvector (halves, ByteVector);
    std::memcpy (bytes, &narrow, sizeof (narrow));
    return true;
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// TextEncoder
//------------------------------------------------------------------------------------------------------------

tresult TextEncoder::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDataTransformer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult TextEncoder::getBufferSizes (int32& inputSize, int32& outputSize)
{
    inputSize = outputSize = kBufferSize;
    return kResultOk;
}

// Opening again first closes; open and close only toggle isOpen.
tresult TextEncoder::open (int32, int32)
{
    if (isOpen)
        close ();
    isOpen = true;
    return kResultOk;
}

void TextEncoder::close ()
{
    isOpen = false;
}

tresult TextEncoder::transform (TransformData& data, int32& consumed, int32& produced)
{
    const auto* input = static_cast<const uint8*> (data.input);
    auto* output = static_cast<uint8*> (data.output);
    // Both counts are in bytes; a null buffer counts as empty. Bytes after the last whole 4-byte
    // code stay unconsumed.
    int32 inputLeft = input ? data.inputSize - consumed : 0;
    int32 room = output ? data.outputSize - produced : 0;
    // Counted in locals: the compiler cannot keep the caller's counters in registers across the stores.
    int32 in = consumed;
    int32 out = produced;
    tresult result = kResultOk;

    while (inputLeft >= 4)
    {
        if (asciiAsBytes)
        {
            // A run covers as many codes as both the input and the room allow. For example, 40
            // input bytes (10 codes) with 6 bytes of room give a run of 6.
            const int32 run = inputLeft / 4 < room ? inputLeft / 4 : room;
            int32 k = 0;
            for (; k + 8 <= run; k += 8)
                if (!narrowASCII (input + in + 4 * k, output + out + k))
                    break;
            // Handles the rest of the run, or a block that failed the vector test, code by code,
            // and stops at the first code of 0x80 or more, which then goes to encodeChar.
            for (; k < run; k++)
            {
                uint32 code;
                std::memcpy (&code, input + in + 4 * k, 4);
                if (code >= 0x80)
                    break;
                output[out + k] = static_cast<uint8> (code);
            }
            in += 4 * k;
            out += k;
            inputLeft -= 4 * k;
            room -= k;
            if (inputLeft < 4)
                break;
        }
        uint32 code;
        std::memcpy (&code, input + in, 4);
        // Continuing the example: the six ASCII codes fill the room, so encodeChar gets room 0,
        // returns 0, and the loop ends with 24 bytes consumed and 6 produced.
        int32 written = encodeChar (code, output + out, room);
        // A code the encoding cannot hold is replaced with U+FFFD; only if that also fails does
        // transform report kResultFailed.
        if (written < 0)
            written = encodeChar (kReplacementCharacter, output + out, room);
        if (written == 0)
            break;      // the output is full: the caller comes back with room for the rest
        if (written < 0)
        {
            result = kResultFailed;
            break;
        }
        in += 4;
        inputLeft -= 4;
        out += written;
        room -= written;
    }
    consumed = in;
    produced = out;
    return result;
}

//------------------------------------------------------------------------------------------------------------
// TextDecoder
//------------------------------------------------------------------------------------------------------------

tresult TextDecoder::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDataTransformer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult TextDecoder::getBufferSizes (int32& inputSize, int32& outputSize)
{
    inputSize = outputSize = kBufferSize;
    return kResultOk;
}

tresult TextDecoder::open (int32, int32)
{
    if (isOpen)
        close ();
    isOpen = true;
    return kResultOk;
}

void TextDecoder::close ()
{
    isOpen = false;
}

tresult TextDecoder::transform (TransformData& data, int32& consumed, int32& produced)
{
    const auto* input = static_cast<const uint8*> (data.input);
    auto* output = static_cast<uint8*> (data.output);
    // The counters are updated in place, and the result is always kResultOk: the caller learns of
    // a stop only through consumed not advancing.
    int32 inputLeft = input ? data.inputSize - consumed : 0;
    int32 room = output ? data.outputSize - produced : 0;

    // An incomplete character waits for more input; an invalid sequence ends the text here for good,
    // because the caller sees no more progress.
    while (room >= 4 && inputLeft > 0)
    {
        uint32 code = 0;
        int32 used = decodeChar (code, input + consumed, inputLeft);
        if (used <= 0)
            break;
        std::memcpy (output + produced, &code, 4);
        consumed += used;
        inputLeft -= used;
        produced += 4;
        room -= 4;
    }
    return kResultOk;
}

//------------------------------------------------------------------------------------------------------------
// 8-bit coders
//------------------------------------------------------------------------------------------------------------

int32 Latin1Decoder::decodeChar (uint32& code, const uint8* input, int32 available)
{
    // Every byte decodes, so this decoder never returns -1.
    if (available < 1)
        return 0;
    code = input[0];
    return 1;
}

int32 Latin1Encoder::encodeChar (uint32 code, uint8* output, int32 room)
{
    if (room < 1)
        return 0;
    // Never returns -1, because "?" stands in for any code the encoding cannot hold.
    output[0] = code < 0x100 ? static_cast<uint8> (code) : uint8 ('?');
    return 1;
}

int32 ASCIIEncoder::encodeChar (uint32 code, uint8* output, int32 room)
{
    if (room < 1)
        return 0;
    // Like Latin-1, but the cutoff is 0x80.
    output[0] = code < 0x80 ? static_cast<uint8> (code) : uint8 ('?');
    return 1;
}

//------------------------------------------------------------------------------------------------------------
// UTF-16
//------------------------------------------------------------------------------------------------------------

namespace {

inline uint32 readUnit (const uint8* bytes, bool bigEndian)
{
    // For example, bytes 3D D8 read as 0xD83D little-endian and as 0x3DD8 big-endian.
    return bigEndian ? (uint32 (bytes[0]) << 8) | bytes[1] : (uint32 (bytes[1]) << 8) | bytes[0];
}

inline void writeUnit (uint8* bytes, uint32 unit, bool bigEndian)
{
    uint8 high = static_cast<uint8> (unit >> 8);
    uint8 low = static_cast<uint8> (unit);
    bytes[0] = bigEndian ? high : low;
    bytes[1] = bigEndian ? low : high;
}

} // namespace

int32 UTF16Decoder::decodeChar (uint32& code, const uint8* input, int32 available)
{
    if (available < 2)
        return 0;
    bool bigEndian = byteOrder == kBigEndian;
    uint32 first = readUnit (input, bigEndian);
    if (first < 0xD800 || first > 0xDFFF)
    {
        code = first;
        return 2;
    }
    // A trail surrogate (DC00-DFFF) in first place is invalid; a lead surrogate needs four bytes,
    // and with fewer it waits rather than failing.
    if (first >= 0xDC00)
        return -1;
    if (available < 4)
        return 0;
    uint32 second = readUnit (input + 2, bigEndian);
    if (second < 0xDC00 || second > 0xDFFF)
        return -1;
    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    code = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    return 4;
}

int32 UTF16Encoder::encodeChar (uint32 code, uint8* output, int32 room)
{
    bool bigEndian = byteOrder == kBigEndian;
    // Surrogate codes fail before room is checked, so transform substitutes U+FFFD even when the
    // output is full.
    if (code >= 0xD800 && code <= 0xDFFF)
        return -1;
    if (code <= 0xFFFF)
    {
        if (room < 2)
            return 0;
        writeUnit (output, code, bigEndian);
        return 2;
    }
    if (code > 0x10FFFF)
        return -1;
    if (room < 4)
        return 0;
    // For example, 0x1F600 minus 0x10000 is 0xF600: the high ten bits 0x3D give D83D, and the low
    // ten bits 0x200 give DE00.
    writeUnit (output, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
    writeUnit (output + 2, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
    return 4;
}

//------------------------------------------------------------------------------------------------------------
// UTF-8
//------------------------------------------------------------------------------------------------------------

int32 UTF8Decoder::decodeChar (uint32& code, const uint8* input, int32 available)
{
    if (available < 1)
        return 0;
    uint8 lead = input[0];
    if (lead < 0x80)
    {
        code = lead;
        return 1;
    }

    int32 length;
    uint32 value;
    uint8 minimumSecond = 0x80;     // refuses overlong forms of the longer sequences
    // Leads 80-BF are continuation bytes, and C0 and C1 could only start overlong two-byte forms,
    // so all of them are invalid.
    if (lead < 0xC2)
        return -1;
    else if (lead < 0xE0)
        length = 2, value = lead & 0x1F;
    else if (lead < 0xF0)
        length = 3, value = lead & 0x0F, minimumSecond = lead == 0xE0 ? 0xA0 : 0x80;
    else if (lead < 0xF8)
        length = 4, value = lead & 0x07, minimumSecond = lead == 0xF0 ? 0x90 : 0x80;
    else if (lead < 0xFC)
        length = 5, value = lead & 0x03, minimumSecond = lead == 0xF8 ? 0x88 : 0x80;
    else if (lead < 0xFE)
        length = 6, value = lead & 0x01, minimumSecond = lead == 0xFC ? 0x84 : 0x80;
    else
        return -1;

    // A sequence cut short waits for more input even before its continuation bytes are checked.
    if (available < length)
        return 0;
    for (int32 i = 1; i < length; i++)
    {
        uint8 next = input[i];
        if (next < 0x80 || next > 0xBF)
            return -1;
        value = (value << 6) | (next & 0x3F);
    }
    // For example, E0 9F BF would spell 0x7FF, which fits in two bytes, so its second byte being
    // below A0 marks it overlong and it is rejected.
    if (input[1] < minimumSecond)
        return -1;

    // Well-formed but not a character: keep the text going with a visible mark instead of a code that no
    // UTF-16 text can hold.
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        value = kReplacementCharacter;
    // Every five- and six-byte form spells a code above 0x10FFFF and so decodes to U+FFFD.
    code = value;
    return length;
}

// Surrogate codes are written like any other three-byte code; only codes of 0x80000000 or more
// give -1, which transform then replaces with U+FFFD.
int32 UTF8Encoder::encodeChar (uint32 code, uint8* output, int32 room)
{
    int32 length;
    uint8 leadMark;
    if (code < 0x80)
    {
        if (room < 1)
            return 0;
        output[0] = static_cast<uint8> (code);
        return 1;
    }
    else if (code < 0x800)
        length = 2, leadMark = 0xC0;
    else if (code < 0x10000)
        length = 3, leadMark = 0xE0;
    else if (code < 0x200000)
        length = 4, leadMark = 0xF0;
    else if (code < 0x4000000)
        length = 5, leadMark = 0xF8;
    else if (code < 0x80000000)
        length = 6, leadMark = 0xFC;
    else
        return -1;

    if (room < length)
        return 0;
    // Fills the continuation bytes from the end, six bits each. For example, 0x20AC gives AC, then
    // 82, and the lead E0 | 0x02 = E2, so the bytes are E2 82 AC.
    for (int32 i = length - 1; i > 0; i--)
    {
        output[i] = static_cast<uint8> (0x80 | (code & 0x3F));
        code >>= 6;
    }
    output[0] = static_cast<uint8> (leadMark | code);
    return length;
}

} // namespace Tyx
