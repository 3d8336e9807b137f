// Tyx::String against std::u16string doing the same work: appending, comparing (by code units and ignoring
// case) and hashing. Each benchmark times a batch of the library's operations and the same batch of the
// plain code, and reports the ratio (library time / plain time) as the counter "ratio".

#include "BenchSupport.h"

#include "tyx/strings/String.h"
#include "tyx/TextLib.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Tyx;
using Tyx::Bench::Turns;
using Tyx::Bench::reportBatchRatio;
using Tyx::Bench::timeBatch;

namespace {

/// Texts of the given length that differ only in their last unit, in letter case for the case-insensitive
/// comparison.
struct TextPair
{
    // The plain side works on plainA and plainB, and a and b hold the same units for the library
    // side.
    std::u16string plainA, plainB;
    String a, b;

    // With length 3 and differInCase false, plainA is "kkk" and plainB is "kkl". With differInCase
    // true, every unit of plainB drops by 32 and gives "KKK", so the texts are equal once case is
    // ignored and a case-insensitive comparison must walk the whole length.
    explicit TextPair (int length, bool differInCase)
    {
        plainA.assign (static_cast<size_t> (length), u'k');
        plainB = plainA;
        if (differInCase)
            std::transform (plainB.begin (), plainB.end (), plainB.begin (), [] (char16_t c) { return static_cast<char16_t> (c - 32); });
        else
            plainB.back () = u'l';
        // Both Strings are assigned from the plain buffers with the explicit length, so each side
        // compares and hashes the same units.
        a.assign (plainA.c_str (), length);
        b.assign (plainB.c_str (), length);
    }
};

/// Case-insensitive comparison of the plain code: ASCII letters folded by hand, which is all these texts hold.
int compareIgnoringCase (const std::u16string& a, const std::u16string& b)
{
    // Only 'A' to 'Z' are lowered, by adding 32: 'K' becomes 'k', and every other unit passes
    // through unchanged.
    auto fold = [] (char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t> (c + 32) : c; };
    const size_t n = std::min (a.size (), b.size ());
    // The first unit that differs after folding decides the result: -1 when a's folded unit is the
    // smaller, else 1.
    for (size_t i = 0; i < n; i++)
        if (fold (a[i]) != fold (b[i]))
            return fold (a[i]) < fold (b[i]) ? -1 : 1;
    // When the common prefix is equal, the shorter text sorts first: "ab" against "abc" gives -1,
    // and equal lengths give 0.
    return a.size () == b.size () ? 0 : (a.size () < b.size () ? -1 : 1);
}

void StringAppend (benchmark::State& state)
{
    // Arg 4 or 64 appends of the six-unit "piece " build texts of 24 or 384 units per batch call.
    const int pieces = static_cast<int> (state.range (0));
    const String piece ("piece ");
    const std::u16string plainPiece (u"piece ");
    Turns turns;
    for (auto _ : state)
    {
        // The library batch is passed first and the plain batch second, and the totals are read
        // back as turns.library and turns.plain after the loop.
        turns.time ([&] {
            return timeBatch ([&] (int) {
                // A new String is made for each batch call, so every call measures growth from
                // empty, reallocations included.
                String s;
                for (int k = 0; k < pieces; k++)
                    s.append (piece);
                benchmark::DoNotOptimize (s.length ());
            });
        }, [&] {
            return timeBatch ([&] (int) {
                std::u16string s;
                for (int k = 0; k < pieces; k++)
                    s.append (plainPiece);
                benchmark::DoNotOptimize (s.size ());
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (StringAppend)->Arg (4)->Arg (64);

void StringCompare (benchmark::State& state)
{
    // The texts differ only in their last unit, so the comparison has to scan all of them before
    // it can decide.
    TextPair texts (static_cast<int> (state.range (0)), false);
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return timeBatch ([&] (int) { benchmark::DoNotOptimize (texts.a.compare (texts.b)); });
        }, [&] {
            return timeBatch ([&] (int) { benchmark::DoNotOptimize (texts.plainA.compare (texts.plainB)); });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (StringCompare)->Arg (8)->Arg (256);

void StringCompareIgnoringCase (benchmark::State& state)
{
    // With differInCase true the texts are equal once case is ignored, so compareIgnoringCase runs
    // to the end and returns 0.
    TextPair texts (static_cast<int> (state.range (0)), true);
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return timeBatch ([&] (int) { benchmark::DoNotOptimize (texts.a.compare (texts.b, false)); });
        }, [&] {
            return timeBatch ([&] (int) {
                benchmark::DoNotOptimize (compareIgnoringCase (texts.plainA, texts.plainB));
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (StringCompareIgnoringCase)->Arg (8)->Arg (256);

void StringHash (benchmark::State& state)
{
    TextPair texts (static_cast<int> (state.range (0)), false);
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return timeBatch ([&] (int) { benchmark::DoNotOptimize (texts.a.getHashCode ()); });
        }, [&] {
            return timeBatch ([&] (int) {
                uint32_t h = 0;
                for (char16_t c : texts.plainA)
                    h = static_cast<uint32_t> (c) + h * 65599u;
                benchmark::DoNotOptimize (h);
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (StringHash)->Arg (8)->Arg (256);

void StringCopy (benchmark::State& state)
{
    TextPair texts (static_cast<int> (state.range (0)), false);
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return timeBatch ([&] (int) {
                // Only copy construction is timed, and passing the text pointer to DoNotOptimize
                // keeps each copy from being removed.
                String copy (texts.a);
                benchmark::DoNotOptimize (copy.getText ());
            });
        }, [&] {
            return timeBatch ([&] (int) {
                std::u16string copy (texts.plainA);
                benchmark::DoNotOptimize (copy.data ());
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (StringCopy)->Arg (256);

} // namespace
