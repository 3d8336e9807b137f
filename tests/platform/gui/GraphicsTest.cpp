/*
 * Tests the graphics services. A recording port writes down each drawing call it gets with its
 * arguments, and the graphics helper reads and writes colour names and measures and shortens text.
 * Text metrics follow a fixed rule: each character is 0.6 times the font size wide and a line is
 * 1.25 times the size high, both rounded. The text cases below trace that rule with numbers.
 */
#include "platform/gui/GuiTestSupport.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// Converts a String to UTF-8 for comparison with the expected text.
std::string drawnText (const String& value)
{
    return MutableCString (value, Encoding::kUTF8).str ();
}

using Graphics = GuiTest;

} // namespace

TEST_F (Graphics, ThePortRecordsEveryCallWithItsArguments)
{
    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createInstance (kRecordingGraphicsClass, IGraphics::iid, &object), kResultOk);
    AutoPtr<IGraphics> port = adopt (static_cast<IGraphics*> (object));
    // The recorder is a second interface of the same port, found by querying it.
    UnknownPtr<IGraphicsRecorder> recorder (port.get ());
    ASSERT_TRUE (recorder);

    const Pen pen {0, Color (255, 0, 0), 1.5f};
    const SolidBrush brush {0, Color (0, 0, 255, 128)};
    const Point line[] = {{0, 0}, {10, 5}, {20, 0}};
    FontDescription font;
    font.face = "Verdana";
    font.size = 10.0f;
    const ImageMode mode {1, 0.25f};

    port->setMode (kAntiAlias);
    EXPECT_EQ (port->getMode (), kAntiAlias);
    port->fillRect (Rect (1, 2, 3, 4), brush);
    port->frameRect (Rect (0, 0, 8, 8), pen);
    port->drawLine (Point (1, 1), Point (4, 9), pen);
    port->drawLines (line, 3, pen);
    port->drawCurve (line, 2, pen, 0.5f);
    port->drawImage (nullptr, nullptr, &mode);
    port->drawText (Rect (0, 0, 100, 20), "-6 dB", font, brush, kAlignRight);
    EXPECT_EQ (port->getTextWidth ("-6 dB", font), 30);        // 5 units * 10 * 0.6

    // getTextWidth is not recorded, while getMode is. Colours are written as hex with the alpha
    // appended only when it is not 255, widths with two decimals, and kAlignRight as 2.
    const std::vector<std::string> expected = {
        "setMode 1",
        "getMode 1",
        "fillRect 1 2 3 4 brush 0 #0000FF80",
        "frameRect 0 0 8 8 pen 0 #FF0000 1.50",
        "drawLine 1 1 4 9 pen 0 #FF0000 1.50",
        "drawLines 3 0 0 10 5 20 0 pen 0 #FF0000 1.50",
        "drawCurve 2 0 0 10 5 pen 0 #FF0000 1.50 0.50",
        "drawImage (none) 0 0 1 0.25",
        "drawText 0 0 100 20 brush 0 #0000FF80 2 Verdana 10.00 \"-6 dB\"",
    };
    ASSERT_EQ (recorder->countCalls (), static_cast<int32> (expected.size ()));
    for (int32 i = 0; i < recorder->countCalls (); i++)
    {
        String call;
        ASSERT_TRUE (recorder->getCall (i, call));
        EXPECT_EQ (drawnText (call), expected[static_cast<size_t> (i)]);
    }
    recorder->clearCalls ();
    EXPECT_EQ (recorder->countCalls (), 0);
}

TEST_F (Graphics, ColourNamesAreReadAndWritten)
{
    IGraphicsHelper& helper = *GetGraphicsHelper ();
    struct Case
    {
        const char* name;
        bool known;
        Color color;
        const char* written;    ///< the name written back
    };
    const Case cases[] = {
        {"#1A2b3C", true, Color (0x1A, 0x2B, 0x3C), "#1A2B3C"},
        {"#1A2B3C80", true, Color (0x1A, 0x2B, 0x3C, 0x80), "#1A2B3C80"},
        {"#1a2b3cff", true, Color (0x1A, 0x2B, 0x3C), "#1A2B3C"},
        {"Orange", true, Color (255, 165, 0), "#FFA500"},
        {"grey", true, Color (128, 128, 128), "#808080"},
        {"transparent", true, Color (0, 0, 0, 0), "#00000000"},
        {"#12345", false, Color (), nullptr},
        {"#1234567", false, Color (), nullptr},
        {"#12345G", false, Color (), nullptr},
        {"mauve", false, Color (), nullptr},
        {"", false, Color (), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Preset to 7s so a failed lookup can be shown to leave the colour untouched.
        Color color (7, 7, 7, 7);
        EXPECT_EQ (helper.colorFromName (c.name, color), c.known);
        if (!c.known)
        {
            EXPECT_EQ (color, Color (7, 7, 7, 7));
            continue;
        }
        EXPECT_EQ (color, c.color);
        uchar buffer[256] = {};
        // Writes the name into the buffer, which the next line reads back. An alpha of FF is
        // dropped from the name, as the third case shows.
        helper.colorToName (color, buffer, 256);
        EXPECT_EQ (drawnText (String (buffer)), c.written);
    }
    Color unchanged;
    // A null name is refused like an unknown one.
    EXPECT_FALSE (helper.colorFromName (nullptr, unchanged));
}

TEST_F (Graphics, TextIsMeasuredByTheDocumentedMetric)
{
    IGraphicsHelper& helper = *GetGraphicsHelper ();
    FontDescription font;
    helper.getDefaultFont (font);
    EXPECT_EQ (drawnText (font.face), "Lucida Grande");
    EXPECT_EQ (font.size, 11.0f);

    Rect extent;
    helper.getTextExtent (extent, "Level", font);
    EXPECT_EQ (extent, Rect (0, 0, 33, 14));        // 5 * 11 * 0.6 = 33; 11 * 1.25 = 13.75
    helper.getTextExtent (extent, "", font);
    // Empty text is zero wide but keeps the full line height of 14.
    EXPECT_EQ (extent, Rect (0, 0, 0, 14));
    EXPECT_EQ (helper.getLineHeight (font), 14);

    struct Case
    {
        const char* text;
        int32 width;
        const char* shortened;
    };
    // At size 11 each character is 6.6 wide. "Re..." takes 33, while "Rev..." would take 39.6,
    // which rounds to 40 and is too wide for 39. At width 10, ".." would be 13.2, so only "."
    // (6.6) fits.
    const Case cases[] = {
        {"Reverb", 40, "Reverb"},           // 39.6 rounds to 40: fits
        {"Reverb", 39, "Re..."},            // "Rev..." would be 39.6
        {"Reverb", 20, "..."},
        {"Reverb", 10, "."},
        {"Reverb", 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        String value (c.text);
        helper.shortenText (value, c.width, font);
        EXPECT_EQ (drawnText (value), c.shortened);
    }
}
