/*
 * Draws a channel's EQ as the sum of its bands' magnitude responses and lets the user drag band
 * points to set gain and frequency. Band parameters are named in a row-by-column table, looked up
 * lazily through the controller and looked up again after a parameter goes away. A parameter
 * change only marks its band dirty; setSampleRate, called on each refresh, recomputes the dirty
 * bands' second-order coefficients and per-pixel responses, sums the bands that are on into curve
 * and invalidates the view, so draw only reads curve and litState. A press selects a band, a drag
 * maps position to gain and frequency, and a click without movement switches an already-on band
 * off.
 */
#include "controlpanel/mixer/displays/EQDisplay.h"

#include "controlpanel/mixer/displays/DisplayConstants.h"
#include "controlpanel/mixer/numerics/FrequencyTables.h"

#include "tyx/app/components/IController.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace Veltaron {

using Tyx::int16;
using Tyx::int32;
using Tyx::IParameter;

TYX_DEFINE_CLASS (EQDisplay, ProcessingDisplay);

namespace {

// Rows follow the Row enum; columns are parameter columns 0..3, and a three-band device never uses
// column 1 (see getBandColumn). "dontfindme" fills a cell whose column has no such control.
const char* const kNames[EQDisplay::kRowCount][4] = {
    {"eqlOn", "eqlmOn", "eqhmdOn", "eqhOn"},
    {"eqlg", "eqlmg", "eqhmg", "eqhg"},
    {"eqlf", "eqlmf", "eqhmf", "eqhhf"},
    {"eqlQ", "eqlmQ", "eqhmQ", "eqhQ"},
    {"dontfindme", "eqlmhq", "eqhmhq", "dontfindme"},
    {"eqls", "dontfindme", "dontfindme", "eqhs"},
};

// A tag that acceptsPresetParameter also takes as the EQ switch, alongside the "eqOn" parameter
// itself.
constexpr int32 kEQOnTag = 68;
// Used when no rate is known, or when a given rate is not finite and positive.
constexpr float kUnknownRate = 48000.f;

} // namespace

EQDisplay::EQDisplay (Tyx::IController* controller, uint64_t deviceID, const Tyx::Rect& size)
: ProcessingDisplay (controller, deviceID, size, "/Kesh/"),
  responses (kSlots, std::vector<int16> (kColumns, 0)),
  curve (kColumns, 0)
{
    // Reset before the read and again on failure, so a failed read leaves a default record rather
    // than a partly written one.
    deviceInfo = DeviceInfoRecord ();
    if (device->getProperty (&deviceInfo, int32 (sizeof (deviceInfo))) != kStatusOk)
        deviceInfo = DeviceInfoRecord ();
    // Every band starts dirty, so the first setSampleRate computes all of them.
    invalidateBands ();
    SampleRateRecord rate;
    // The member default of 48000 stays unless the device reports a finite positive rate.
    if (device->getProperty (&rate, int32 (sizeof (rate))) == kStatusOk && std::isfinite (rate.rate) && rate.rate > 0.f)
        sampleRate = rate.rate;
}

const char* EQDisplay::getParameterName (int32 row, int32 column)
{
    // Reads only the static table, so unlike cellParameter it needs no controller.
    if (row < 0 || row >= kRowCount || column < 0 || column > 3)
        return nullptr;
    return kNames[row][column];
}

//------------------------------------------------------------------------------------------------
// Parameters
//------------------------------------------------------------------------------------------------

int32 EQDisplay::countBands ()
{
    // Any count other than 3 means four bands.
    return deviceInfo.eqBandCount == 3 ? 3 : 4;
}

int32 EQDisplay::getBandColumn (int32 band)
{
    // Band 0 is always column 0; with three bands the rest shift up by one, skipping column 1, so
    // bands 1 and 2 map to columns 2 and 3. With four bands band b is column b, and the min keeps
    // any higher band on column 3, e.g. band 5 gives 3.
    if (band == 0)
        return 0;
    return std::min (band + (countBands () == 3 ? 1 : 0), 3);
}

void EQDisplay::resolveParameters ()
{
    // Runs once per resolution; parameterGone and observeParameters clear resolved to force a new
    // lookup by name.
    if (resolved || !controller)
        return;
    // Set before the lookups, so a name that is not found stays null until resolved is cleared
    // again.
    resolved = true;
    for (int32 row = 0; row < kRowCount; row++)
        for (int32 column = 0; column < 4; column++)
            cells[row][column] = controller->findParameter (Tyx::CString (kNames[row][column]));
    eqOnParameter = controller->findParameter (Tyx::CString ("eqOn"));
}

IParameter* EQDisplay::cellParameter (int32 row, int32 column)
{
    // The bounds are checked before resolving, so a bad index never reads cells.
    if (!controller || row < 0 || row >= kRowCount || column < 0 || column > 3)
        return nullptr;
    resolveParameters ();
    return cells[row][column];
}

IParameter* EQDisplay::findBandParameter (int32 row, int32 band)
{
    // A negative band gives null here, since getBandColumn only clamps from above.
    if (band < 0)
        return nullptr;
    return cellParameter (row, getBandColumn (band));
}

const double* EQDisplay::getColumnTable (int32 band)
{
    // The table is chosen by the band count as well as the column.
    return FrequencyTables::getEQColumnTable (countBands (), getBandColumn (band));
}

double EQDisplay::getBandGain (int32 band)
{
    // An out-of-range band gives 0 dB, and a display without a controller reports 1.
    if (band < 0 || band >= kSlots)
        return 0.;
    if (!controller)
        return 1.;
    IParameter* gain = findBandParameter (kGainRow, band);
    // The 0..1 value maps linearly onto -15..+15 dB: 0.5 gives 0 dB and 1 gives +15 dB.
    return gain ? valueOf (gain) * 30. - 15. : 0.;
}

double EQDisplay::getBandGainNormalized (int32 band)
{
    if (band < 0 || band >= kSlots)
        return 0.;
    if (!controller)
        return 0.5;
    IParameter* gain = findBandParameter (kGainRow, band);
    // 0.5, the centre of the gain range, stands in when no parameter is found.
    return gain ? valueOf (gain) : 0.5;
}

double EQDisplay::getBandFrequency (int32 band)
{
    // A band above the count, a missing parameter or a missing table falls back to 1000 Hz;
    // without a controller the result is 1 Hz.
    if (band < 0 || band >= countBands ())
        return 1000.;
    if (!controller)
        return 1.;
    IParameter* frequency = findBandParameter (kFrequencyRow, band);
    const double* table = getColumnTable (band);
    if (!frequency || !table)
        return 1000.;
    // An index outside the table (a value above 1, NaN) gives the middle of the axis rather than a read past it.
    const double found = FrequencyTables::lookupFrequency (table, float (valueOf (frequency)));
    // A lookup result of zero or below also falls back to 1000 Hz.
    return found > 0. ? found : 1000.;
}

double EQDisplay::getBandPosition (int32 band)
{
    if (band < 0 || band >= countBands ())
        return 0.5;
    if (!controller)
        return 1.;
    IParameter* frequency = findBandParameter (kFrequencyRow, band);
    if (!frequency)
        return 0.5;
    const double* table = getColumnTable (band);
    if (!table)
        return 0.;
    // The parameter value interpolates linearly between the axis positions of the table's first
    // and last frequencies; e.g. lo 0.1, hi 0.9 and value 0.25 put the point at 0.3.
    const double lo = FrequencyTables::frequencyToPosition (table[0]);
    const double hi = FrequencyTables::frequencyToPosition (table[FrequencyTables::kSize - 1]);
    return lo + (hi - lo) * valueOf (frequency);
}

double EQDisplay::getBandQ (int32 band)
{
    if (band < 0 || band >= kSlots || !controller)
        return 1.;
    // On this model Q comes from the Q parameter through a power curve, rounded to float; on other
    // models the middle bands switch between 1 and 2 by the high-Q switch, and the outer bands use
    // 0.8.
    if (device->getDeviceType () == kModelConsole18)
    {
        // The Q row by the band number itself, not its column.
        const double v = valueOf (cellParameter (kQRow, band));
        return float (3.9000000953674316 * std::exp (std::log (v) / double (0.47270656f)) + 0.10000000149011612);
    }
    if (band == 1 || band == 2)
        return valueOf (findBandParameter (kHighQRow, band)) > 0. ? 2. : 1.;
    return 0.8;
}

Tyx::uint32 EQDisplay::getBandType (int32 band)
{
    if (band < 0 || band >= kSlots)
        return kPeak;
    if (!controller)
        return kHighShelf;
    // Only band 0 can be a low shelf and only the last band by count a high shelf, each when its
    // shelf switch is above 0; without a controller every band reports high shelf.
    if (band == 0 && valueOf (findBandParameter (kShelfRow, band)) > 0.)
        return kLowShelf;
    if (band == countBands () - 1 && valueOf (findBandParameter (kShelfRow, band)) > 0.)
        return kHighShelf;
    return kPeak;
}

float EQDisplay::getSampleRate ()
{
    // A stored rate of 0 or less reads as 48000 Hz.
    return sampleRate > 0.f ? sampleRate : kUnknownRate;
}

bool EQDisplay::isBandOn (int32 band)
{
    if (band < 0 || band >= countBands ())
        return false;
    // Bands at or above the count are never on, so sumResponses leaves them out.
    return valueOf (findBandParameter (kOnRow, band)) > 0.;
}

void EQDisplay::switchBandOn (int32 band)
{
    // onMouseDown calls this so that dragging a band that is off turns it on first.
    setParameterValue (findBandParameter (kOnRow, band), 1.);
}

void EQDisplay::switchBandOff (int32 band)
{
    setParameterValue (findBandParameter (kOnRow, band), 0.);
}

namespace {

// Returns true whenever the parameter exists, even if it did not move: direction 0 does nothing,
// and an upward step happens only for a numeric parameter.
bool stepParameter (IParameter* parameter, int32 direction)
{
    if (!parameter)
        return false;
    if (direction < 0)
        parameter->decrement ();
    else if (direction > 0 && parameter->isNumeric ())
        parameter->increment ();
    return true;
}

} // namespace

bool EQDisplay::stepBandGain (int32 band, int32 direction)
{
    IParameter* gain = findBandParameter (kGainRow, band);
    if (!gain)
        return false;
    // Each step moves the gain by 1/255 of the parameter range, whatever the size of direction:
    // direction -3 still moves it by -1/255.
    setParameterValue (gain, valueOf (gain) + (direction < 0 ? -1. : direction > 0 ? 1. : 0.) / 255.);
    return true;
}

bool EQDisplay::stepBandFrequency (int32 band, int32 direction)
{
    return stepParameter (findBandParameter (kFrequencyRow, band), direction);
}

bool EQDisplay::stepBandQ (int32 band, int32 direction)
{
    return stepParameter (findBandParameter (kHighQRow, band), direction);
}

bool EQDisplay::stepBandShelf (int32 band, int32 direction)
{
    return stepParameter (findBandParameter (kShelfRow, band), direction);
}

void EQDisplay::setBandGainFromY (int32 band, int32 y)
{
    const int32 h = getClient ().getHeight ();
    if (h <= 2)
        return;
    // c is half the drawable height and k is max band gain over gain range (15/20 = 0.75), the
    // same scaling getBandPointRect uses. E.g. h = 102 gives c = 50; y = 50 yields 0.5 (0 dB), and
    // y = 12.5 yields (37.5 / 0.75 + 50) / 100 = 1.0.
    const float c = float (h - 2) * 0.5f;
    const double k = getMaxBandGain () / getGainRange ();
    setParameterValue (findBandParameter (kGainRow, band), ((double (c) - y) / k + c) / (h - 2));
}

void EQDisplay::setBandFrequencyFromX (int32 band, int32 x)
{
    const int32 w = getClient ().getWidth ();
    const double* table = getColumnTable (band);
    if (w <= 2 || !table)
        return;
    // x as a fraction of the drawable width is mapped back from the table's axis span to 0..1, the
    // reverse of getBandPosition.
    const double lo = FrequencyTables::frequencyToPosition (table[0]);
    const double hi = FrequencyTables::frequencyToPosition (table[FrequencyTables::kSize - 1]);
    setParameterValue (findBandParameter (kFrequencyRow, band), (double (x) / (w - 2) - lo) / (hi - lo));
}

bool EQDisplay::isEQOn ()
{
    IParameter* on = getEQOnParameter ();
    // With no switch the EQ counts as on.
    return !on || valueOf (on) != 0.;
}

IParameter* EQDisplay::getEQOnParameter ()
{
    if (!controller)
        return nullptr;
    resolveParameters ();
    return eqOnParameter;
}

//------------------------------------------------------------------------------------------------
// Observation
//------------------------------------------------------------------------------------------------

void EQDisplay::observeParameters (bool stop)
{
    // Stopping always detaches through stopObserving; starting attaches only when not yet
    // observing and a controller exists. Both paths end with every band dirty.
    if (stop)
        stopObserving ();
    else if (!observing && controller)
    {
        // Attached anew: what the controller holds now is what the display reads.
        resolved = false;
        // cellParameter resolves again on its first call here; cells whose names are not found are
        // passed on as null.
        for (int32 row = 0; row < kRowCount; row++)
            for (int32 column = 0; column < 4; column++)
                observeParameter (cellParameter (row, column), false);
        // The switch is read on every refresh; hearing of it forces the redraw there.
        observeParameter (getEQOnParameter (), false);
    }
    // observing follows the request, whichever branch ran.
    observing = !stop;
    invalidateBands ();
}

int32 EQDisplay::findBandOfParameter (IParameter* parameter)
{
    // The parameter must not be null. Its name is matched against every row of each band's column,
    // so the first band whose column holds it wins, and a parameter of a column no band uses
    // (column 1 with three bands) gives -1.
    const Tyx::CString& name = parameter->getName ();
    for (int32 band = 0; band < countBands (); band++)
        for (int32 row = 0; row < kRowCount; row++)
            if (name == kNames[row][getBandColumn (band)])
                return band;
    return -1;
}

void EQDisplay::parameterGone ()
{
    // A parameter of the same name may take its place.
    resolved = false;
}

void EQDisplay::parameterChanged (IParameter& parameter)
{
    // The switch resets litState to -1, which equals neither 0 nor 1, so the next setSampleRate
    // redraws even when no band is dirty.
    if (&parameter == getEQOnParameter ())
        litState = -1;
    const int32 band = findBandOfParameter (&parameter);
    // Only marked; the response is rebuilt on the next refresh, not here.
    if (band >= 0)
        dirty[band] = true;
}

//------------------------------------------------------------------------------------------------
// Refresh
//------------------------------------------------------------------------------------------------

void EQDisplay::changeSampleRate (float rate)
{
    sampleRate = rate;
    invalidateBands ();
}

void EQDisplay::invalidateBands ()
{
    // dirty covers all kSlots, but only bands below the count are ever recomputed.
    std::fill (std::begin (dirty), std::end (dirty), true);
}

bool EQDisplay::setSampleRate (float rate)
{
    // The rate is corrected before the comparison, so an invalid rate compares as 48000.
    if (!std::isfinite (rate) || rate <= 0.f)
        rate = kUnknownRate;
    bool wasDirty = false;
    // Only bands below the count are checked, and before changeSampleRate below marks them all.
    for (int32 band = 0; band < countBands (); band++)
        wasDirty = wasDirty || dirty[band];
    // litState holds the last switch state drawn; -1 forces a redraw.
    const int16 on = isEQOn () ? 1 : 0;

    bool changed = false;
    if (rate != sampleRate)
    {
        // Marked now, computed on the next refresh.
        changeSampleRate (rate);
        changed = true;
    }
    if (wasDirty || litState != on)
    {
        recomputeDirtyBands ();
        litState = on;
        const Tyx::Rect client = getClient ();
        // The client inset by one pixel on each side is invalidated, leaving the border untouched.
        invalidate (Tyx::Rect (1, 1, client.right - 1, client.bottom - 1));
    }
    // Reports only a rate change, not whether anything was redrawn.
    return changed;
}

void EQDisplay::recomputeDirtyBands ()
{
    // The sum is rebuilt only when some band was recomputed; a recomputed band that is off is
    // still skipped by sumResponses.
    bool computed = false;
    for (int32 band = 0; band < countBands (); band++)
        if (dirty[band])
        {
            computeBandResponse (band);
            computed = true;
        }
    if (computed)
        sumResponses ();
}

bool EQDisplay::computeBandCoefficients (int32 band)
{
    if (band < 0 || band >= kSlots)
        return false;
    const int32 count = countBands ();
    // The settings come from the virtual getters, so a subclass that overrides them changes the
    // coefficients.
    const bool computed = computeBandSlot (slots[band], band, count, [this] (int32 b) {
        EQBandSettings settings;
        settings.type = getBandType (b);
        settings.gain = float (getBandGain (b));
        settings.frequency = float (getBandFrequency (b));
        settings.q = float (getBandQ (b));
        settings.sampleRate = getSampleRate ();
        return settings;
    });
    // coefficientsValid stays true once any band has been computed; a later failure does not clear
    // it.
    if (computed)
        coefficientsValid = true;
    return computed;
}

const EQBandRecord& EQDisplay::getBandSlot (int32 band) const
{
    // An out-of-range band reads slot 0 rather than failing.
    return slots[band >= 0 && band < kSlots ? band : 0];
}

const int16* EQDisplay::getResponse (int32 band) const
{
    return band >= 0 && band < kSlots ? responses[size_t (band)].data () : nullptr;
}

void EQDisplay::computeBandResponse (int32 band)
{
    // Cleared and zeroed first, so failed coefficients or a view too small leave a flat 0 dB row
    // rather than stale data.
    dirty[band] = false;
    std::vector<int16>& row = responses[size_t (band)];
    std::fill (row.begin (), row.end (), int16 (0));
    if (!computeBandCoefficients (band))
        return;
    const Tyx::Rect client = getClient ();
    const int32 w = client.getWidth ();
    const int32 h = client.getHeight ();
    if (w <= 2 || h <= 2)
        return;

    const int32 n = w - 2;
    // Columns are spaced geometrically: ratio is the frequency factor per column, so column i sits
    // at 20·ratio^i Hz. E.g. n = 100 gives ratio = 1000^(1/100) ≈ 1.0715, reaching about 20 kHz at
    // the last column.
    const double ratio = std::exp (double (float (std::log (getMaxFrequency () / getMinFrequency ())) / float (n)));
    const double fs = getSampleRate ();
    const EQBandRecord& s = slots[band];
    // scale maps 40 dB, the full ±20 dB view, onto the drawable height; h = 102 gives 2.5 pixels
    // per dB.
    const double scale = double (h - 2) / 40.;
    double gain = 0.;
    double frequency = getMinFrequency ();
    for (int32 i = 0; i < std::min (n, kColumns); i++, frequency *= ratio)
    {
        if (frequency >= fs / 2.)
            break;      // the rest stays 0 dB
        // The response is evaluated on the unit circle at z^-1 = e^(-jω), with numerator and
        // denominator as second-order polynomials.
        const double omega = 2. * std::numbers::pi * frequency / fs;
        const std::complex<double> z1 = std::polar (1., -omega);
        const std::complex<double> z2 = z1 * z1;
        const double numerator = std::abs (double (s.b0) + double (s.b1) * z1 + double (s.b2) * z2);
        const double denominator = std::abs (double (s.a0) + double (s.a1) * z1 + double (s.a2) * z2);
        // When either magnitude is zero, the previous column's gain is reused (0 dB for the first
        // column).
        if (numerator != 0. && denominator != 0.)
            gain = 20. * std::log10 (numerator / denominator);
        // The small offset and truncation toward zero give whole pixels: 6 dB at 2.5 px/dB gives
        // 5.9995 · 2.5 = 14.99875, so 14.
        const double pixels = std::trunc ((gain - 0.0005) * scale);
        // Clamped to the int16 range before the cast, so an extreme gain cannot wrap.
        row[size_t (i)] = int16 (std::clamp (pixels, double (std::numeric_limits<int16>::min ()),
                                             double (std::numeric_limits<int16>::max ())));
    }
}

void EQDisplay::sumResponses ()
{
    // Each band that is on is added column by column, clamped to ±32767 so that the negation below
    // cannot overflow.
    std::fill (curve.begin (), curve.end (), int16 (0));
    for (int32 band = 0; band < countBands (); band++)
    {
        if (!isBandOn (band))
            continue;
        const std::vector<int16>& row = responses[size_t (band)];
        for (size_t i = 0; i < curve.size (); i++)
            curve[i] = int16 (std::clamp (int32 (curve[i]) + row[i], -32767, 32767));
    }
    // Negated because screen y grows downward: a boost becomes an offset above the midline in
    // draw.
    for (int16& value : curve)
        value = int16 (-value);
}

//------------------------------------------------------------------------------------------------
// Drawing
//------------------------------------------------------------------------------------------------

void EQDisplay::onAttached (Tyx::int64 value)
{
    // The theme lookups run before the base class attach; each band's point colour comes from a
    // numbered key and is white when the theme lacks it.
    dimImage = getThemeImage ("eqdim");
    litImage = getThemeImage ("eqlit");
    boldGridPen.color = getThemeColor ("gridbold", DisplayConstants::kWhite);
    for (int32 i = 0; i < kSlots; i++)
    {
        char name[16];
        // "ball" plus a one-digit index fits well within 16 bytes.
        std::snprintf (name, sizeof (name), "ball%d", int (i));
        pointBrushes[i].color = getThemeColor (name, DisplayConstants::kWhite);
    }
    boldGridPen.width = float (getThemeMetric ("curveboldwidth", 1));
    ProcessingDisplay::onAttached (value);
}

Tyx::Rect EQDisplay::getBandPointRect (int32 band)
{
    if (band < 0 || band >= countBands ())
        return Tyx::Rect ();
    const Tyx::Rect client = getClient ();
    const int32 w = client.getWidth ();
    const int32 h = client.getHeight ();
    const int32 x = int32 ((w - 2) * getBandPosition (band)) + 1;
    // The gain value is scaled by 0.75 around the centre, so the extremes land at 12.5% and 87.5%
    // of the height: h = 102 and value 1 give 100 · 0.125 = 12.5, truncated to 12, plus 1, so y =
    // 13.
    const int32 y = int32 ((h - 2) * (1. - ((getBandGainNormalized (band) - 0.5) * 0.75 + 0.5))) + 1;
    return Tyx::Rect (x - pointRadius, y - pointRadius, x + pointRadius, y + pointRadius);
}

void EQDisplay::draw (Tyx::ViewEvent& event)
{
    Tyx::IGraphics* port = event.graphics;
    if (!port)
        return;
    const Tyx::Rect client = getClient ();
    const int32 w = client.getWidth ();
    const int32 h = client.getHeight ();
    const int32 mid = (h - 2) / 2;
    const Tyx::Point origin (0, 0);

    // litState -1 draws the lit image and 0 the dim one; when the image for the state is missing,
    // only a flat midline is drawn.
    if (litState != 0 && litImage)
        port->drawImage (litImage, &origin, nullptr);
    else if (litState == 0 && dimImage)
        port->drawImage (dimImage, &origin, nullptr);
    else
        port->drawLine (Tyx::Point (1, mid + 1), Tyx::Point (w - 2, mid + 1), curvePen);

    if (showsGrid ())
    {
        // Grid lines every 6 dB: step is pixels per 6 dB, e.g. mid 50 and range 20 give 50 / 3 =
        // 16.
        const int32 step = mid / int32 (getGainRange () / 6.);
        if (step > 0)
        {
            // Each loop draws before it tests, so at least one line is drawn each way; the lines
            // stop within a few pixels of the edges.
            for (int32 y = mid + step;; y += step)
            {
                port->drawLine (Tyx::Point (1, y), Tyx::Point (w - 2, y), gridPen);
                if (y >= h - 7)
                    break;
            }
            for (int32 y = mid - step;; y -= step)
            {
                port->drawLine (Tyx::Point (1, y), Tyx::Point (w - 2, y), gridPen);
                if (y <= 5)
                    break;
            }
        }
        const int32 maxFrequency = int32 (getMaxFrequency ());
        // Steps of 10 from 20 to 90, then of 100, 1000 and 10000, up to the maximum frequency.
        for (int32 f = 20; f <= maxFrequency; f += f < 100 ? 10 : f < 1000 ? 100 : f < 10000 ? 1000 : 10000)
        {
            // Every f here is a multiple of 10, so the integer divisions are exact and x is
            // log2(f/20) / log2(1000) of the width: 20 Hz at 0, 1 kHz at about 0.566, 20 kHz at
            // the right edge.
            const double x = (std::log2 (double (f / 10)) - 1.) * (w - 2) / std::log2 (double (20000 / 20));
            // Lines within 6 pixels of either side are skipped.
            if (x > 6. && x < w - 6.)
            {
                const bool bold = f == 100 || f == 1000 || f == 10000;
                port->drawLine (Tyx::Point (int32 (x), h - 2), Tyx::Point (int32 (x), 1), bold ? boldGridPen : gridPen);
            }
        }
    }

    // The rows hold kColumns entries; a wider view ends the curve there.
    const int32 last = std::min (w - 3, kColumns - 1);
    // Each segment joins column x-1's offset to column x's, one pixel below the shading's
    // baseline.
    if (countBands () > 0 && w > 3)
        for (int32 x = 1; x <= last; x++)
            port->drawLine (Tyx::Point (x, curve[size_t (x - 1)] + mid + 2), Tyx::Point (x + 1, curve[size_t (x)] + mid + 2),
                            curvePen);
    // Shading is one vertical line per column, from the curve to the midline, drawn only while lit
    // or unknown.
    if (litState != 0)
        for (int32 x = 1; x <= last; x++)
            port->drawLine (Tyx::Point (x, curve[size_t (x - 1)] + mid + 1), Tyx::Point (x, mid + 1), shadePen);

    if (showsBandPoints ())
        for (int32 band = 0; band < countBands (); band++)
        {
            const Tyx::Rect point = getBandPointRect (band);
            if (point.isEmpty ())
                continue;
            port->drawEllipse (point, pointPen);
            if (litState != 0)
            {
                // A copy, so dimming an off band's fill to alpha 76 leaves the stored brush
                // unchanged.
                Tyx::SolidBrush brush = pointBrushes[band];
                if (!isBandOn (band))
                    brush.color.alpha = 76;
                port->fillEllipse (Tyx::Rect (point.left + 1, point.top + 1, point.right - 1, point.bottom - 1), brush);
            }
        }

    // The drop highlight is filled last, over the whole client.
    if (dropHighlight)
        port->fillRect (client, dropBrush);
}

//------------------------------------------------------------------------------------------------
// Mouse
//------------------------------------------------------------------------------------------------

int32 EQDisplay::hitTestBand (const Tyx::Point& point)
{
    const Tyx::Rect client = getClient ();
    const int32 w = client.getWidth ();
    const int32 h = client.getHeight ();
    if (w <= 2 || h <= 2)
        return -1;
    const int32 count = countBands ();
    if (showsBandPoints ())
    {
        // Points are tested from the last band down, so where points overlap the band drawn on top
        // wins.
        for (int32 band = count - 1; band >= 0; band--)
        {
            if (isNearPoint (getBandPointRect (band), point))
                return band;
        }
        return -1;
    }
    // Without points the width splits into count equal columns: width 402 and 4 bands give 100
    // pixels each, and x = 250 gives band 2. Leftover pixels past the last column, the top row and
    // the bottom two rows give -1.
    const int16 column = int16 ((w - 2) / count);
    if (column <= 0 || point.x < 0 || point.y <= 0 || point.y >= h - 2)
        return -1;
    const int32 band = point.x / column;
    return band < count ? band : -1;
}

bool EQDisplay::onMouseDown (Tyx::MouseEvent& event)
{
    // A press that pressWithoutEditing handles leaves no band selected and skips the rest.
    if (pressWithoutEditing (event))
    {
        selectedBand = -1;
        return true;
    }
    pressPoint = event.where;
    cursor = kCursorDrag;
    selectedBand = hitTestBand (event.where);
    if (selectedBand >= 0)
    {
        // selectedWasOn decides on release whether a click switches the band back off; a band that
        // was off is switched on here and stays on.
        selectedWasOn = isBandOn (selectedBand);
        if (!selectedWasOn)
            switchBandOn (selectedBand);
        lastPoint = pressPoint;
        // Selecting a band also switches the whole EQ on when its switch is not exactly 1.
        if (IParameter* on = getEQOnParameter (); on && valueOf (on) != 1.)
            on->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    }
    return true;
}

bool EQDisplay::onMouseMove (Tyx::MouseEvent& event)
{
    // pressPoint (-1, -1) means no press is being tracked; endDrag sets it after a band drag.
    if (pressPoint.x == -1 && pressPoint.y == -1)
        return false;
    UserControl::onMouseMove (event);
    cursor = selectedBand >= 0 ? kCursorDrag : 0;
    if (selectedBand >= 0)
    {
        // Only the axis that changed is written, so a purely horizontal drag leaves the gain
        // alone.
        if (event.where.y != lastPoint.y)
            setBandGainFromY (selectedBand, event.where.y);
        if (event.where.x != lastPoint.x)
            setBandFrequencyFromX (selectedBand, event.where.x);
        lastPoint = event.where;
    }
    return true;
}

bool EQDisplay::onMouseUp (Tyx::MouseEvent& event)
{
    // A click counts only when the release is at the exact press point, and only a band that was
    // on before the press is switched off.
    if (event.where.x == pressPoint.x && event.where.y == pressPoint.y && selectedBand >= 0 && selectedWasOn &&
        isBandOn (selectedBand))
        switchBandOff (selectedBand);
    return UserControl::onMouseUp (event);
}

void EQDisplay::releaseDrag (Tyx::MouseEvent& event)
{
    // The mouse-up runs first, so its click test still sees selectedBand before endDrag clears it.
    onMouseUp (event);
    endDrag ();
}

void EQDisplay::endDrag ()
{
    // pressPoint is reset only after a point drag; otherwise it keeps the press position.
    if (showsBandPoints () && selectedBand >= 0)
    {
        pressPoint = Tyx::Point (-1, -1);
        invalidateAll ();
    }
    selectedBand = -1;
    cursor = 0;
}

bool EQDisplay::onMouseWheel (Tyx::MouseEvent& event)
{
    // The wheel selects the band under the pointer; any positive delta is one step up, and zero or
    // negative is one step down.
    selectedBand = hitTestBand (event.where);
    if (selectedBand >= 0)
    {
        const int32 direction = event.wheelDelta > 0 ? 1 : -1;
        // The shelf switch is stepped only when the band has no high-Q parameter, since
        // stepParameter reports true for any existing parameter.
        if (stepBandQ (selectedBand, direction) || stepBandShelf (selectedBand, direction))
            return true;
    }
    return UserControl::onMouseWheel (event);
}

//------------------------------------------------------------------------------------------------
// Presets
//------------------------------------------------------------------------------------------------

bool EQDisplay::acceptsPresetParameter (IParameter* parameter)
{
    // The null check guards findBandOfParameter, which reads the parameter's name.
    if (!parameter)
        return false;
    return findBandOfParameter (parameter) >= 0 || parameter->getTag () == kEQOnTag || parameter == getEQOnParameter ();
}

} // namespace Veltaron
