/*
 * Builds geometric frequency tables of 256 entries and looks values 0..1 up in them. Each table is
 * a function-local static built on its first call, and the five EQ tables share one struct. One
 * lookup truncates the control value to an index and the other rounds it.
 */
#include "controlpanel/mixer/numerics/FrequencyTables.h"

#include <array>
#include <cmath>

namespace Veltaron {

using Tyx::int32;

namespace {

using FloatTable = std::array<float, FrequencyTables::kSize>;
using DoubleTable = std::array<double, FrequencyTables::kSize>;

FloatTable makeFloatTable (float low, float high)
{
    FloatTable table {};
    // The ratio of 255 steps is taken in double and rounded to float. Each entry then multiplies
    // the previous one in float, so rounding adds up, and that is why the last entry is set to
    // high afterwards.
    const auto ratio = static_cast<float> (std::exp (std::log (static_cast<double> (high) / low) / 255.0));
    table[0] = low;
    for (int32 i = 1; i < FrequencyTables::kSize; i++)
        table[i] = table[i - 1] * ratio;
    table[FrequencyTables::kSize - 1] = high;
    return table;
}

DoubleTable makeDoubleTable (double low, double high)
{
    DoubleTable table {};
    const double ratio = std::exp (std::log (high / low) / 255.0);
    table[0] = low;
    for (int32 i = 1; i < FrequencyTables::kSize; i++)
        table[i] = table[i - 1] * ratio;
    table[FrequencyTables::kSize - 1] = high;
    return table;
}

struct EQTables
{
    std::array<DoubleTable, FrequencyTables::kEQTableCount> tables {
        makeDoubleTable (36, 465), makeDoubleTable (90, 1200), makeDoubleTable (260, 3500),
        makeDoubleTable (380, 5000), makeDoubleTable (1400, 18000)};
};

const EQTables& eqTables ()
{
    // One static holds all five, so the EQ tables are built together on the first call.
    static const EQTables tables;
    return tables;
}

} // namespace

const float* FrequencyTables::getHighPass14 ()
{
    static const FloatTable table = makeFloatTable (14.f, 1400.f);
    return table.data ();
}

const float* FrequencyTables::getHighPass18 ()
{
    static const FloatTable table = makeFloatTable (18.f, 1600.f);
    return table.data ();
}

const double* FrequencyTables::getEQTable (int32 index)
{
    if (index < 0 || index >= kEQTableCount)
        return nullptr;
    return eqTables ().tables[static_cast<size_t> (index)].data ();
}

const double* FrequencyTables::getEQColumnTable (int32 bandCount, int32 column)
{
    // Columns low, low-mid, high-mid, high; a 3-band device has no low-mid band and a wider high-mid one.
    static constexpr int32 fourBands[4] = {0, 1, 3, 4};
    // -1 marks the missing low-mid column, which getEQTable answers with null. Column 2 of a
    // 3-band device reads table 2 (260..3500 Hz), not table 3.
    static constexpr int32 threeBands[4] = {0, -1, 2, 4};
    if (column < 0 || column > 3)
        return nullptr;
    return getEQTable (bandCount == 3 ? threeBands[column] : fourBands[column]);
}

float FrequencyTables::lookupHighPass (const float* table, float v)
{
    const float place = 255.f * v;
    // Truncation turns the open range (-1, 256) into 0..255, so v = -0.003 gives -0.765 and index
    // 0. NaN fails this test.
    if (!table || !(place > -1.f && place < 256.f))
        return 0.f;
    return table[static_cast<int32> (place)];
}

double FrequencyTables::lookupFrequency (const double* table, float v)
{
    // nearbyint rounds in the current mode, which is ties-to-even by default: v = 0.5 gives 127.5
    // and index 128.
    const float place = std::nearbyint (255.f * v);
    if (!table || !(place >= 0.f && place <= 255.f))
        return 0.0;
    return table[static_cast<int32> (place)];
}

double FrequencyTables::frequencyToPosition (double frequency)
{
    // For example, 200 Hz gives log(10) / 6.9077554, about 0.333, and 20 kHz gives about 1.
    return std::log (frequency / 20.0) / static_cast<double> (6.9077554f);
}

} // namespace Veltaron
