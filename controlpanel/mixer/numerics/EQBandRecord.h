#pragma once

#include "tyx/base/Types.h"
#include "veltaron/DeviceInterface.h"

#include <bit>
#include <cstddef>
#include <functional>

namespace Veltaron {

// EQBandRecord itself is the device interface's: one band's biquad exactly as it travels in the strip-EQ
// record, little-endian and packed. H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2), every term
// divided by b0, so b0 is 1.
static_assert (sizeof (EQBandRecord) == 42, "a band entry of the strip-EQ record is 42 bytes");
static_assert (offsetof (EQBandRecord, b0) == 12 && offsetof (EQBandRecord, b2) == 20);
static_assert (offsetof (EQBandRecord, active) == 40 && offsetof (EQBandRecord, zero41) == 41);
static_assert (std::endian::native == std::endian::little, "the record is copied to the device as it lies in memory");

/// Band types of computeBiquad; any other code is computed as a peak.
enum EQBandType : Tyx::uint32
{
    kLowShelf = 0,
    kHighShelf = 1,
    kPeak = 2,
    kLowPass = 3,
    kHighPass = 4,
    kBandPass = 5,     ///< 0 dB peak gain
    kNotch = 6
};

// The per-type routines: the six coefficients of the type, not normalised, into bytes 0..23 of the record.
// Every step is single precision but for the few the device's own code takes in double (see computeBiquad).
void biquadLowShelf (EQBandRecord& record, float gain, float frequency, float q, float sampleRate);
void biquadHighShelf (EQBandRecord& record, float gain, float frequency, float q, float sampleRate);
void biquadPeak (EQBandRecord& record, float gain, float frequency, float q, float sampleRate);
void biquadLowPass (EQBandRecord& record, float frequency, float q, float sampleRate);
void biquadHighPass (EQBandRecord& record, float frequency, float q, float sampleRate);
void biquadBandPass (EQBandRecord& record, float frequency, float q, float sampleRate);
void biquadNotch (EQBandRecord& record, float frequency, float q, float sampleRate);

/// Writes the six coefficients of a band (gain in dB, frequency and sample rate in Hz), not normalised; touches
/// no other byte. Types 3 to 6 take no gain; an unknown type is a peak.
void computeBiquad (EQBandRecord& record, Tyx::uint32 type, float gain, float frequency, float q, float sampleRate);

/// Divides all six coefficients by b0 and sets b0 to 1.0; a b0 of 0 leaves the others undivided.
void normalizeBiquad (EQBandRecord& record);

/// What an EQ display knows of one band when it computes it.
struct EQBandSettings
{
    Tyx::uint32 type = kPeak;
    float gain = 0.f;           ///< dB
    float frequency = 1000.f;   ///< Hz
    float q = 1.f;
    float sampleRate = 48000.f; ///< Hz; 0 (not known yet) counts as 48000
};

/// One band's step of an EQ display: clears the slot; a band outside 0..count-1 stays all zero and answers
/// false; otherwise reads the band, computes and normalises it and answers true. Byte 40 stays 0: whoever
/// copies the slot into the device record sets it.
bool computeBandSlot (EQBandRecord& slot, Tyx::int32 band, Tyx::int32 bandCount,
                      const std::function<EQBandSettings (Tyx::int32 band)>& readBand);

} // namespace Veltaron
