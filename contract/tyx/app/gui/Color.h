#pragma once

#include "tyx/base/Types.h"

#include <algorithm>
#include <cmath>

namespace Tyx {

class String;

/// An RGBA colour, one byte a channel in the order red, green, blue, alpha. Its packed 32-bit form is
/// red | green << 8 | blue << 16 | alpha << 24, the same four bytes little-endian; colour parameters keep it.
/// Header-only but for the name conversions, so the GUI module and the framework share the type.
struct Color
{
    uint8 red = 0;      ///< 0..255
    uint8 green = 0;    ///< 0..255
    uint8 blue = 0;     ///< 0..255
    uint8 alpha = 255;  ///< 0 transparent .. 255 opaque

    constexpr Color () = default;
    constexpr Color (uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) : red (red), green (green), blue (blue), alpha (alpha) {} ///< from its channels

    constexpr bool operator== (const Color& other) const = default;    ///< all four channels equal

    /// From the packed form.
    static constexpr Color fromPacked (uint32 packed)
    {
        return Color (static_cast<uint8> (packed), static_cast<uint8> (packed >> 8), static_cast<uint8> (packed >> 16),
                      static_cast<uint8> (packed >> 24));
    }

    /// The packed form.
    constexpr uint32 toPacked () const
    {
        return static_cast<uint32> (red) | static_cast<uint32> (green) << 8 | static_cast<uint32> (blue) << 16
               | static_cast<uint32> (alpha) << 24;
    }

    /// A channel value from a computed one: above 255 gives 255, below 0 gives 0, anything else is truncated.
    static constexpr uint8 clampChannel (float value)
    {
        if (!(value >= 0.0f))       // NaN counts as below 0
            return 0;
        if (value > 255.0f)
            return 255;
        return static_cast<uint8> (value);
    }

    /// Per channel (b - a) * t + a, in float and clamped; t outside 0..1 extrapolates.
    static constexpr uint32 interpolate (uint32 a, uint32 b, float t)
    {
        const Color from = fromPacked (a);
        const Color to = fromPacked (b);
        auto mix = [t] (uint8 x, uint8 y) { return clampChannel ((static_cast<float> (y) - x) * t + x); };
        return Color (mix (from.red, to.red), mix (from.green, to.green), mix (from.blue, to.blue),
                      mix (from.alpha, to.alpha))
            .toPacked ();
    }

    /// (red + green + blue) / 765: 0..1.
    constexpr float getIntensity () const
    {
        return static_cast<float> (red + green + blue) * 0.0013071896f;
    }

    /// The weights 0.3, 0.59 and 0.11 over red, green and blue, divided by 255: 0..1.
    constexpr float getLuminance () const
    {
        return red * 0.0011764707f + green * 0.0023137254f + blue * 0.00043137255f;
    }

    /// Red, green and blue times the factor, clamped; alpha stays.
    constexpr Color& scale (float factor)
    {
        red = clampChannel (red * factor);
        green = clampChannel (green * factor);
        blue = clampChannel (blue * factor);
        return *this;
    }

    /// Adds amount * 255 to red, green and blue, clamped.
    constexpr Color& addBrightness (float amount)
    {
        const float delta = amount * 255.0f;
        red = clampChannel (red + delta);
        green = clampChannel (green + delta);
        blue = clampChannel (blue + delta);
        return *this;
    }

    /// Red, green and blue all become the luminance times 255.
    constexpr Color& toGray ()
    {
        red = green = blue = clampChannel (getLuminance () * 255.0f);
        return *this;
    }

    /// Paints the source over this colour with the opacity (1 and above: the source's own alpha).
    constexpr Color& blend (uint32 source, float opacity)
    {
        Color paint = fromPacked (source);
        uint8 coverage = paint.alpha;
        if (opacity < 1.0f)
        {
            paint.scale (opacity);
            coverage = clampChannel (opacity * 255.0f);
        }
        const float keep = 1.0f - 0.003921569f * coverage;
        red = clampChannel (red * keep + paint.red);
        green = clampChannel (green * keep + paint.green);
        blue = clampChannel (blue * keep + paint.blue);
        alpha = clampChannel (coverage + keep * alpha);
        return *this;
    }

    /// Hue in degrees 0..360 (-1 for black and for greys, which have none), saturation and value 0..1, from
    /// red, green and blue 0..1.
    static constexpr void toHSV (float red, float green, float blue, float& hue, float& saturation, float& value)
    {
        const float largest = std::max ({red, green, blue});
        const float smallest = std::min ({red, green, blue});
        const float delta = largest - smallest;
        value = largest;
        if (largest == 0.0f)
        {
            saturation = 0.0f;
            hue = -1.0f;
            return;
        }
        saturation = delta / largest;
        if (delta == 0.0f)
        {
            hue = -1.0f;
            return;
        }
        if (red == largest)
            hue = (green - blue) / delta;
        else if (green == largest)
            hue = (blue - red) / delta + 2.0f;
        else
            hue = (red - green) / delta + 4.0f;
        hue *= 60.0f;
        if (hue < 0.0f)
            hue += 360.0f;
    }

    /// Red, green and blue 0..1 from hue in degrees, saturation and value 0..1; hue 360 is hue 0.
    static void fromHSV (float hue, float saturation, float value, float& red, float& green, float& blue)
    {
        if (saturation == 0.0f)
        {
            red = green = blue = value;
            return;
        }
        const float h = hue * 0.016666668f;
        const float i = std::floor (h);
        const float f = h - i;
        const float p = value * (1.0f - saturation);
        const float q = value * (1.0f - saturation * f);
        const float t = value * (1.0f - saturation * (1.0f - f));
        // Hues outside 0..420 fall to the last case; converting them to an integer first would be undefined.
        const int32 sector = i >= 0.0f && i <= 6.0f ? static_cast<int32> (i) : -1;
        switch (sector)
        {
        case 0:
        case 6: red = value; green = t; blue = p; break;
        case 1: red = q; green = value; blue = p; break;
        case 2: red = p; green = value; blue = t; break;
        case 3: red = p; green = q; blue = value; break;
        case 4: red = t; green = p; blue = value; break;
        default: red = value; green = p; blue = q; break;
        }
    }

    /// The GUI module's name of the colour (at most 255 characters). In the application framework.
    String toString () const;
    /// Sets the colour from a name the GUI module knows (converted to 8 bits, cut to 255 bytes); false, and the
    /// colour unchanged, for a name it does not know. In the application framework.
    bool fromString (const String& text);
};

static_assert (sizeof (Color) == 4, "a colour is stored as its four bytes");

} // namespace Tyx
