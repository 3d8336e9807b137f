/*
 * Turns bytes into base16, base32 or base64 symbols and back, across as many transform calls as
 * the caller needs. BaseTransformer fixes the alphabet and the group shape: bits per symbol, bytes
 * per group and symbols per group. Each transform loop first writes out bytes or symbols left
 * pending from an earlier call. Then it moves whole groups directly with the templated group
 * functions while input and output both have room. Last, it builds one group at a time in a small
 * buffer, which handles partial groups, padding, bad symbols and output too short for a whole
 * group. open clears this buffered state for a new stream.
 */
#include "transform/BaseTransformer.h"

#include <algorithm>
#include <cstring>

namespace Tyx {

namespace {

// Each alphabet is stored with its padding symbol in front, so that index -1 is the padding.
constexpr char kBase16Symbols[] = "=0123456789ABCDEF";
constexpr char kBase32Symbols[] = "=ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr char kBase64Symbols[] = "=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The value of every byte as the first, second, third and fourth symbol of a base64 group, already shifted
/// to its place in the group's 24 bits, so that a group is four loads and three ORs; anything but a symbol
/// (padding included) sets a bit above them.
struct Base64Places
{
    // Bit 31 lies above the 24 value bits, so one test after the ORs finds any non-symbol among
    // the four bytes.
    static constexpr uint32 kNotASymbol = 0x80000000u;
    uint32 values[4][256] = {};

    constexpr Base64Places ()
    {
        for (auto& place : values)
            for (uint32& value : place)
                value = kNotASymbol;
        // Symbol s in place p lands at bit 18 - 6p, so 'B' (value 1) is 0x40000 as the first
        // symbol and 1 as the fourth. Starting at index 1 skips '=', so padding keeps kNotASymbol.
        for (uint32 symbol = 0; symbol < 64; symbol++)
            for (int32 place = 0; place < 4; place++)
                values[place][static_cast<uint8> (kBase64Symbols[symbol + 1])] = symbol << (18 - 6 * place);
    }
};

// The constructor is constexpr, so the whole table is built at compile time.
constexpr Base64Places kBase64Places;

/// Whole groups of Bytes bytes into Bits-bit symbols, the bulk of every encoding.
template <int32 Bits, int32 Bytes>
void encodeGroups (const uint8* in, uint8* out, int32 groups, const char* alphabet)
{
    // 4 symbols for <6,3>, 8 for <5,5>, 2 for <4,1>.
    constexpr int32 kSymbols = 8 * Bytes / Bits;
    constexpr uint64 kMask = (uint64 (1) << Bits) - 1;
    for (int32 g = 0; g < groups; g++, in += Bytes, out += kSymbols)
    {
        uint64 value = 0;
        // Bytes are packed big-endian, so symbol i takes Bits bits counted from the top. For
        // base64, symbol 0 is bits 23..18 of the 24.
        for (int32 i = 0; i < Bytes; i++)
            value = (value << 8) | in[i];
        // Unrolled, every shift is a constant; a loop would shift by a counter, a unit at a time.
#pragma GCC unroll 8
        for (int32 i = 0; i < kSymbols; i++)
            out[i] = static_cast<uint8> (alphabet[(value >> (8 * Bytes - Bits * (i + 1))) & kMask]);
    }
}

/// Whole groups of symbols into bytes; answers the groups done, stopping before one that is not plain symbols.
template <int32 Bits, int32 Bytes>
int32 decodeGroups (const uint8* in, uint8* out, int32 groups, const int8* values)
{
    if constexpr (Bits == 6)
    {
        // Base64 is the one used for bulk data: it gets the table of shifted values.
        const auto& places = kBase64Places.values;
        for (int32 g = 0; g < groups; g++, in += 4, out += 3)
        {
            // For example, "QUJD" gives 16<<18 | 20<<12 | 9<<6 | 3 = 0x414243, which is the bytes
            // 'A', 'B', 'C'.
            const uint32 value = places[0][in[0]] | places[1][in[1]] | places[2][in[2]] | places[3][in[3]];
            // Padding also stops the run here, so a final padded group reaches the careful path in
            // transform.
            if (value & Base64Places::kNotASymbol)
                return g;
            out[0] = static_cast<uint8> (value >> 16);
            out[1] = static_cast<uint8> (value >> 8);
            out[2] = static_cast<uint8> (value);
        }
        return groups;
    }
    constexpr int32 kSymbols = 8 * Bytes / Bits;
    for (int32 g = 0; g < groups; g++, in += kSymbols, out += Bytes)
    {
        uint64 value = 0;
        int32 invalid = 0;
        for (int32 i = 0; i < kSymbols; i++)
        {
            int8 v = values[in[i]];
            // kInvalid and kPad are both negative and valid values are 0..31, so the OR of all
            // values is negative exactly when some symbol is not plain.
            invalid |= v;
            // The cast through uint8 keeps a valid value from being sign-extended. A negative
            // value corrupts value, but that group is discarded.
            value = (value << Bits) | static_cast<uint64> (static_cast<uint8> (v));
        }
        if (invalid < 0)
            return g;
        // Big-endian again: in a 40-bit base32 group, byte 0 is bits 39..32.
        for (int32 i = 0; i < Bytes; i++)
            out[i] = static_cast<uint8> (value >> (8 * (Bytes - 1 - i)));
    }
    return groups;
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// BaseTransformer
//------------------------------------------------------------------------------------------------------------

BaseTransformer::BaseTransformer (int32 requestedKind)
: kind (requestedKind == kBase16 || requestedKind == kBase32 ? requestedKind : kBase64)
{
    // kind is already one of the three, because the initializer turned any other request into
    // kBase64.
    switch (kind)
    {
    case kBase16:
        bitsPerSymbol = 4;
        // The +1 skips the padding symbol, so alphabet[-1] reaches it for encodeGroup and for the
        // decoder's table.
        alphabet = kBase16Symbols + 1;
        alphabetLength = 16;
        break;
    case kBase32:
        bitsPerSymbol = 5;
        alphabet = kBase32Symbols + 1;
        alphabetLength = 32;
        break;
    default:
        bitsPerSymbol = 6;
        alphabet = kBase64Symbols + 1;
        alphabetLength = 64;
        break;
    }
    // The smallest number of bytes whose bits divide evenly into symbols.
    bytesPerGroup = 1;
    // Traced: 4 bits gives 1 byte and 2 symbols. 6 bits stops at 24 bits, giving 3 bytes and 4
    // symbols. 5 bits stops at 40 bits, giving 5 bytes and 8 symbols.
    while ((8 * bytesPerGroup) % bitsPerSymbol != 0)
        bytesPerGroup++;
    symbolsPerGroup = 8 * bytesPerGroup / bitsPerSymbol;
}

tresult BaseTransformer::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDataTransformer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

//------------------------------------------------------------------------------------------------------------
// BaseEncoder
//------------------------------------------------------------------------------------------------------------

tresult BaseEncoder::open (int32, int32)
{
    // The sizes are ignored. A partial group and unwritten symbols from a previous stream are
    // dropped.
    groupFill = pendingStart = pendingCount = 0;
    return kResultOk;
}

void BaseEncoder::encodeGroup (uint8* out, int32 validBits) const
{
    uint64 value = 0;
    for (int32 i = 0; i < bytesPerGroup; i++)
        value = (value << 8) | group[i];
    const int32 totalBits = 8 * bytesPerGroup;
    const uint64 mask = (uint64 (1) << bitsPerSymbol) - 1;
    for (int32 i = 0; i < symbolsPerGroup; i++)
    {
        int32 firstBit = i * bitsPerSymbol;
        // A symbol is written if it starts inside the valid bits, even when it reaches into the
        // zero fill. For one byte 0x41 in base64, validBits is 8: symbols starting at bits 0 and 6
        // give "QQ", and those starting at 12 and 18 become "==".
        if (firstBit < validBits)
            out[i] = static_cast<uint8> (alphabet[(value >> (totalBits - firstBit - bitsPerSymbol)) & mask]);
        else
            out[i] = static_cast<uint8> (alphabet[-1]);
    }
}

tresult BaseEncoder::transform (TransformData& data, int32& consumed, int32& produced)
{
    const auto* input = static_cast<const uint8*> (data.input);
    auto* output = static_cast<uint8*> (data.output);
    // A null buffer counts as no room. consumed and produced serve as positions into the buffers,
    // so they carry on from the values the caller passes in.
    const int32 inputEnd = input ? data.inputSize : 0;
    const int32 outputEnd = output ? data.outputSize : 0;

    for (;;)
    {
        while (pendingCount > 0 && produced < outputEnd)
        {
            output[produced++] = pending[pendingStart++];
            pendingCount--;
        }
        // Pending symbols go out before any new input, which keeps the order. If output fills up,
        // the rest waits for the next call.
        if (pendingCount > 0)
            break;

        // Whole groups straight from input to output while both have room.
        if (groupFill == 0)
        {
            // The direct path runs only at a group boundary. Otherwise it would write new bytes
            // ahead of those already gathered in group.
            int32 groups = std::min ((inputEnd - consumed) / bytesPerGroup, (outputEnd - produced) / symbolsPerGroup);
            if (groups > 0)
            {
                if (kind == kBase64)
                    encodeGroups<6, 3> (input + consumed, output + produced, groups, alphabet);
                else if (kind == kBase32)
                    encodeGroups<5, 5> (input + consumed, output + produced, groups, alphabet);
                else
                    encodeGroups<4, 1> (input + consumed, output + produced, groups, alphabet);
                consumed += groups * bytesPerGroup;
                produced += groups * symbolsPerGroup;
            }
        }

        while (groupFill < bytesPerGroup && consumed < inputEnd)
            group[groupFill++] = input[consumed++];
        int32 validBits;
        // A short group is encoded, with padding, only when the caller flushes. Otherwise its
        // bytes stay in group until more input comes.
        if (groupFill == bytesPerGroup)
            validBits = 8 * bytesPerGroup;
        else if (data.flush && groupFill > 0)
        {
            std::memset (group + groupFill, 0, static_cast<size_t> (bytesPerGroup - groupFill));
            validBits = 8 * groupFill;
        }
        else
            break;
        // The group goes to pending rather than to output, so it can be written across calls when
        // fewer than symbolsPerGroup places are free. The next pass of the loop drains it.
        encodeGroup (pending, validBits);
        groupFill = 0;
        pendingStart = 0;
        pendingCount = symbolsPerGroup;
    }
    return kResultOk;
}

//------------------------------------------------------------------------------------------------------------
// BaseDecoder
//------------------------------------------------------------------------------------------------------------

BaseDecoder::BaseDecoder (int32 kind)
: BaseTransformer (kind)
{
    // Every byte starts as kInvalid. The alphabet and the padding entry then overwrite their own
    // bytes.
    std::memset (values, kInvalid, sizeof (values));
    for (int32 i = 0; i < alphabetLength; i++)
    {
        auto symbol = static_cast<uint8> (alphabet[i]);
        values[symbol] = static_cast<int8> (i);
        // Lower-case aliases exist only for base16 and base32, because base64 uses both cases as
        // distinct symbols.
        if (this->kind != kBase64 && symbol >= 'A' && symbol <= 'Z')
            values[symbol - 'A' + 'a'] = static_cast<int8> (i);
    }
    values[static_cast<uint8> (alphabet[-1])] = kPad;
}

tresult BaseDecoder::open (int32, int32)
{
    symbolFill = pendingStart = pendingCount = groupLength = 0;
    // Clearing failed lets a stream start over after an error.
    failed = false;
    return kResultOk;
}

bool BaseDecoder::decodeGroup (const uint8* group, int32 count)
{
    uint64 value = 0;
    int32 significant = count;      // symbols before the first padding
    for (int32 i = 0; i < count; i++)
    {
        int8 v = values[group[i]];
        if (v == kInvalid)
            return false;
        if (v == kPad)
        {
            // Padding counts as value 0 so later positions keep their place, and significant
            // records where it began. A plain symbol after that is rejected.
            if (significant == count)
                significant = i;
            v = 0;
        }
        else if (significant < count)
            return false;   // data after padding
        value = (value << bitsPerSymbol) | static_cast<uint64> (v);
    }
    // A short unpadded group is shifted up as if padded: base64 "QQ" (count 2) moves up 12 bits,
    // to the top of the 24.
    value <<= bitsPerSymbol * (symbolsPerGroup - count);

    // A short group must hold whole bytes, with fewer spare bits than one symbol carries.
    int32 bits = significant * bitsPerSymbol;
    groupLength = bits / 8;
    // Base64 with 2 significant symbols gives 12 bits: 1 byte with 4 spare bits, accepted. With 1
    // symbol it gives 6 bits and 0 bytes, an error. Base32 with 3 gives 15 bits: 1 byte, but 7
    // spare bits is at least 5, an error.
    if (significant < symbolsPerGroup && (groupLength == 0 || bits % 8 >= bitsPerSymbol))
        return false;

    const int32 totalBits = 8 * bytesPerGroup;
    for (int32 i = 0; i < groupLength; i++)
        bytes[i] = static_cast<uint8> (value >> (totalBits - 8 * (i + 1)));
    pendingStart = 0;
    pendingCount = groupLength;
    return true;
}

tresult BaseDecoder::transform (TransformData& data, int32& consumed, int32& produced)
{
    const auto* input = static_cast<const uint8*> (data.input);
    auto* output = static_cast<uint8*> (data.output);
    const int32 inputEnd = input ? data.inputSize : 0;
    const int32 outputEnd = output ? data.outputSize : 0;

    for (;;)
    {
        while (pendingCount > 0 && produced < outputEnd)
        {
            output[produced++] = bytes[pendingStart++];
            pendingCount--;
        }
        if (pendingCount > 0)
            break;
        // An error is sticky: every later call fails until open.
        if (failed)
            return kResultFailed;

        // Whole unpadded groups straight from input to output while both have room; padding or a bad symbol
        // stops it, and the careful path below decides.
        if (symbolFill == 0)
        {
            int32 groups = std::min ((inputEnd - consumed) / symbolsPerGroup, (outputEnd - produced) / bytesPerGroup);
            if (groups > 0)
            {
                int32 done;
                if (kind == kBase64)
                    done = decodeGroups<6, 3> (input + consumed, output + produced, groups, values);
                else if (kind == kBase32)
                    done = decodeGroups<5, 5> (input + consumed, output + produced, groups, values);
                else
                    done = decodeGroups<4, 1> (input + consumed, output + produced, groups, values);
                // done can be less than groups. The group that stopped the run stays in the input
                // and is taken up symbol by symbol below.
                consumed += done * symbolsPerGroup;
                produced += done * bytesPerGroup;
            }
        }

        while (symbolFill < symbolsPerGroup && consumed < inputEnd)
            symbols[symbolFill++] = input[consumed++];
        // A short group is decoded only when the caller flushes. An empty flush just ends the
        // call.
        if (symbolFill < symbolsPerGroup && !(data.flush && symbolFill > 0))
            break;
        int32 count = symbolFill;
        symbolFill = 0;
        if (!decodeGroup (symbols, count))
        {
            // Its symbols already count as consumed.
            failed = true;
            return kResultFailed;
        }
    }
    return kResultOk;
}

} // namespace Tyx
