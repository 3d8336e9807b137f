/*
 * Computes the biquad coefficients of one equaliser band and writes them into an EQBandRecord in
 * the device's form. computeBandSlot reads a band's settings through a function the caller passes,
 * and computeBiquad picks a filter shape by type. Each shape builds the shared Terms from gain,
 * frequency, Q and sample rate and stores the a terms (denominator) and b terms (numerator).
 * normalizeBiquad then scales the record so that b0 is 1.
 */
#include "controlpanel/mixer/numerics/EQBandRecord.h"

#include <cmath>
#include <numbers>

namespace Veltaron {

using Tyx::int32;
using Tyx::uint32;

namespace {

// The terms every type shares. The device's coefficients come from exactly these roundings: the angle, its
// sine and cosine and the shelf and peak amplitude in double, rounded to single; everything else single.
struct Terms
{
    float s;        ///< sin w0
    float c;        ///< cos w0
    float alpha;    ///< s / 2Q
    float a;        ///< 10^(G/40)
    float beta;     ///< sqrt(A)/Q * s

    Terms (float gain, float frequency, float q, float sampleRate)
    {
        // w0 is 2π·f/fs, rounded to single before its sine and cosine are taken in double: 1 kHz
        // at 48 kHz gives w0 ≈ 0.1309, s ≈ 0.1305 and c ≈ 0.9914.
        const auto w0 = static_cast<float> (2.0 * std::numbers::pi * frequency / sampleRate);
        s = static_cast<float> (std::sin (static_cast<double> (w0)));
        c = static_cast<float> (std::cos (static_cast<double> (w0)));
        alpha = s / (2.f * q);
        // A gain of 0 dB gives A = 1, and 6 dB gives 10^0.15 ≈ 1.4125.
        a = static_cast<float> (std::pow (10.0, static_cast<double> (gain / 40.f)));
        beta = static_cast<float> (std::sqrt (static_cast<double> (a)) / q) * s;
    }
};

void store (EQBandRecord& record, float a0, float a1, float a2, float b0, float b1, float b2)
{
    record.a0 = a0;
    record.a1 = a1;
    record.a2 = a2;
    record.b0 = b0;
    record.b1 = b1;
    record.b2 = b2;
}

} // namespace

// The shelf sums are taken left to right as the formulas stand, each step rounded to single precision.
void biquadLowShelf (EQBandRecord& record, float gain, float frequency, float q, float sampleRate)
{
    const Terms t (gain, frequency, q, sampleRate);
    const float A = t.a;
    store (record,
           (A + 1.f) + (A - 1.f) * t.c + t.beta,
           -2.f * ((A - 1.f) + (A + 1.f) * t.c),
           (A + 1.f) + (A - 1.f) * t.c - t.beta,
           A * ((A + 1.f) - (A - 1.f) * t.c + t.beta),
           2.f * A * ((A - 1.f) - (A + 1.f) * t.c),
           A * ((A + 1.f) - (A - 1.f) * t.c - t.beta));
}

void biquadHighShelf (EQBandRecord& record, float gain, float frequency, float q, float sampleRate)
{
    const Terms t (gain, frequency, q, sampleRate);
    const float A = t.a;
    store (record,
           (A + 1.f) - (A - 1.f) * t.c + t.beta,
           2.f * ((A - 1.f) - (A + 1.f) * t.c),
           (A + 1.f) - (A - 1.f) * t.c - t.beta,
           A * ((A + 1.f) + (A - 1.f) * t.c + t.beta),
           -2.f * A * ((A - 1.f) + (A + 1.f) * t.c),
           A * ((A + 1.f) + (A - 1.f) * t.c - t.beta));
}

void biquadPeak (EQBandRecord& record, float gain, float frequency, float q, float sampleRate)
{
    const Terms t (gain, frequency, q, sampleRate);
    // alpha is divided by A in the denominator and multiplied by A in the numerator: with alpha
    // 0.0923 and A 1.4125 this gives a0 ≈ 1.0653 and b0 ≈ 1.1304, while A = 1 makes both equal and
    // the band flat.
    store (record, 1.f + t.alpha / t.a, -2.f * t.c, 1.f - t.alpha / t.a, 1.f + t.alpha * t.a, -2.f * t.c,
           1.f - t.alpha * t.a);
}

void biquadLowPass (EQBandRecord& record, float frequency, float q, float sampleRate)
{
    // The pass, band and notch shapes take no gain: their Terms are built for 0 dB and A goes
    // unused.
    const Terms t (0.f, frequency, q, sampleRate);
    store (record, 1.f + t.alpha, -2.f * t.c, 1.f - t.alpha, (1.f - t.c) / 2.f, 1.f - t.c, (1.f - t.c) / 2.f);
}

void biquadHighPass (EQBandRecord& record, float frequency, float q, float sampleRate)
{
    const Terms t (0.f, frequency, q, sampleRate);
    store (record, 1.f + t.alpha, -2.f * t.c, 1.f - t.alpha, (1.f + t.c) / 2.f, -(1.f + t.c), (1.f + t.c) / 2.f);
}

void biquadBandPass (EQBandRecord& record, float frequency, float q, float sampleRate)
{
    const Terms t (0.f, frequency, q, sampleRate);
    store (record, 1.f + t.alpha, -2.f * t.c, 1.f - t.alpha, t.alpha, 0.f, -t.alpha);
}

void biquadNotch (EQBandRecord& record, float frequency, float q, float sampleRate)
{
    const Terms t (0.f, frequency, q, sampleRate);
    store (record, 1.f + t.alpha, -2.f * t.c, 1.f - t.alpha, 1.f, -2.f * t.c, 1.f);
}

void computeBiquad (EQBandRecord& record, uint32 type, float gain, float frequency, float q, float sampleRate)
{
    // Any type other than the six listed gets a peak filter.
    switch (type)
    {
    case kLowShelf:
        biquadLowShelf (record, gain, frequency, q, sampleRate);
        break;
    case kHighShelf:
        biquadHighShelf (record, gain, frequency, q, sampleRate);
        break;
    case kLowPass:
        biquadLowPass (record, frequency, q, sampleRate);
        break;
    case kHighPass:
        biquadHighPass (record, frequency, q, sampleRate);
        break;
    case kBandPass:
        biquadBandPass (record, frequency, q, sampleRate);
        break;
    case kNotch:
        biquadNotch (record, frequency, q, sampleRate);
        break;
    default:
        biquadPeak (record, gain, frequency, q, sampleRate);
        break;
    }
}

void normalizeBiquad (EQBandRecord& record)
{
    // The divisor is b0, not a0: the device expects the numerator's first term to be 1.
    const float x = record.b0 == 0.f ? 1.f : record.b0;
    record.a0 /= x;
    record.a1 /= x;
    record.a2 /= x;
    record.b1 /= x;
    record.b2 /= x;
    record.b0 = 1.f;
}

bool computeBandSlot (EQBandRecord& slot, int32 band, int32 bandCount,
                      const std::function<EQBandSettings (int32 band)>& readBand)
{
    // The slot is cleared first, so a refused band leaves a default record rather than whatever
    // the slot held.
    slot = EQBandRecord ();
    // A band outside 0..bandCount-1 or an empty function is refused without a read.
    if (band < 0 || band >= bandCount || !readBand)
        return false;
    const EQBandSettings settings = readBand (band);
    // A sample rate of zero falls back to 48 kHz, which keeps w0 finite.
    const float rate = settings.sampleRate == 0.f ? 48000.f : settings.sampleRate;
    computeBiquad (slot, settings.type, settings.gain, settings.frequency, settings.q, rate);
    normalizeBiquad (slot);
    return true;
}

} // namespace Veltaron
