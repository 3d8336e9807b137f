/*
 * Checks Color against a Python reference script and against cases worked by hand. `reference`
 * runs the script through `popen` in one of three modes and turns each printed line into a row of
 * numbers. The packed and HSV tests then compare every row against the library. Every data-driven
 * test first asserts that the script printed something, so a missing script or interpreter fails
 * rather than passing with no rows. Interpolation, intensity, luminance, grey, scaling, brightness
 * and blending are checked with fixed expected colours, and the comments trace how those values
 * are reached.
 */
#include "tyx/app/gui/Color.h"
#include "tyx/strings/String.h"
#include "support/TreeFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Tyx {

// gtest finds this through argument-dependent lookup because it sits in namespace Tyx. The
// channels are cast to int so that uint8 values print as numbers and not as characters.
void PrintTo (const Color& c, std::ostream* out)
{
    *out << "(" << int (c.red) << ", " << int (c.green) << ", " << int (c.blue) << ", " << int (c.alpha) << ")";
}

} // namespace Tyx

using namespace Tyx;

namespace {

/// The lines the reference script prints in a mode, each split into numbers.
std::vector<std::vector<double>> reference (const char* mode)
{
    // The script path is built from the source folder, and `popen` hands the command to the shell,
    // so python3 must be found on the PATH.
    const std::string command = "python3 " + Tyx::Testing::sourceFolder () + "/tests/framework/app/gui/color_reference.py " + std::string (mode);
    std::vector<std::vector<double>> rows;
    FILE* pipe = popen (command.c_str (), "r");
    // When the pipe cannot be opened, the empty result makes every caller's `rows.empty ()`
    // assertion fail.
    if (!pipe)
        return rows;
    // A line longer than 511 characters is split across several `fgets` calls and becomes several
    // rows, which the callers' row-size assertions then reject.
    char line[512];
    while (fgets (line, sizeof (line), pipe))
    {
        std::istringstream fields (line);
        std::vector<double> row;
        double value = 0;
        // Reading stops at the first field that is not a number. A blank line therefore gives an
        // empty row, which fails the size check.
        while (fields >> value)
            row.push_back (value);
        rows.push_back (row);
    }
    pclose (pipe);
    return rows;
}

} // namespace

TEST (Color, PackedFormMatchesTheFourBytesReadLittleEndian)
{
    const auto rows = reference ("packed");
    ASSERT_FALSE (rows.empty ()) << "the reference script printed nothing";
    for (const auto& row : rows)
    {
        // A packed row holds red, green, blue, alpha and then the packed value as the script
        // prints it.
        ASSERT_EQ (row.size (), 5u);
        const Color color (static_cast<uint8> (row[0]), static_cast<uint8> (row[1]), static_cast<uint8> (row[2]),
                           static_cast<uint8> (row[3]));
        SCOPED_TRACE (::testing::PrintToString (color));
        // The comparison is done as int32 because the script prints the packed value signed. With
        // alpha in the highest byte, a high alpha gives a negative number.
        EXPECT_EQ (static_cast<int32> (color.toPacked ()), static_cast<int32> (row[4]));
        // The double goes to int32 first and only then to uint32, because converting a negative
        // double straight to an unsigned type is undefined.
        EXPECT_EQ (Color::fromPacked (static_cast<uint32> (static_cast<int32> (row[4]))), color);
    }
    // Alpha 255 in the highest byte gives 0xFF000000, which read as int32 is -16777216.
    EXPECT_EQ (static_cast<int32> (Color (0, 0, 0, 255).toPacked ()), -16777216);   // opaque black
}

TEST (Color, ToHsvAgreesWithColorsys)
{
    const auto rows = reference ("hsv");
    ASSERT_FALSE (rows.empty ()) << "the reference script printed nothing";
    for (const auto& row : rows)
    {
        // An hsv row holds red, green and blue in 0..255, then the reference hue, saturation and
        // value.
        ASSERT_EQ (row.size (), 6u);
        SCOPED_TRACE (std::to_string (row[0]) + " " + std::to_string (row[1]) + " " + std::to_string (row[2]));
        float hue = 0;
        float saturation = 0;
        float value = 0;
        // Each channel is divided by 255 before the call, so the conversion receives values in
        // 0..1.
        Color::toHSV (static_cast<float> (row[0] / 255), static_cast<float> (row[1] / 255), static_cast<float> (row[2] / 255),
                      hue, saturation, value);
        EXPECT_NEAR (saturation, row[4], 1e-5);
        EXPECT_NEAR (value, row[5], 1e-5);
        // A grey is detected by exact equality of the three channels from the row.
        if (row[0] == row[1] && row[1] == row[2])
            EXPECT_EQ (hue, -1.0f);         // greys and black have no hue (colorsys says 0)
        else
            EXPECT_NEAR (hue, row[3], 1e-3);
    }
}

TEST (Color, FromHsvAgreesWithColorsys)
{
    // An rgb row holds hue, saturation and value, then the expected red, green and blue.
    const auto rows = reference ("rgb");
    ASSERT_FALSE (rows.empty ()) << "the reference script printed nothing";
    for (const auto& row : rows)
    {
        ASSERT_EQ (row.size (), 6u);
        SCOPED_TRACE (std::to_string (row[0]) + " " + std::to_string (row[1]) + " " + std::to_string (row[2]));
        // Each output starts at -1, so a channel the conversion never writes fails the check
        // below.
        float red = -1;
        float green = -1;
        float blue = -1;
        Color::fromHSV (static_cast<float> (row[0]), static_cast<float> (row[1]), static_cast<float> (row[2]), red, green, blue);
        EXPECT_NEAR (red, row[3], 1e-5);
        EXPECT_NEAR (green, row[4], 1e-5);
        EXPECT_NEAR (blue, row[5], 1e-5);
    }
}

TEST (Color, HueOf360IsHueOf0)
{
    float a[3];
    float b[3];
    Color::fromHSV (0, 0.7f, 0.9f, a[0], a[1], a[2]);
    Color::fromHSV (360, 0.7f, 0.9f, b[0], b[1], b[2]);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR (a[i], b[i], 1e-5);     // 360 / 60 lands a hair above 6 in float
    // Hues no sector takes fall to the last case instead of to an undefined conversion.
    Color::fromHSV (-30, 1, 1, a[0], a[1], a[2]);
    // -30 falls into the last case, and with saturation and value both 1 that case gives red 1.
    EXPECT_EQ (a[0], 1.0f);
}

TEST (Color, Interpolate)
{
    const uint32 a = Color (0, 100, 200, 255).toPacked ();
    const uint32 b = Color (200, 100, 0, 55).toPacked ();
    EXPECT_EQ (Color::fromPacked (Color::interpolate (a, b, 0)), Color (0, 100, 200, 255));
    EXPECT_EQ (Color::fromPacked (Color::interpolate (a, b, 1)), Color (200, 100, 0, 55));
    // At 0.5 each channel is the midpoint: red (0 + 200) / 2 = 100, alpha (255 + 55) / 2 = 155.
    EXPECT_EQ (Color::fromPacked (Color::interpolate (a, b, 0.5f)), Color (100, 100, 100, 155));
    // Past the end every channel is clamped: 400, 100, -200, -145.
    EXPECT_EQ (Color::fromPacked (Color::interpolate (a, b, 2)), Color (255, 100, 0, 0));
}

TEST (Color, IntensityLuminanceAndGrey)
{
    EXPECT_NEAR (Color (255, 255, 255).getIntensity (), 1.0f, 1e-6);
    EXPECT_NEAR (Color (255, 255, 255).getLuminance (), 1.0f, 1e-6);
    EXPECT_EQ (Color (0, 0, 0).getLuminance (), 0.0f);
    // Pure red giving 0.3 shows red's weight in the luminance.
    EXPECT_NEAR (Color (255, 0, 0).getLuminance (), 0.3f, 1e-6);
    // Pure blue gives 1/3, so intensity is the plain mean of the three channels.
    EXPECT_NEAR (Color (0, 0, 255).getIntensity (), 1.0f / 3, 1e-6);

    // toGray replaces the colour channels with the grey value and keeps alpha at 17.
    Color grey (255, 0, 0, 17);
    grey.toGray ();
    EXPECT_EQ (grey, Color (76, 76, 76, 17));           // 0.3 * 255 = 76.5, truncated
}

TEST (Color, ScaleAndBrightnessClampEachChannel)
{
    struct Case
    {
        const char* name;
        Color start;
        float factor;       ///< for scale
        float amount;       ///< for addBrightness
        Color scaled;
        Color brightened;
    };
    // Each amount is multiplied by 255 and added in float, then truncated and clamped. For
    // example, 0.5 adds 127.5, so 10 becomes 137 and 200 clamps to 255. Likewise -0.5 takes 200 to
    // 72.5, which truncates to 72. Alpha 9 is never touched.
    const Case cases[] = {
        {"halve and lighten", Color (100, 201, 50, 9), 0.5f, 0.1f, Color (50, 100, 25, 9), Color (125, 226, 75, 9)},
        {"over the top", Color (200, 10, 0, 9), 2.0f, 0.5f, Color (255, 20, 0, 9), Color (255, 137, 127, 9)},
        {"below zero", Color (200, 10, 0, 9), -1.0f, -0.5f, Color (0, 0, 0, 9), Color (72, 0, 0, 9)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case works on its own copy, so scaling never feeds into the brightness check. The
        // return values of scale and addBrightness are compared directly.
        Color scaled = c.start;
        EXPECT_EQ (scaled.scale (c.factor), c.scaled);
        Color brightened = c.start;
        EXPECT_EQ (brightened.addBrightness (c.amount), c.brightened);
    }
}

TEST (Color, Blend)
{
    struct Case
    {
        const char* name;
        Color destination;
        Color source;
        float opacity;
        Color expected;
    };
    // For half opacity: the source becomes (100, 0, 127.5) and k is about 0.502. The destination's
    // 100 becomes 50.2, giving red 150, green 50 and blue 177.7, truncated to 177. Over a
    // transparent destination only the scaled source remains.
    const Case cases[] = {
        // Opacity 1: the source's own alpha covers; an opaque source replaces.
        {"opaque source", Color (10, 20, 30, 255), Color (200, 100, 50, 255), 1.0f, Color (200, 100, 50, 255)},
        // A source of alpha 0 adds its channels to an untouched destination (premultiplied colours).
        {"clear source", Color (10, 20, 30, 40), Color (5, 5, 5, 0), 1.0f, Color (15, 25, 35, 40)},
        // Half opacity: the source is scaled by 0.5 and covers 127: k = 1 - 127/255.
        {"half opacity", Color (100, 100, 100, 255), Color (200, 0, 255, 255), 0.5f, Color (150, 50, 177, 255)},
        {"half over transparent", Color (0, 0, 0, 0), Color (200, 0, 255, 255), 0.5f, Color (100, 0, 127, 127)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Color destination = c.destination;
        // blend takes the source in packed form along with the opacity, and its result is compared
        // directly.
        EXPECT_EQ (destination.blend (c.source.toPacked (), c.opacity), c.expected);
    }
}
