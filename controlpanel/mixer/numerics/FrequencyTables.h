#pragma once

#include "tyx/base/Types.h"

namespace Veltaron {

/// The process-wide frequency tables of the high-pass and EQ controls: 256 steps from a low to a high end on a
/// geometric scale, the last step exactly the high end. Every table is built on its first use, so a formatter
/// that runs before any EQ display exists already reads real frequencies.
class FrequencyTables
{
public:
    static constexpr Tyx::int32 kSize = 256;        ///< entries per table
    static constexpr Tyx::int32 kEQTableCount = 5;  ///< EQ tables, 36..465 Hz up to 1400..18000 Hz

    static const float* getHighPass14 ();           ///< 14..1400 Hz, single precision
    static const float* getHighPass18 ();           ///< 18..1600 Hz, single precision
    static const double* getEQTable (Tyx::int32 index);     ///< 0..4, else null
    /// The table of an EQ column (0 low .. 3 high) for a 3-band or 4-band device; null where the column has
    /// none (the low-mid column of a 3-band device, a column outside 0..3).
    static const double* getEQColumnTable (Tyx::int32 bandCount, Tyx::int32 column);

    /// A high-pass table's entry at trunc(255 v) (single-precision product); 0 for an index outside 0..255.
    static float lookupHighPass (const float* table, float v);
    /// An EQ table's entry at 255 v rounded to the nearest index, ties to even (single-precision product); 0
    /// for no table or an index outside 0..255 (a value above 1 from the device, NaN).
    static double lookupFrequency (const double* table, float v);
    /// The place of a frequency on the 20 Hz .. 20 kHz axis as a fraction of the axis.
    static double frequencyToPosition (double frequency);
};

} // namespace Veltaron
