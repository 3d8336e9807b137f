// The text converter against ICU's own ucnv on the same text: UTF-8 to UTF-16LE of a few MB of mixed
// Latin, accented, CJK and emoji text. Both sides convert through the same 64 KB output window; the counter
// "ratio" is library time / ICU time.

#include "BenchSupport.h"

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/IString.h"
#include "tyx/transform/IDataTransformer.h"

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Tyx;
using Tyx::Bench::Turns;
using Tyx::Bench::reportBytesRatio;
using Tyx::Bench::seconds;

namespace {

// Caps both the input chunk handed to the converter per call and the output window it writes into;
// open gets the same size for both.
constexpr int32 kWindow = 65536;

const std::vector<char>& mixedUTF8 ()
{
    // Built once and seeded with a fixed value, so every run and both sides convert the same
    // bytes; the loop stops at the first piece that brings the size to 4 MiB or more, so it may
    // run past it by less than one piece.
    static const std::vector<char> text = [] {
        std::mt19937 random (11);
        const char* pieces[] = {"level ", "Kan\xc3\xa4le ", "\xe9\x9f\xb3\xe9\x87\x8f ", "\xf0\x9f\x8e\x9a ",
                                "monitor mix\n", "\xc3\xa9t\xc3\xa9 ", "output 1-2 ", "-6 dB "};
        std::vector<char> result;
        while (result.size () < 4 * 1024 * 1024)
        {
            const char* p = pieces[random () % 8];
            result.insert (result.end (), p, p + std::strlen (p));
        }
        return result;
    } ();
    return text;
}

int64 convertWithLibrary (const std::vector<char>& input, std::vector<char>& window)
{
    AutoPtr<IDataTransformer> converter (CreateTextConverter (Encoding::kUTF8, Encoding::kUTF16LE));
    converter->open (kWindow, kWindow);
    int64 total = 0;
    size_t offset = 0;
    for (;;)
    {
        // Each call gets at most kWindow input bytes from offset on and the whole window; the last
        // flag is set once the rest of the input fits in this chunk.
        TransformData data {input.data () + offset, window.data (), int32 (std::min (size_t (kWindow), input.size () - offset)),
                            kWindow, offset + kWindow >= input.size ()};
        int32 consumed = 0, produced = 0;
        if (converter->transform (data, consumed, produced) != kResultOk)
            break;
        // The window is overwritten on each pass; only the count of produced bytes is kept.
        offset += size_t (consumed);
        total += produced;
        // A pass that neither consumes nor produces means the converter is done, which ends the
        // loop even if input were left.
        if (consumed == 0 && produced == 0)
            break;
    }
    converter->close ();
    return total;
}

int64 convertWithICU (const std::vector<char>& input, std::vector<char>& window)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* source = ucnv_open ("UTF-8", &status);
    UConverter* target = ucnv_open ("UTF-16LE", &status);
    UChar pivot[512];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    const char* in = input.data ();
    const char* inLimit = input.data () + input.size ();
    int64 total = 0;
    // reset is true only on the first call, so the converter pair and pivot start fresh; flush is
    // always true because the whole input is given at once.
    bool reset = true;
    do
    {
        status = U_ZERO_ERROR;
        char* out = window.data ();
        ucnv_convertEx (target, source, &out, window.data () + kWindow, &in, inLimit, pivot, &pivotSource, &pivotTarget,
                        pivot + 512, reset, true, &status);
        reset = false;
        total += out - window.data ();
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    ucnv_close (source);
    ucnv_close (target);
    return total;
}

void ConvertUTF8ToUTF16 (benchmark::State& state)
{
    const auto& input = mixedUTF8 ();
    std::vector<char> window (kWindow);
    Turns turns;    // the plain side is ICU
    int64 libraryBytes = 0, icuBytes = 0;
    for (auto _ : state)
    {
        turns.time ([&] {
            return seconds ([&] { libraryBytes = convertWithLibrary (input, window); });
        }, [&] {
            return seconds ([&] { icuBytes = convertWithICU (input, window); });
        });
    }
    // Only the byte counts of the last iteration are compared.
    if (libraryBytes != icuBytes)
        state.SkipWithError ("the converter and ICU disagree on the output size");
    reportBytesRatio (state, turns.library, turns.plain, input.size ());
}

} // namespace

BENCHMARK (ConvertUTF8ToUTF16)->Unit (benchmark::kMillisecond);
