/*
 * Maps fader travel to gain through a piecewise-linear dB taper. travelToDb and dbToTravel convert
 * travel percent and dB segment by segment, and the curve methods wrap them, turning dB into a
 * linear gain times 1 / 3.1622 and back.
 */
#include "controlpanel/mixer/numerics/FaderCurve.h"

#include <cmath>

namespace Devices {

TYX_DEFINE_CLASS_HIDDEN (FaderCurve, Tyx::ParamCurve);

namespace {

constexpr double kFullScale = static_cast<double> (3.1622f);   // the gain of +10 dB as the device's constant

} // namespace

FaderCurve::FaderCurve ()
: scale (1.0 / kFullScale)
{}

double FaderCurve::travelToDb (double percent)
{
    // d is the distance from the top, so 76 % gives d = 24 and 10 - 24 * 0.41667 = 0 dB. NaN fails
    // every test and reads -144.
    const double d = 100.0 - percent;
    if (d <= 0.0)
        return 10.0;
    if (d < 48.0)
        return 10.0 - d * 0.4166666666666667;
    if (d < 84.0)
        return -10.0 - (d - 48.0) * 0.8333333333333334;
    if (d < 96.0)
        return -40.0 - (d - 84.0) * 1.6666666666666667;
    if (d < 100.0)
        return -60.0 - (d - 96.0) * 35.0;
    return -144.0;      // the bottom, and what no travel at all (NaN) reads as
}

double FaderCurve::dbToTravel (double x)
{
    double d;
    // The inverse of travelToDb segment by segment: -40 dB gives d = 84, which is 16 % travel;
    // -144 dB and below, or NaN, give 0 %.
    if (x >= 10.0)
        d = 0.0;
    else if (x > -10.0)
        d = (x - 10.0) * -2.4;
    else if (x > -40.0)
        d = (x + 10.0) * -1.2 + 48.0;
    else if (x > -60.0)
        d = (x + 40.0) * -0.6 + 84.0;
    else if (x > -144.0)
        d = (x + 60.0) * -0.02857142857142857 + 96.0;
    else
        d = 100.0;
    return 100.0 - d;
}

double FaderCurve::positionToValue (double position)
{
    const double db = travelToDb (100.0 * position);
    if (db < -144.0)
        return 0.0;
    // The dB becomes a gain as 10^(dB/20) in long double, so position 0.76 is 0 dB, gain 1 and
    // value 0.3162355.
    return static_cast<double> (std::pow (10.0L, static_cast<long double> (db) * 0.05L)) * scale;
}

double FaderCurve::valueToPosition (double value)
{
    const double gain = value * kFullScale;
    const double db = gain < 6.309573444802e-8 ? -144.0 : static_cast<double> (20.0L * std::log10 (static_cast<long double> (gain)));
    return dbToTravel (db) * 0.01;
}

double FaderCurve::applyDelta (double from, double to, double position)
{
    // Adds the dB step from 'from' to 'to' to the dB at position: from 0.76 (0 dB) to 0.52 (-10
    // dB) moves 1.0 (+10 dB) to 0 dB, which is 0.76.
    return dbToTravel (travelToDb (100.0 * position) + travelToDb (100.0 * to) - travelToDb (100.0 * from)) * 0.01;
}

} // namespace Devices
