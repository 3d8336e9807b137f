#include "encodings/TextConverter.h"

#include "encodings/DosLatinUS.h"
#include "strings/EncodingConversion.h"
#include "tyx/TextLib.h"
#include "tyx/strings/IString.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include <cstring>

namespace Tyx {

//------------------------------------------------------------------------------------------------------------
// TextConverter
//------------------------------------------------------------------------------------------------------------

TextConverter::TextConverter (int32 sourceEncoding, int32 targetEncoding)
: sourceEncoding (sourceEncoding), targetEncoding (targetEncoding)
{
}

tresult TextConverter::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDataTransformer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int32 TextConverter::bufferSizeFor (int32 encoding)
{
    if (encoding == Encoding::kUTF16LE || encoding == Encoding::kUTF16BE)
        return 64;
    if (encoding == Encoding::kUTF8)
        return 128;
    return 32;
}

tresult TextConverter::getBufferSizes (int32& inputSize, int32& outputSize)
{
    inputSize = bufferSizeFor (sourceEncoding);
    outputSize = bufferSizeFor (targetEncoding);
    return kResultOk;
}

tresult TextConverter::open (int32, int32)
{
    return kResultOk;
}

tresult TextConverter::transform (TransformData&, int32&, int32&)
{
    return kResultOk;
}

void TextConverter::close ()
{
}

//------------------------------------------------------------------------------------------------------------
// NativeTextConverter
//------------------------------------------------------------------------------------------------------------

namespace {

UConverter* openStoppingConverter (const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open (name, &status);
    if (U_FAILURE (status))
        return nullptr;
    // Stop at the first problem instead of substituting: a converted text is either exact or reported.
    ucnv_setToUCallBack (converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack (converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE (status))
    {
        ucnv_close (converter);
        return nullptr;
    }
    return converter;
}

} // namespace

NativeTextConverter::NativeTextConverter (int32 sourceEncoding, int32 targetEncoding)
: TextConverter (sourceEncoding, targetEncoding)
{
    sourceIsTable = sourceEncoding == Encoding::kDOSLatinUS;
    targetIsTable = targetEncoding == Encoding::kDOSLatinUS;
    if (!sourceIsTable)
        source = openStoppingConverter (EncodingConversion::converterName (sourceEncoding));
    if (!targetIsTable)
        target = openStoppingConverter (EncodingConversion::converterName (targetEncoding));
    if (targetEncoding == Encoding::kUTF8)
        bytesPerUnit = 3;
    else if (targetEncoding == Encoding::kUTF16LE || targetEncoding == Encoding::kUTF16BE)
        bytesPerUnit = 2;
    if (!hasConverter ())
    {
        // Half a converter is no converter: this one converts nothing.
        if (source)
            ucnv_close (source);
        if (target)
            ucnv_close (target);
        source = target = nullptr;
        sourceIsTable = targetIsTable = false;
    }
}

NativeTextConverter::~NativeTextConverter ()
{
    if (source)
        ucnv_close (source);
    if (target)
        ucnv_close (target);
}

void NativeTextConverter::reset ()
{
    if (source)
        ucnv_reset (source);
    if (target)
        ucnv_reset (target);
    pivotStart = pivotEnd = 0;
}

tresult NativeTextConverter::open (int32, int32)
{
    reset ();
    return kResultOk;
}

NativeTextConverter::Step NativeTextConverter::decode (const char*& in, const char* inLimit, const char* inputStart,
                                                       int32 budget, bool flush, bool tracked, int32& failedAt)
{
    // None of the encodings makes more units than bytes, and the character that bytes held from before
    // complete adds at most two: so the pivot never overflows (ICU would keep units back, without offsets).
    const int32 room = kPivotSize - pivotEnd;
    if (budget > room - 2)
        budget = room - 2;
    if (budget < 1 || in == inLimit)
    {
        if (!flush || in != inLimit || room < 2)
            return Step::kDone;
        budget = 0;     // nothing more to read, but ICU is told that the input ends
    }
    const char* limit = inLimit - in > budget ? in + budget : inLimit;

    if (sourceIsTable)
    {
        for (; in < limit; in++)
        {
            offsets[pivotEnd] = static_cast<int32> (in - inputStart);
            pivot[pivotEnd++] = static_cast<char16_t> (DosLatinUS::toUnicode (static_cast<uint8> (*in)));
        }
        return Step::kDone;
    }

    auto failure = [&] {
        char invalid[32];
        int8_t length = sizeof (invalid);
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars (source, invalid, &length, &ignored);
        const int32 at = static_cast<int32> (in - inputStart) - (U_SUCCESS (ignored) ? length : 0);
        failedAt = at > 0 ? at : 0;
        return Step::kFailed;
    };
    auto failed = [] (UErrorCode status) { return U_FAILURE (status) && status != U_BUFFER_OVERFLOW_ERROR; };

    // A character whose first bytes came earlier is completed on its own, a byte at a time: ICU's converters
    // disagree about the offsets of what follows such bytes, but agree when nothing is held.
    UErrorCode status = U_ZERO_ERROR;
    int32 held = ucnv_toUCountPending (source, &status);
    if (U_FAILURE (status))
        held = 0;
    const int32 begunAt = static_cast<int32> (in - inputStart) - held;
    while (held > 0)
    {
        const bool nothingLeft = in == limit;
        if (nothingLeft && !(flush && limit == inLimit))
            break;      // the rest of the character comes with the next call
        const char* byteLimit = nothingLeft ? in : in + 1;
        char16_t* out = pivot + pivotEnd;
        status = U_ZERO_ERROR;
        ucnv_toUnicode (source, &out, pivot + kPivotSize, &in, byteLimit, nullptr, flush && byteLimit == inLimit,
                        &status);
        for (char16_t* unit = pivot + pivotEnd; unit < out; unit++)
            offsets[unit - pivot] = begunAt >= 0 ? begunAt : -1;
        pivotEnd = static_cast<int32> (out - pivot);
        if (failed (status))
            return failure ();
        status = U_ZERO_ERROR;
        held = ucnv_toUCountPending (source, &status);
        if (U_FAILURE (status) || nothingLeft)
            break;
    }
    if (held > 0 || in == limit)
        return Step::kDone;

    const int32 base = static_cast<int32> (in - inputStart);
    char16_t* out = pivot + pivotEnd;
    int32* unitOffsets = tracked ? offsets + pivotEnd : nullptr;
    status = U_ZERO_ERROR;
    ucnv_toUnicode (source, &out, pivot + kPivotSize, &in, limit, unitOffsets, flush && limit == inLimit, &status);
    const int32 made = static_cast<int32> (out - (pivot + pivotEnd));
    if (tracked)
        for (int32 i = 0; i < made; i++)
            unitOffsets[i] = unitOffsets[i] >= 0 ? base + unitOffsets[i] : -1;
    pivotEnd += made;
    if (failed (status))
        return failure ();
    return Step::kDone;
}

NativeTextConverter::Step NativeTextConverter::encode (char*& out, char* outLimit, bool flush, int32& failedUnit)
{
    if (targetIsTable)
    {
        for (; pivotStart < pivotEnd; pivotStart++)
        {
            const char16_t c = pivot[pivotStart];
            if (U16_IS_LEAD (c) && pivotStart + 1 == pivotEnd && !flush)
                return Step::kDone;     // its other half may still come; the pair fails then all the same
            uint8 byte = 0;
            if (!DosLatinUS::fromUnicode (c, byte))
            {
                failedUnit = pivotStart;
                return Step::kFailed;
            }
            if (out == outLimit)
                return Step::kDone;
            *out++ = static_cast<char> (byte);
        }
        return Step::kDone;
    }

    const UChar* from = pivot + pivotStart;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode (target, &out, outLimit, &from, pivot + pivotEnd, nullptr, flush, &status);
    pivotStart = static_cast<int32> (from - pivot);
    if (U_FAILURE (status) && status != U_BUFFER_OVERFLOW_ERROR)
    {
        UChar invalid[8];
        int8_t length = 8;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidUChars (target, invalid, &length, &ignored);
        const int32 unit = pivotStart - (U_SUCCESS (ignored) ? length : 0);
        failedUnit = unit > 0 ? unit : 0;
        return Step::kFailed;
    }
    return Step::kDone;
}

tresult NativeTextConverter::transform (TransformData& data, int32& consumed, int32& produced)
{
    if (!hasConverter ())
        return kResultOk;

    // ICU wants real pointers even for empty buffers.
    static const char kNothing = 0;
    char spare = 0;
    const bool hasInput = data.input && data.inputSize > 0;
    const bool hasOutput = data.output && data.outputSize > 0;
    const char* inputStart = hasInput ? static_cast<const char*> (data.input) : &kNothing;
    char* outputStart = hasOutput ? static_cast<char*> (data.output) : &spare;
    const char* in = inputStart;
    const char* const inLimit = inputStart + (hasInput ? data.inputSize : 0);
    char* out = outputStart;
    char* const outLimit = outputStart + (hasOutput ? data.outputSize : 0);

    // The two sides run by hand rather than through ucnv_convertEx, so that the text before an invalid
    // sequence or an unmappable character still reaches the output, and so that every unit in between keeps
    // the offset of its bytes: the count of bytes taken can then be cut back to what really was converted.
    bool decodeFailed = false;
    int32 failedAt = 0;
    int32 failedUnit = -1;
    for (;;)
    {
        if (pivotStart == pivotEnd)
            pivotStart = pivotEnd = 0;
        else if (pivotStart > 0 && pivotEnd > kPivotSize - 4)
        {
            const auto count = static_cast<size_t> (pivotEnd - pivotStart);
            std::memmove (pivot, pivot + pivotStart, count * sizeof (char16_t));
            std::memmove (offsets, offsets + pivotStart, count * sizeof (int32));
            pivotEnd -= pivotStart;
            pivotStart = 0;
        }
        const char* inBefore = in;
        const char* outBefore = out;
        const int32 startBefore = pivotStart;
        const int32 endBefore = pivotEnd;

        // Every unit makes at least one byte: decoding more than the output can take would only be undone.
        // The offsets matter only when units are left in the pivot at the end, or the target refuses one.
        // A Unicode target refuses none, and decoding no more than the room surely holds leaves none, so
        // such a step goes without them (ICU converts much faster without). Bytes held from the call before
        // may complete into a pair: two units more than the budget's bytes.
        const auto room = static_cast<int32> (outLimit - out);
        const bool tracked = bytesPerUnit == 0 || pivotStart != pivotEnd || room / bytesPerUnit < kUntrackedLeast;
        const int32 budget = tracked ? room - (pivotEnd - pivotStart) : room / bytesPerUnit - 2;
        if (!decodeFailed
            && decode (in, inLimit, inputStart, budget, data.flush, tracked, failedAt) == Step::kFailed)
            decodeFailed = true;
        const bool sourceFinished = data.flush && in == inLimit && !decodeFailed;
        if (encode (out, outLimit, sourceFinished, failedUnit) == Step::kFailed)
            break;
        if (in == inBefore && out == outBefore && pivotStart == startBefore && pivotEnd == endBefore)
            break;
    }

    int32 taken = static_cast<int32> (in - inputStart);
    tresult result = kResultOk;
    if (failedUnit >= 0)
    {
        // The target cannot hold this character: the text before it is converted; it and what follows are
        // given back, so a caller sees where it stands.
        const int32 offset = failedUnit < pivotEnd ? offsets[failedUnit] : -1;
        taken = offset > 0 ? offset : 0;
        reset ();
        result = kResultFailed;
    }
    else if (pivotStart < pivotEnd)
    {
        // The output is full. What the target has not taken is given back with its bytes rather than kept,
        // so that the count says exactly what was converted. When the first unit left is the second half of a
        // pair, the target holds the first half while it waits: it goes back too (both share their offset).
        const int32 unit = pivotStart;
        const bool heldLead = !targetIsTable && U16_IS_TRAIL (pivot[unit]);
        if (offsets[unit] >= 0)
        {
            taken = offsets[unit];
            if (source)
                ucnv_resetToUnicode (source);
            if (heldLead)
                ucnv_resetFromUnicode (target);
            pivotStart = pivotEnd = 0;
            decodeFailed = false;   // the invalid bytes come back with the rest
        }
        else
        {
            // These units came from bytes of an earlier call, which cannot be given back: they wait here.
            for (int32 i = pivotStart; i < pivotEnd; i++)
                offsets[i] = -1;
        }
    }
    if (decodeFailed && failedUnit < 0)
    {
        taken = failedAt;
        ucnv_resetToUnicode (source);
        result = kResultFailed;
    }

    consumed = taken;
    produced = static_cast<int32> (out - outputStart);
    return result;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::IDataTransformer* CreateTextConverter (Tyx::int32 sourceEncoding, Tyx::int32 targetEncoding)
{
    auto* converter = new Tyx::NativeTextConverter (sourceEncoding, targetEncoding);
    return converter;   // null when the allocation failed; the caller owns the one reference
}
