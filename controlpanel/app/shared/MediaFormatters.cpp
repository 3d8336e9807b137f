/*
 * Text formatters for audio parameter values: fader positions and linear gains as dB, pan
 * positions as L/C/R percentages, sample rates as kHz, and plain numbers. Each print writes text
 * and returns true; each scan parses text into a Variant and returns false when nothing usable is
 * read. The static factories register their classes under "Media." names at static initialisation.
 */
#include "controlpanel/app/shared/MediaFormatters.h"

#include "core/diagnostics/FormatterFactory.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Media::Format {

using Tyx::String;
using Tyx::TFormatterFactory;
using Tyx::Variant;

namespace {

// The media formatter names, in the order forms and archives have always seen them. Only the fader, send and
// pan formatters are ever made, and those directly; the names stay for whoever asks the registry.
const TFormatterFactory<PlainNumber> hexValueFactory ("Media.HexValue");
const TFormatterFactory<PlainNumber> sampleRateFactory ("Media.SampleRate");
const TFormatterFactory<PlainNumber> secondsFactory ("Media.Seconds");
const TFormatterFactory<PlainNumber> latencyFactory ("Media.Latency");
const TFormatterFactory<PlainNumber> bpmFactory ("Media.BPM");
const TFormatterFactory<PlainNumber> tempoFactory ("Media.Tempo");
const TFormatterFactory<PlainNumber> bitDepthFactory ("Media.BitDepth");
const TFormatterFactory<PlainNumber> channelsFactory ("Media.Channels");
const TFormatterFactory<Gain> gainFactory ("Media.Gain");
const TFormatterFactory<PlainNumber> ratioFactory ("Media.Ratio");
const TFormatterFactory<StereoPan> stereoPanFactory ("Media.StereoPan");
const TFormatterFactory<PlainNumber> musicNoteFactory ("Media.MusicNote");
const TFormatterFactory<PlainNumber> musicKeyFactory ("Media.MusicKey");
const TFormatterFactory<PlainNumber> musicLengthFactory ("Media.MusicLength");
const TFormatterFactory<PlainNumber> midiVolumeFactory ("Media.MidiVolume");
const TFormatterFactory<PlainNumber> midiPanFactory ("Media.MidiPan");
const TFormatterFactory<PlainNumber> midiChannelFactory ("Media.MidiChannel");
const TFormatterFactory<PlainNumber> midiStatusFactory ("Media.MidiStatus");
const TFormatterFactory<PlainNumber> midiControllerNameFactory ("Media.MidiControllerName");
const TFormatterFactory<PlainNumber> midiControllerNumberFactory ("Media.MidiControllerNumber");
const TFormatterFactory<PlainNumber> controllerClassFactory ("Media.ControllerClass");
const TFormatterFactory<PlainNumber> geqGainFactory ("Media.GeqGain");
const TFormatterFactory<FaderGain> faderGainFactory ("Media.FaderGain");
const TFormatterFactory<PlainNumber> fsGainFactory ("Media.FSGain");
const TFormatterFactory<PlainNumber> fsPeakHoldFactory ("Media.FSPeakHold");

String printed (const char* format, double value)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), format, value);
    return String (buffer);
}

} // namespace

String FaderGain::toString (float v)
{
    // The breakpoints are doubles: a single-precision 0.48 lies below them and takes the lower segment.
    const double d = v;
    // Below 0.0157, or NaN, the fader is off.
    if (!(d >= 0.0157))
        return String ("-oo");
    float db;
    // Four linear segments: 0.48..1 maps to -10..+10 dB, 0.13..0.48 to -40..-10, 0.03..0.13 to
    // -60..-40 and the rest to -90..-60, so the lowest value shown is about -74.3; e.g. 0.74 gives
    // (0.26 / 0.52) × 20 - 10 = 0.0.
    if (0.48 <= d)
        db = (v - 0.48f) / 0.52f * 20.f - 10.f;
    else if (0.13 <= d)
        db = (v - 0.13f) / 0.35f * 30.f - 40.f;
    else if (0.03 <= d)
        db = (v - 0.03f) / 0.099999994f * 20.f - 60.f;
    else
        db = v / 0.03f * 30.f - 90.f;
    return printed ("%.1f", db);
}

bool FaderGain::print (String& text, const Variant& value)
{
    text = toString (toSingle (value));
    return true;
}

String Gain::toString (float v)
{
    // The floor is about -144 dB (20 × log10 of it), matching the cut-off in scan; NaN fails the
    // test too.
    if (!(v >= 6.31684e-8f))
        return String ("-oo");
    if (std::isinf (v))
        return String ("+oo");     // no finite number of tenths to round to
    const float t = 20.f * static_cast<float> (std::log10 (static_cast<double> (v))) * 10.f;
    // Tenths rounded half away from zero: 2.0 gives 6.0206 dB, 60.2 tenths, "+6.0"; exactly 0 dB
    // prints "0dB" without a decimal.
    const auto tenths = static_cast<Tyx::int32> (t < 0.f ? t - 0.5f : t + 0.5f);
    const float g = static_cast<float> (tenths) * 0.1f;
    if (g == 0.f)
        return String ("0dB");
    return printed (g > 0.f ? "+%.1f" : "%.1f", g);
}

bool Gain::print (String& text, const Variant& value)
{
    text = toString (toSingle (value));
    return true;
}

bool Gain::scan (Variant& value, const String& text)
{
    double db = 0;
    if (!text.getFloatValue (db))
        return false;
    // Anything below -144 dB is silence, 0; a dB too large for a double overflows to infinity
    // below and fails. E.g. 6 dB reads as about 1.995.
    if (db < -144.0)
    {
        value = Variant (0.0);
        return true;
    }
    const auto gain = static_cast<double> (std::pow (10.0L, static_cast<long double> (db) * 0.05L));
    if (!std::isfinite (gain))
        return false;
    value = Variant (gain);
    return true;
}

String StereoPan::toString (float v)
{
    char buffer[32];
    if (v == 0.5f)
        return String ("<C>");
    if (v <= 0.f)
        return String ("<L>");
    // Left values show the left share as a rounded percentage: 0.25 gives (1 - 0.25 - 0.5) × 200 =
    // 50, "L50"; 0.75 gives "R50".
    if (v < 0.5f)
    {
        std::snprintf (buffer, sizeof (buffer), "L%d", static_cast<int> ((1.f - v - 0.5f) * 2.f * 100.f + 0.5f));
        return String (buffer);
    }
    if (v < 1.f)
    {
        std::snprintf (buffer, sizeof (buffer), "R%d", static_cast<int> ((v - 0.5f) * 2.f * 100.f + 0.5f));
        return String (buffer);
    }
    // 1 and above are hard right; NaN, failing every test, also ends here.
    return String ("<R>");
}

bool StereoPan::print (String& text, const Variant& value)
{
    text = toString (toSingle (value));
    return true;
}

bool StereoPan::scan (Variant& value, const String& text)
{
    char buffer[256] = {};
    text.toASCII (buffer, sizeof (buffer));
    // Upper-casing makes "l", "r" and "c" work; a C anywhere in the text means centre.
    for (char& c : buffer)
        c = static_cast<char> (std::toupper (static_cast<unsigned char> (c)));
    if (std::strchr (buffer, 'C'))
    {
        value = Variant (0.5);
        return true;
    }
    if (buffer[0] == 0)
        return false;

    // A letter, then a whole number as "%d" reads it (white space skipped, a sign allowed); the number is
    // limited before it is used, so any length of digits is safe.
    const char letter = buffer[0];
    const char* digits = buffer + 1;
    char* end = nullptr;
    const long n = std::strtol (digits, &end, 10);
    const bool left = letter == 'L';
    // Without digits the letter alone is a hard side: L gives 0, any other letter 1.
    if (end == digits)
    {
        value = Variant (left ? 0.0 : 1.0);
        return true;
    }
    // Percent to position: "L50" gives 0.5 + 0.25 = 0.75, mirrored to 0.25; any first character
    // other than L reads as right, so "30" reads the digit 0 and gives 0.5.
    double magnitude = 0.5 + static_cast<double> (n) / 100.0 * 0.5;
    magnitude = magnitude < 0.0 ? 0.0 : magnitude > 1.0 ? 1.0 : magnitude;
    value = Variant (left ? 1.0 - magnitude : magnitude);
    return true;
}

String SampleRate::toString (double rate)
{
    // Divided in single precision: 44100 prints "44.1 kHz", 48000 "48.0 kHz".
    return printed ("%.1f kHz", static_cast<float> (rate) / 1000.f);
}

bool PlainNumber::print (String& text, const Variant& value)
{
    char buffer[64];
    // Integers print exactly; other values go through %g with six significant digits, so 0.1234567
    // prints 0.123457.
    if (value.isInt ())
        std::snprintf (buffer, sizeof (buffer), "%lld", static_cast<long long> (value.getInt ()));
    else
        std::snprintf (buffer, sizeof (buffer), "%g", toNumber (value));
    text = String (buffer);
    return true;
}

bool PlainNumber::scan (Variant& value, const String& text)
{
    double number = 0;
    // Any text the string's float parser accepts is taken as a double, without a range check.
    if (!text.getFloatValue (number))
        return false;
    value = Variant (number);
    return true;
}

} // namespace Media::Format
