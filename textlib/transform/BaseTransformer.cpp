#include "transform/BaseTransformer.h"

#include <cstring>

namespace Tyx {

namespace {

// Each alphabet is stored with its padding symbol in front, so that index -1 is the padding.
const char kBase16Symbols[] = "=0123456789ABCDEF";
const char kBase32Symbols[] = "=ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
const char kBase64Symbols[] = "=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

//------------------------------------------------------------------------------------------------------------
// BaseTransformer
//------------------------------------------------------------------------------------------------------------

BaseTransformer::BaseTransformer (int32 requestedKind)
: kind (requestedKind == kBase16 || requestedKind == kBase32 ? requestedKind : kBase64)
{
    switch (kind)
    {
    case kBase16:
        bitsPerSymbol = 4;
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
    const int32 inputEnd = input ? data.inputSize : 0;
    const int32 outputEnd = output ? data.outputSize : 0;

    for (;;)
    {
        while (pendingCount > 0 && produced < outputEnd)
        {
            output[produced++] = pending[pendingStart++];
            pendingCount--;
        }
        if (pendingCount > 0)
            break;

        // Whole groups straight from input to output while both have room.
        if (groupFill == 0)
        {
            while (inputEnd - consumed >= bytesPerGroup && outputEnd - produced >= symbolsPerGroup)
            {
                std::memcpy (group, input + consumed, static_cast<size_t> (bytesPerGroup));
                encodeGroup (output + produced, 8 * bytesPerGroup);
                consumed += bytesPerGroup;
                produced += symbolsPerGroup;
            }
        }

        while (groupFill < bytesPerGroup && consumed < inputEnd)
            group[groupFill++] = input[consumed++];
        int32 validBits;
        if (groupFill == bytesPerGroup)
            validBits = 8 * bytesPerGroup;
        else if (data.flush && groupFill > 0)
        {
            std::memset (group + groupFill, 0, static_cast<size_t> (bytesPerGroup - groupFill));
            validBits = 8 * groupFill;
        }
        else
            break;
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
    std::memset (values, kInvalid, sizeof (values));
    for (int32 i = 0; i < alphabetLength; i++)
    {
        auto symbol = static_cast<uint8> (alphabet[i]);
        values[symbol] = static_cast<int8> (i);
        if (this->kind != kBase64 && symbol >= 'A' && symbol <= 'Z')
            values[symbol - 'A' + 'a'] = static_cast<int8> (i);
    }
    values[static_cast<uint8> (alphabet[-1])] = kPad;
}

tresult BaseDecoder::open (int32, int32)
{
    symbolFill = pendingStart = pendingCount = groupLength = 0;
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
            if (significant == count)
                significant = i;
            v = 0;
        }
        else if (significant < count)
            return false;   // data after padding
        value = (value << bitsPerSymbol) | static_cast<uint64> (v);
    }
    value <<= bitsPerSymbol * (symbolsPerGroup - count);

    // A short group must hold whole bytes, with fewer spare bits than one symbol carries.
    int32 bits = significant * bitsPerSymbol;
    groupLength = bits / 8;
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
        if (failed)
            return kResultFailed;

        // Whole unpadded groups straight from input to output while both have room.
        if (symbolFill == 0)
        {
            while (inputEnd - consumed >= symbolsPerGroup && outputEnd - produced >= bytesPerGroup)
            {
                uint64 value = 0;
                int32 i = 0;
                for (; i < symbolsPerGroup; i++)
                {
                    int8 v = values[input[consumed + i]];
                    if (v < 0)
                        break;
                    value = (value << bitsPerSymbol) | static_cast<uint64> (v);
                }
                if (i < symbolsPerGroup)
                    break;  // padding or a bad symbol: the careful path below decides
                for (int32 b = bytesPerGroup - 1; b >= 0; b--, value >>= 8)
                    output[produced + b] = static_cast<uint8> (value);
                consumed += symbolsPerGroup;
                produced += bytesPerGroup;
            }
        }

        while (symbolFill < symbolsPerGroup && consumed < inputEnd)
            symbols[symbolFill++] = input[consumed++];
        if (symbolFill < symbolsPerGroup && !(data.flush && symbolFill > 0))
            break;
        int32 count = symbolFill;
        symbolFill = 0;
        if (!decodeGroup (symbols, count))
        {
            failed = true;
            return kResultFailed;
        }
    }
    return kResultOk;
}

} // namespace Tyx
