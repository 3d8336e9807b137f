/*
 * Prints the channel-strip controls. Each print turns the control value v (0..1) into its quantity
 * by a linear map, a table lookup or a power curve v^(1/k) plus an offset, appends the number and
 * unit, and answers true; only a bad EQ column answers false. Several clamp the result or switch
 * to a word at one end.
 */
#include "controlpanel/mixer/numerics/StripFormatters.h"

#include "controlpanel/mixer/numerics/FrequencyTables.h"

#include <cmath>

namespace Veltaron {

using Tyx::int32;
using Tyx::String;
using Tyx::Variant;

namespace {

// v^(1/k) as the curves of the controls compute it: in double precision, with k a single-precision constant.
double root (double v, float k)
{
    // log(0) is -infinity and exp of that is 0, so v = 0 yields only the curve's offset.
    return std::exp (std::log (v) / static_cast<double> (k));
}

bool appendValue (String& text, float value, int32 decimals, const char* unit)
{
    text.appendFloatValue (value, decimals);
    text.appendASCII (unit);
    return true;
}

bool appendWord (String& text, const char* word)
{
    text.appendASCII (word);
    return true;
}

} // namespace

bool EQGainFormatter::print (String& text, const Variant& value)
{
    // v = 0.5 gives 0.0 dB and v = 1 gives +15.0 dB.
    return appendValue (text, 30.f * toSingle (value) - 15.f, 1, " dB");
}

bool HPFFormatter::print (String& text, const Variant& value)
{
    const float v = toSingle (value);
    if (static_cast<double> (v) < 0.094)
    {
        text = String ("off");
        return true;
    }
    float frequency = FrequencyTables::lookupHighPass (FrequencyTables::getHighPass14 (), v);
    // The table reaches 1400 Hz, so its top steps all read 1000.0 Hz.
    if (frequency > 1000.f)
        frequency = 1000.f;
    return appendValue (text, frequency, 1, " Hz");
}

bool HPFFormatter16M::print (String& text, const Variant& value)
{
    float frequency = FrequencyTables::lookupHighPass (FrequencyTables::getHighPass18 (), toSingle (value));
    // An index off the table reads 0 Hz, as on the other high-pass control, not the bottom of the range.
    if (frequency != 0.f)
        frequency = frequency < 18.f ? 18.f : frequency > 1300.f ? 1300.f : frequency;
    return appendValue (text, frequency, 1, " Hz");
}

EQFreqFormatter::EQFreqFormatter (int32 column, int32 bandCount)
: column (column),
  bandCount (bandCount)
{}

bool EQFreqFormatter::print (String& text, const Variant& value)
{
    if (column < 0 || column > 3)
        return false;
    // Any count other than 3 selects the 4-band tables. The low-mid column of a 3-band device has
    // no table, so the lookup answers 0 and the text reads 0 Hz.
    const double* table = FrequencyTables::getEQColumnTable (bandCount == 3 ? 3 : 4, column);
    const double frequency = FrequencyTables::lookupFrequency (table, toSingle (value));
    // Whole hertz below 1000, otherwise kilohertz with two decimals, so 2400 Hz prints 2.40 KHz.
    if (frequency < 1000.0)
        text.appendFloatValue (frequency, 0).appendASCII (" Hz");
    else
        text.appendFloatValue (frequency / 1000.0, 2).appendASCII (" KHz");
    return true;
}

bool EQQFormatter::print (String& text, const Variant& value)
{
    // v = 0 gives 0.1 and v = 1 gives 4.0.
    const auto q = static_cast<float> (3.9 * root (toSingle (value), 0.33744177f) + 0.1);
    return appendValue (text, q, static_cast<double> (q) < 0.6 ? 2 : 1, "");
}

bool CompThreshFormatter::print (String& text, const Variant& value)
{
    return appendValue (text, 56.f * toSingle (value) - 56.f, 1, " dB");
}

bool CompRatioFormatter::print (String& text, const Variant& value)
{
    const float v = toSingle (value);
    if (static_cast<double> (v) > 0.909)
        return appendWord (text, "LIM");
    // For example, v = 0.8 gives 5 * 0.8^(1/0.4307) + 1 ≈ 3.98. The steep top part adds 0.05 * 75
    // = 3.75, giving 7.73, and the sum is capped at 14.
    auto ratio = static_cast<float> (5.0 * root (v, 0.43067655f) + 1.0);
    if (v > 0.75f)
        ratio += (v - 0.75f) * 75.f;
    if (ratio > 14.f)
        ratio = 14.f;
    return appendValue (text, ratio, 2, "");
}

bool CompAttackFormatter::print (String& text, const Variant& value)
{
    return appendValue (text, static_cast<float> (149.8 * root (toSingle (value), 0.34252846f) + 0.2), 1, " ms");
}

bool CompReleaseFormatter16::print (String& text, const Variant& value)
{
    return appendValue (text, static_cast<float> (960.0 * root (toSingle (value), 0.3868528f) + 40.0), 0, " ms");
}

bool CompReleaseFormatter24::print (String& text, const Variant& value)
{
    return appendValue (text, static_cast<float> (897.5 * root (toSingle (value), 0.45786303f) + 2.5), 0, " ms");
}

bool CompGainFormatter::print (String& text, const Variant& value)
{
    return appendValue (text, 28.f * toSingle (value), 1, " dB");
}

bool LimThreshFormatter::print (String& text, const Variant& value)
{
    const float threshold = 29.f * toSingle (value) - 29.f;
    // v = 0 would give -29 dB, which is held at -28.
    return appendValue (text, threshold < -28.f ? -28.f : threshold, 1, " dB");
}

bool GateKeyFltrFormatter::print (String& text, const Variant& value)
{
    const double v = toSingle (value);
    if (v < 0.074)
        return appendWord (text, "OFF");
    // The span above 0.074 is rescaled to 0..1, so v = 1 gives 15980 Hz, printed as 16.0 KHz.
    const auto frequency = static_cast<float> (15940.0 * root ((v - 0.074) / 0.926, 0.246702f) + 40.0);
    if (frequency >= 1000.f)
        return appendValue (text, frequency / 1000.f, 1, " KHz");
    return appendValue (text, frequency, 1, " Hz");
}

bool GateThreshFormatter::print (String& text, const Variant& value)
{
    return appendValue (text, 84.f * toSingle (value) - 84.f, 1, " dB");
}

bool GateRangeFormatter::print (String& text, const Variant& value)
{
    const float v = toSingle (value);
    float range;
    // Three linear pieces: v up to 0.5 spans -84..-21 dB, up to 0.7 spans -21..-9 dB, and above
    // 0.7 spans -8..0 dB.
    if (static_cast<double> (v) > 0.7)
        range = (v - 0.7f) / 0.3f * 8.f - 8.f;
    else if (v > 0.5f)
        range = (v - 0.5f) / 0.2f * 12.f - 21.f;
    else
        range = 126.f * v - 84.f;
    return appendValue (text, range, 1, " dB");
}

bool GateAttackFormatter::print (String& text, const Variant& value)
{
    const float v = toSingle (value);
    float attack;
    // Three pieces: up to 0.075 a line from 0.02 to 0.1 ms, up to 0.5 a curve from 0.1 to 5 ms,
    // and above that a curve from 5 to 500 ms.
    if (v > 0.5f)
        attack = static_cast<float> (495.0 * root ((static_cast<double> (v) - 0.5) * 2.0, 0.34142312f) + 5.0);
    else if (static_cast<double> (v) > 0.075)
        attack = static_cast<float> (4.9 * root ((static_cast<double> (v) - 0.075) / 0.425, 0.34313908f) + 0.1);
    else
        attack = v / 0.075f * 0.08f + 0.02f;
    return appendValue (text, attack, static_cast<double> (attack) < 0.1 ? 2 : 1, " ms");
}

bool GateReleaseFormatter::print (String& text, const Variant& value)
{
    // v = 1 gives 2.2 s, which is held at 2 s.
    const auto release = static_cast<float> (2.15 * root (toSingle (value), 0.57943296f) + 0.05);
    return appendValue (text, release > 2.f ? 2.f : release, 2, " s");
}

} // namespace Veltaron
