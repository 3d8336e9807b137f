#include "tyx/app/gui/Color.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

using namespace Tyx;

TEST (ColorName, ColoursGoThroughTheGraphicsHelpersNames)
{
    EXPECT_TRUE (Color (0x12, 0x34, 0x56).toString () == "#123456");
    EXPECT_TRUE (Color (0x12, 0x34, 0x56, 0x78).toString () == "#12345678");

    Color color;
    ASSERT_TRUE (color.fromString ("#A0B0C0"));
    EXPECT_EQ (color, Color (0xA0, 0xB0, 0xC0));
    ASSERT_TRUE (color.fromString ("magenta"));
    EXPECT_EQ (color, Color (255, 0, 255));
    EXPECT_FALSE (color.fromString ("#A0B0C"));
    EXPECT_EQ (color, Color (255, 0, 255));
    // Names are cut to 255 bytes before the helper sees them: a valid name followed by a long tail is still
    // refused, never read past.
    EXPECT_FALSE (color.fromString (String ("red").append (String ("x", 300))));
}
