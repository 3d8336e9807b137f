#include "encodings/TextConverter.h"

#include "tyx/TextLib.h"
#include "tyx/strings/IString.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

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

const char* NativeTextConverter::platformEncodingName (int32 encoding)
{
    switch (encoding)
    {
    case Encoding::kASCII: return "US-ASCII";
    case Encoding::kLatin1: return "ISO-8859-1";
    case Encoding::kWindowsLatin1: return "windows-1252";
    case Encoding::kDOSLatinUS: return "ibm-437";
    case Encoding::kUTF8: return "UTF-8";
    case Encoding::kUTF16LE: return "UTF-16LE";
    case Encoding::kUTF16BE: return "UTF-16BE";
    default: return "macintosh";
    }
}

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
    source = openStoppingConverter (platformEncodingName (sourceEncoding));
    target = openStoppingConverter (platformEncodingName (targetEncoding));
    if (!source || !target)
    {
        // Half a converter is no converter: this one converts nothing.
        if (source)
            ucnv_close (source);
        if (target)
            ucnv_close (target);
        source = target = nullptr;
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
    pivotSource = pivotTarget = pivot;
    failed = false;
}

tresult NativeTextConverter::open (int32, int32)
{
    reset ();
    return kResultOk;
}

tresult NativeTextConverter::transform (TransformData& data, int32& consumed, int32& produced)
{
    if (!hasConverter ())
        return kResultOk;
    if (failed)
        return kResultFailed;

    // ICU wants real pointers even for empty buffers.
    static const char kNothing = 0;
    char spare = 0;
    bool hasInput = data.input && data.inputSize > 0;
    bool hasOutput = data.output && data.outputSize > 0;
    const char* inputStart = hasInput ? static_cast<const char*> (data.input) : &kNothing;
    char* outputStart = hasOutput ? static_cast<char*> (data.output) : &spare;
    const char* in = inputStart;
    const char* const inLimit = inputStart + (hasInput ? data.inputSize : 0);
    char* out = outputStart;
    char* const outLimit = outputStart + (hasOutput ? data.outputSize : 0);
    char16_t* const pivotLimit = pivot + kPivotSize;

    // The two halves run by hand rather than through ucnv_convertEx, so that the text decoded before an
    // invalid source sequence still reaches the output, and so that we know which side stopped.
    bool sourceFailed = false;
    for (;;)
    {
        bool progress = false;
        bool sourceFlushed = false;
        if (pivotSource == pivotTarget)
            pivotSource = pivotTarget = pivot;
        else if (pivotTarget == pivotLimit && pivotSource > pivot)
        {
            std::memmove (pivot, pivotSource, size_t (pivotTarget - pivotSource) * sizeof (char16_t));
            pivotTarget = pivot + (pivotTarget - pivotSource);
            pivotSource = pivot;
        }
        if (pivotTarget < pivotLimit)
        {
            const char* inBefore = in;
            char16_t* pivotBefore = pivotTarget;
            UErrorCode status = U_ZERO_ERROR;
            ucnv_toUnicode (source, &pivotTarget, pivotLimit, &in, inLimit, nullptr, data.flush, &status);
            progress = in != inBefore || pivotTarget != pivotBefore;
            if (U_FAILURE (status) && status != U_BUFFER_OVERFLOW_ERROR)
                sourceFailed = true;
            sourceFlushed = data.flush && in == inLimit && status != U_BUFFER_OVERFLOW_ERROR;
        }

        char* outBefore = out;
        const char16_t* drained = pivotSource;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode (target, &out, outLimit, &drained, pivotTarget, nullptr, sourceFlushed && !sourceFailed, &status);
        progress = progress || out != outBefore || drained != pivotSource;
        pivotSource = const_cast<char16_t*> (drained);
        if ((U_FAILURE (status) && status != U_BUFFER_OVERFLOW_ERROR) || sourceFailed)
        {
            failed = true;
            break;
        }
        if (!progress)
            break;
    }

    consumed = static_cast<int32> (in - inputStart);
    produced = static_cast<int32> (out - outputStart);
    return failed ? kResultFailed : kResultOk;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::IDataTransformer* CreateTextConverter (Tyx::int32 sourceEncoding, Tyx::int32 targetEncoding)
{
    auto* converter = new Tyx::NativeTextConverter (sourceEncoding, targetEncoding);
    return converter;   // null when the allocation failed; the caller owns the one reference
}
