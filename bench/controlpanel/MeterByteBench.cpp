// The remote meter byte by table against the same scale computed with a logarithm per meter, as the tick would
// without the table. Read the two times as a ratio.

#include "controlpanel/mixer/meters/MeterTick.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> levels ()
{
    std::vector<float> result;
    for (int i = 0; i < 128; i++)
        result.push_back (std::pow (10.f, -3.5f + 3.5f * float (i) / 127.f));
    return result;
}

void meterByteTable (benchmark::State& state)
{
    const std::vector<float> input = levels ();
    for (auto _ : state)
        for (float level : input)
            benchmark::DoNotOptimize (Veltaron::MeterTick::meterByte (level));
    state.SetItemsProcessed (state.iterations () * int64_t (input.size ()));
}

void meterByteLog10 (benchmark::State& state)
{
    const std::vector<float> input = levels ();
    for (auto _ : state)
        for (float level : input)
        {
            const float db = level < 6.31e-8f ? -144.f : 20.f * std::log10 (level);
            float position = (db + 60.f) * (1.f / 60.f);
            position = position < 0.f ? 0.f : (position > 1.f ? 1.f : position);
            benchmark::DoNotOptimize (uint8_t (position * 255.f));
        }
    state.SetItemsProcessed (state.iterations () * int64_t (input.size ()));
}

BENCHMARK (meterByteTable);
BENCHMARK (meterByteLog10);

} // namespace
