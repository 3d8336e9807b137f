/*
 * Keeps gradient stops sorted by position, with each position clamped to 0 to 1 and used at most
 * once. getColorAt finds the two stops around a position and interpolates each channel linearly
 * between them.
 */
#include "graphics/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Tyx::Gui {

namespace {

float clampPosition (float position)
{
    // A NaN position would sort nowhere: it counts as the start.
    return std::isnan (position) ? 0.f : std::clamp (position, 0.f, 1.f);
}

uint8 mix (uint8 a, uint8 b, float t)
{
    // The difference is taken in int, so falling channels work too. Example: a = 0, b = 255, t =
    // 0.5 gives 127.5, rounded to 128.
    return static_cast<uint8> (std::lround (a + (b - a) * t));
}

} // namespace

tresult Gradient::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IGradient> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void Gradient::addStop (float position, const Color& color)
{
    const float at = clampPosition (position);
    // Finds the first stop at or after the position, which is where a new stop keeps the order.
    auto found = std::lower_bound (stops.begin (), stops.end (), at,
                                   [] (const Stop& stop, float value) { return stop.position < value; });
    // A stop at an existing position only replaces that colour. Positions thus stay unique, which
    // keeps the divisor at 920 nonzero.
    if (found != stops.end () && found->position == at)
        found->color = color;
    else
        stops.insert (found, Stop {at, color});
}

bool Gradient::getStop (int32 index, float& position, Color& color)
{
    if (index < 0 || index >= countStops ())
        return false;
    position = stops[static_cast<size_t> (index)].position;
    color = stops[static_cast<size_t> (index)].color;
    return true;
}

Color Gradient::getColorAt (float position)
{
    // Without stops, the result is fully transparent black.
    if (stops.empty ())
        return Color (0, 0, 0, 0);
    const float at = clampPosition (position);
    // Positions up to the first stop, or from the last stop on, take that stop's colour unchanged.
    if (at <= stops.front ().position)
        return stops.front ().color;
    if (at >= stops.back ().position)
        return stops.back ().color;
    // The checks above guarantee that at lies strictly between the first and last positions. So
    // upper is a real stop and upper - 1 exists.
    auto upper = std::upper_bound (stops.begin (), stops.end (), at,
                                   [] (float value, const Stop& stop) { return value < stop.position; });
    const Stop& high = *upper;
    const Stop& low = *(upper - 1);
    // Example: black at 0 and white at 1, asked at 0.25, give t = 0.25 and 64 per channel.
    const float t = (at - low.position) / (high.position - low.position);
    return Color (mix (low.color.red, high.color.red, t), mix (low.color.green, high.color.green, t),
                  mix (low.color.blue, high.color.blue, t), mix (low.color.alpha, high.color.alpha, t));
}

} // namespace Tyx::Gui
