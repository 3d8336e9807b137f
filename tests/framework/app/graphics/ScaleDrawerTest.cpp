/*
 * Tests `ScaleDrawer`, which draws the tick lines and labels of a parameter's curve into a
 * rectangle, by comparing the calls a recording port receives. Each scenario names a curve
 * factory, a rectangle, flags and a factor. The main test runs every scenario through `drawTicks`
 * and `drawLabels` and compares the result with the lines that scale_reference.py prints under
 * that scenario's name. `TableCurve` supplies fixed tick tables per level. The other tests pin
 * single cases: end ticks, a crowded meter, empty input, and colours and font from opacity and
 * style.
 */
#include "app/graphics/ScaleDrawer.h"

#include "app/params/FloatParam.h"
#include "app/params/ParamCurve.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "support/OutsideTool.h"
#include "support/Text.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IVisualStyle.h"
#include "tyx/gui/ViewClasses.h"
#include "support/TreeFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Tyx {
namespace {

/// A curve of fixed tick tables per level and a fixed count at any other level (its positions 0, then 1), as
/// the meter curve answers.
class TableCurve : public StraightCurve
{
public:
    // `levels` maps a level to its tick positions; `otherCount` is the tick count for any level
    // not in the map.
    TableCurve (std::map<int32, std::vector<float>> levels, int32 otherCount)
    : levels (std::move (levels)), otherCount (otherCount)
    {}

    int32 countTicks (int32 level) override
    {
        auto found = levels.find (level);
        return found != levels.end () ? static_cast<int32> (found->second.size ()) : otherCount;
    }
    float getTickPosition (int32 level, int32 index) override
    {
        auto found = levels.find (level);
        if (found == levels.end ())
            return index == 0 ? 0.f : 1.f;
        // An index outside the table gives position 0.
        return index >= 0 && index < static_cast<int32> (found->second.size ()) ? found->second[index] : 0.f;
    }

private:
    std::map<int32, std::vector<float>> levels;
    int32 otherCount;
};

// The scenarios of scale_reference.py, which computes what each one draws.

AutoPtr<IParamCurve> straight ()
{
    return makeAuto<StraightCurve> ();
}

std::vector<float> meterPositions (std::vector<int> decibels)
{
    std::vector<float> positions;
    for (int value : decibels)
        positions.push_back (static_cast<float> ((value + 60.0) / 84.0));
    return positions;
}

/// 85, 14 and 8 ticks at levels 1 to 3 on a -60..+24 dB scale, 2 at any other level.
AutoPtr<IParamCurve> meter ()
{
    // 85 values, from -60 to +24 inclusive.
    std::vector<int> everyDecibel;
    for (int value = -60; value <= 24; value++)
        everyDecibel.push_back (value);
    return makeAuto<TableCurve> (
        std::map<int32, std::vector<float>> {
            {1, meterPositions (everyDecibel)},
            {2, meterPositions ({-60, -48, -36, -24, -12, -9, -6, -3, 0, 3, 6, 9, 12, 24})},
            {3, meterPositions ({-60, -48, -36, -24, -12, 0, 12, 24})}},
        2);
}

AutoPtr<IParamCurve> halves ()
{
    std::vector<float> twentieths;
    for (int i = 0; i <= 20; i++)
        twentieths.push_back (static_cast<float> (i * 0.05));
    return makeAuto<TableCurve> (
        std::map<int32, std::vector<float>> {{1, twentieths}, {2, {0.f, 0.5f, 1.f}}, {3, {0.f, 1.f}}}, 2);
}

AutoPtr<IParamCurve> quarters ()
{
    return makeAuto<TableCurve> (
        std::map<int32, std::vector<float>> {{1, {0.f, 0.25f, 0.5f, 0.75f, 1.f}}, {2, {0.f, 1.f}}, {3, {0.f, 1.f}}}, 2);
}

// `curve` is a factory, so each run gets a new curve object. `factor` is copied into the drawer as
// is.
struct Scenario
{
    const char* name;
    AutoPtr<IParamCurve> (*curve) ();
    Rect rect;
    int32 flags;
    float factor;
};

// The names must match the first word of the reference lines. A name the script doesn't print is
// expected to draw nothing.
const Scenario kScenarios[] = {
    {"straight-horizontal", straight, Rect (10, 5, 210, 25), 0, 1.f},
    {"straight-vertical-reversed", straight, Rect (0, 10, 20, 110), ScaleDrawer::kVertical, -1.f},
    {"meter-vertical", meter, Rect (10, 20, 30, 60), ScaleDrawer::kVertical, 1.f},
    {"meter-horizontal", meter, Rect (0, 0, 40, 16), 0, 1.f},
    {"labels-vertical", halves, Rect (0, 0, 40, 100), ScaleDrawer::kVertical, 1.f},
    {"labels-vertical-stretched", halves, Rect (0, 0, 40, 100), ScaleDrawer::kVertical, 2.f},
    {"labels-vertical-reversed", halves, Rect (0, 0, 40, 100), ScaleDrawer::kVertical, -1.f},
    {"labels-horizontal", halves, Rect (0, 0, 100, 20), 0, 1.f},
    {"labels-horizontal-reversed", halves, Rect (0, 0, 100, 20), 0, -1.f},
    {"emphasis", quarters, Rect (0, 0, 200, 10), 0, 1.f},
};

class ScaleDrawerTest : public Testing::GuiModuleTest
{
protected:
    // `graphics` and `recorder` are the same port seen through two interfaces.
    AutoPtr<IGraphics> graphics;
    AutoPtr<IGraphicsRecorder> recorder;
    // A fresh parameter over 0..1 for each test. `drawerFor` replaces its curve.
    AutoPtr<FloatParam> parameter = makeAuto<FloatParam> (0.0, 1.0, CString ("level"));

    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        graphics = newPort ();
        ASSERT_TRUE (graphics);
        // Queried from the same port, so `takeCalls` reads back what drawing on `graphics`
        // recorded.
        recorder.share (UnknownPtr<IGraphicsRecorder> (graphics.get ()).get ());
    }

    // The font is fixed to face "Face" at size 10 so that label calls can match the reference
    // output.
    ScaleDrawer drawerFor (const Scenario& scenario)
    {
        parameter->setCurve (scenario.curve ());
        ScaleDrawer drawer (scenario.rect, parameter);
        drawer.factor = scenario.factor;
        FontDescription font;
        font.face = String ("Face");
        font.size = 10.f;
        drawer.font = Font (font);
        return drawer;
    }

    // The recorder is cleared after reading, so each scenario is compared only with its own calls.
    std::vector<std::string> takeCalls ()
    {
        std::vector<std::string> calls;
        for (int32 i = 0; i < recorder->countCalls (); i++)
        {
            String call;
            recorder->getCall (i, call);
            calls.push_back (Testing::utf8 (call));
        }
        recorder->clearCalls ();
        return calls;
    }
};

/// scale_reference.py's lines by scenario; empty when python3 could not run it.
std::map<std::string, std::vector<std::string>> referenceDrawing ()
{
    // A failed run returns an empty map, which the test reports as a failure instead of comparing.
    std::string output;
    std::map<std::string, std::vector<std::string>> calls;
    const std::string script = Tyx::Testing::sourceFolder () + "/tests/framework/app/graphics/scale_reference.py";
    if (Testing::runCommand ("python3 '" + script + "'", output) != 0)
        return calls;
    std::istringstream lines (output);
    for (std::string line; std::getline (lines, line);)
    {
        // Each line reads "scenario call…". A line without a space is dropped.
        const size_t space = line.find (' ');
        if (space != std::string::npos)
            calls[line.substr (0, space)].push_back (line.substr (space + 1));
    }
    return calls;
}

TEST_F (ScaleDrawerTest, DrawsWhatTheReferenceComputesForEveryScenario)
{
    const auto expected = referenceDrawing ();
    ASSERT_FALSE (expected.empty ()) << "python3 scale_reference.py did not run";
    for (const auto& scenario : kScenarios)
    {
        SCOPED_TRACE (scenario.name);
        ScaleDrawer drawer = drawerFor (scenario);
        drawer.drawTicks (*graphics, scenario.rect, scenario.flags);
        drawer.drawLabels (*graphics, scenario.rect, scenario.flags);
        auto found = expected.find (scenario.name);
        // A scenario missing from the reference must record no calls at all.
        EXPECT_EQ (takeCalls (), found != expected.end () ? found->second : std::vector<std::string> ());
    }
}

TEST_F (ScaleDrawerTest, AStraightCurveOn200PixelsDrawsTwoLinesAtTheEnds)
{
    // The straight curve has ticks at 0 and 1. On the rectangle 10..210 these land at x 10 and x
    // 209, the last pixel inside, each spanning y 5 to 25.
    ScaleDrawer drawer = drawerFor (kScenarios[0]);
    drawer.drawTicks (*graphics, drawer.rect, 0);
    const std::vector<std::string> expected = {
        "drawLine 10 5 10 25 pen 0 #FFFFFF 1.00",
        "drawLine 209 5 209 25 pen 0 #FFFFFF 1.00",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ScaleDrawerTest, ACrowdedMeterScaleDrawsTheEightTicksOfLevelThreeOnly)
{
    // The rectangle is 40 pixels high; of the three levels, only level 3's eight ticks are drawn.
    ScaleDrawer drawer = drawerFor (kScenarios[2]);
    drawer.drawTicks (*graphics, drawer.rect, ScaleDrawer::kVertical);
    const std::vector<std::string> calls = takeCalls ();
    ASSERT_EQ (calls.size (), 8u);
    // The bottom is y 59, the last row of a rectangle ending at 60.
    EXPECT_EQ (calls.front (), "drawLine 10 59 30 59 pen 0 #FFFFFF 1.00") << "-60 dB at the bottom";
    EXPECT_EQ (calls.back (), "drawLine 10 20 30 20 pen 0 #FFFFFF 1.00") << "+24 dB at the top";
}

TEST_F (ScaleDrawerTest, NothingIsDrawnWithoutACurveOrWithoutTicks)
{
    // The parameter has no curve set yet in this test.
    ScaleDrawer drawer (Rect (0, 0, 100, 20), parameter);
    drawer.drawTicks (*graphics, drawer.rect, 0);
    drawer.drawLabels (*graphics, drawer.rect, 0);
    // A curve with empty tables at levels 1 and 2 and zero ticks at every other level.
    parameter->setCurve (makeAuto<TableCurve> (std::map<int32, std::vector<float>> {{1, {}}, {2, {}}}, 0));
    drawer.drawTicks (*graphics, drawer.rect, 0);
    drawer.drawLabels (*graphics, drawer.rect, ScaleDrawer::kVertical);
    // Without a parameter, nothing is drawn either.
    ScaleDrawer (Rect (0, 0, 100, 20), nullptr).drawTicks (*graphics, drawer.rect, 0);
    EXPECT_TRUE (takeCalls ().empty ());
}

TEST_F (ScaleDrawerTest, OpacityAndStyleSetTheColoursAndTheFont)
{
    struct Case
    {
        float opacity;
        uint8 alpha;
    };
    // 0.5 gives alpha 127 (127.5 truncated), 2 is clamped to 255 and -1 to 0.
    for (const Case& c : {Case {0.5f, 127}, Case {2.f, 255}, Case {-1.f, 0}, Case {1.f, 255}})
    {
        SCOPED_TRACE (c.opacity);
        ScaleDrawer drawer (Rect (), parameter);
        drawer.setOpacity (c.opacity);
        // Both colours default to white, with only their alpha following the opacity.
        EXPECT_EQ (drawer.tickColor, Color (255, 255, 255, c.alpha));
        EXPECT_EQ (drawer.textColor, Color (255, 255, 255, c.alpha));
    }

    /// A style that names a tick colour, a font and an opacity, but no text colour.
    class Style : public Unknown, public IVisualStyle
    {
    public:
        tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
        uint32 retain () override { return Unknown::retain (); }
        uint32 release () override { return Unknown::release (); }
        void getName (String& name) override { name = String ("Scale"); }
        Color getColor (const char* name, const Color& defaultColor) override
        {
            // Only the tick colour is named, so the text colour keeps its default.
            return std::string (name) == "scale.tickcolor" ? Color (128, 128, 128) : defaultColor;
        }
        FontDescription getFont (const char* name, const FontDescription& defaultFont) override
        {
            FontDescription font = defaultFont;
            // Only the size of "textfont" changes; the face stays the default's.
            if (std::string (name) == "textfont")
                font.size = 9.f;
            return font;
        }
        float getMetric (const char* name, float defaultValue) override
        {
            // An opacity of 0.75 gives alpha 191 (191.25 truncated) to both colours.
            return std::string (name) == "opacity" ? 0.75f : defaultValue;
        }
        IImage* getImage (const char*) override { return nullptr; }
    };
    ScaleDrawer drawer (Rect (), parameter);
    Style style;
    drawer.setStyle (style);
    // Grey from the style, with the alpha from the style's opacity.
    EXPECT_EQ (drawer.tickColor, Color (128, 128, 128, 191));
    EXPECT_EQ (drawer.textColor, Color (255, 255, 255, 191));
    EXPECT_EQ (drawer.font.getSize (), 9.f);
    // The style left the face alone, so it is still the default font's.
    EXPECT_EQ (drawer.font.getFace (), Font::getDefaultFont ().getFace ());
}

} // namespace
} // namespace Tyx
