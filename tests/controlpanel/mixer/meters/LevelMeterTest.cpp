/*
 * Tests the level meter component and its display. Component tests create meters by class name or
 * constructor, then check parameter names, tags and ranges, how the clip, mode and activation
 * parameters reset or change state, the mode commands, save and load, and which views can be made
 * by name. Display tests run inside the GUI module with a theme written to a temporary folder. The
 * fixture sets that theme on each display's view and sends the attached event, then checks the
 * layout and reads the graphics calls recorded on the offscreen backdrop.
 */
#include "controlpanel/mixer/meters/LevelMeterComponent.h"
#include "controlpanel/mixer/meters/LevelMeterDisplay.h"

#include "app/controls/Font.h"
#include "app/controls/ViewBox.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/kernel/Kernel.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "core/url/Url.h"
#include "tests/framework/app/controls/GuiTestSupport.h"
#include "tests/support/CheckMarkItem.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempFolder.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IView.h"

#include <filesystem>
#include <string>

namespace Devices {
namespace {

using namespace Tyx;

// Reads the "mode" parameter as an integer. If the value does not convert, the failed EXPECT_TRUE
// is recorded and -1 comes back, a value that no mode case below expects.
int32 modeOf (LevelMeterComponent& meter)
{
    int32 mode = -1;
    EXPECT_TRUE (meter.findParameter ("mode")->getValue ().toInt32 (mode));
    return mode;
}

TEST (LevelMeterComponentTest, MadeByNameItHasOnlyClipAndMode)
{
    Object* made = Kernel::instance ().getClassRegistry ().createObject ("LevelMeterComponent");
    ASSERT_NE (made, nullptr);
    // The registry returns an owned object; adopting it releases the meter at the end of the test,
    // while the raw pointer is only used for the checks.
    AutoPtr<Object> held = adopt (made);
    auto* meter = static_cast<LevelMeterComponent*> (made);
    EXPECT_EQ (meter->getName (), String ("Levels"));
    EXPECT_EQ (meter->getChannelCount (), 0);
    ASSERT_EQ (meter->countParameters (), 2);
    // A meter with no channels has only these two parameters, with fixed tags.
    EXPECT_EQ (meter->findParameter ("clip")->getTag (), 40400);
    EXPECT_EQ (meter->findParameter ("mode")->getTag (), 40500);
    EXPECT_EQ (modeOf (*meter), 0);
    EXPECT_EQ (meter->getScale ().getMode (), MeterScale::kCustom);
    // Creating the component by name must also leave the display type registered.
    EXPECT_NE (Kernel::instance ().getClassRegistry ().findType ("LevelMeterDisplay"), nullptr);
}

TEST (LevelMeterComponentTest, ChannelParametersAndTags)
{
    // Two channels with a maximum level of 10, so each channel adds a level and an rms parameter.
    AutoPtr<LevelMeterComponent> meter = makeAuto<LevelMeterComponent> (String ("Meter"), 2, true, 10.f);
    struct Case
    {
        const char* name;
        int32 tag;
    };
    // Tags are numbered per channel from a base: level N is 40000 + N - 1, and rms N is 40100 + N
    // - 1.
    for (const Case& c : {Case {"level1", 40000}, Case {"level2", 40001}, Case {"rms1", 40100}, Case {"rms2", 40101}})
    {
        SCOPED_TRACE (c.name);
        IParameter* parameter = meter->findParameter (c.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getTag (), c.tag);
        EXPECT_EQ (parameter->getMax ().asDouble (), 10.0);
        EXPECT_NE (parameter->getCurve (), nullptr);
        EXPECT_NE (parameter->getFormatter (), nullptr);
    }
    EXPECT_EQ (meter->findParameter ("levelHold1"), nullptr);   // the constructors leave holds off
    EXPECT_EQ (meter->countParameters (), 6);

    // Any change of "clip" resets the levels and the count.
    meter->findParameter ("level1")->setValue (Variant (0.5), true);
    meter->findParameter ("rms2")->setValue (Variant (0.25), true);
    // Setting clip to 3 still reads back 0: the reset also clears the clip count itself.
    meter->findParameter ("clip")->setValue (Variant (int64 (3)), true);
    EXPECT_EQ (meter->findParameter ("level1")->getValue ().asDouble (), 0.0);
    EXPECT_EQ (meter->findParameter ("rms2")->getValue ().asDouble (), 0.0);
    EXPECT_EQ (meter->findParameter ("clip")->getValue ().asDouble (), 0.0);

    Variant stereo;
    // The "stereo" property reads as 0 here even though the meter has two channels.
    EXPECT_TRUE (meter->getProperty (stereo, MemberID {"stereo"}));
    EXPECT_EQ (stereo.asDouble (), 0.0);

    meter->findParameter ("level1")->setValue (Variant (0.5), true);
    // A "meterActivate" message with 0 deactivates the meter and also zeroes the level just set.
    Message activate ("meterActivate", Variant (int64 (0)));
    meter->notify (nullptr, activate);
    EXPECT_FALSE (meter->isActive ());
    EXPECT_EQ (meter->findParameter ("level1")->getValue ().asDouble (), 0.0);
}

TEST (LevelMeterComponentTest, CommandsAreCheckedByModeAndSetIt)
{
    AutoPtr<LevelMeterComponent> meter = makeAuto<LevelMeterComponent> ();
    EXPECT_TRUE (meter->checkCommandCategory ("LevelMeter"));
    // Indexed by mode value, so names[i] is the command that selects mode i.
    const char* names[] = {"Peak/RMS", "K20", "K14", "K12"};
    for (int32 mode = 0; mode < 4; mode++)
    {
        SCOPED_TRACE (mode);
        meter->findParameter ("mode")->setValue (Variant (int64 (mode)), true);
        for (int32 i = 0; i < 4; i++)
        {
            Tyx::Testing::CheckMarkItem item;
            CommandMsg ask;
            ask.category = "LevelMeter";
            ask.name = names[i];
            // With kCheckOnly the command only marks the invoking item. It leaves the mode
            // unchanged, since later names in the same pass are still checked against the mode set
            // above.
            ask.invoker = static_cast<IMenuItem*> (&item);
            ask.flags = CommandMsg::kCheckOnly;
            EXPECT_TRUE (meter->interpretCommand (ask));
            EXPECT_EQ (item.isChecked (), i == mode) << names[i];
        }
    }
    CommandMsg run;
    run.category = "LevelMeter";
    run.name = "K14";
    // Without kCheckOnly the command sets the mode parameter to the name's index and passes it to
    // the scale.
    EXPECT_TRUE (meter->interpretCommand (run));
    EXPECT_EQ (modeOf (*meter), 2);
    EXPECT_EQ (meter->getScale ().getMode (), 2);
    run.name = "K10";
    // A name outside the four is not handled.
    EXPECT_FALSE (meter->interpretCommand (run));
}

TEST (LevelMeterComponentTest, ModeChangedOnlyOnARealChangeAndModePersists)
{
    AutoPtr<LevelMeterComponent> meter = makeAuto<LevelMeterComponent> ();
    AutoPtr<Tyx::Testing::MessageRecorder> recorder = makeAuto<Tyx::Testing::MessageRecorder> ();
    ASSERT_TRUE (addObserverTo (meter->asUnknown (), recorder));
    IParameter* mode = meter->findParameter ("mode");
    mode->setValue (Variant (int64 (1)), true);
    // Setting the same value again sends no "modeChanged", so three calls give two messages.
    mode->setValue (Variant (int64 (1)), true);
    mode->setValue (Variant (int64 (3)), true);
    EXPECT_EQ (recorder->count ("modeChanged"), 2);

    Attributes saved;
    // Saving writes the mode as the "mode" attribute.
    EXPECT_TRUE (meter->save (Storage (saved)));
    Variant value;
    ASSERT_TRUE (saved.getAttribute (value, "mode"));
    EXPECT_EQ (value.asDouble (), 3.0);

    AutoPtr<LevelMeterComponent> other = makeAuto<LevelMeterComponent> ();
    // Loading into a fresh meter restores both the parameter and the scale mode.
    EXPECT_TRUE (other->load (Storage (saved)));
    EXPECT_EQ (modeOf (*other), 3);
    EXPECT_EQ (other->getScale ().getMode (), 3);
    // The recorder is detached before either object is released.
    removeObserverFrom (meter->asUnknown (), recorder);
}

/// The GUI module and a theme with the display's style values.
class LevelMeterDisplayTest : public Tyx::Testing::GuiModuleTest
{
protected:
    // Views are released before the theme is unloaded, so none still holds it. Only then does the
    // GUI module shut down.
    void TearDown () override
    {
        views.clear ();
        if (theme)
            GetThemeManager ()->unloadTheme (theme);
        theme.release ();
        Tyx::Testing::GuiModuleTest::TearDown ();
    }

    // Writes a theme folder with a 40 by 100 "backimage" and the two metrics the display reads,
    // then loads it and keeps it in theme for later attach calls.
    void loadTheme (int32 scaleSize, int32 tickSize)
    {
        std::filesystem::create_directory (folder.path ("Levels.tyxtheme"));
        folder.write ("Levels.tyxtheme/theme.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Levels\"><Images>"
                      "<Image name=\"backimage\" width=\"40\" height=\"100\"/></Images><Metrics>"
                      "<Metric name=\"scalesize\" value=\"" + std::to_string (scaleSize) + "\"/>"
                      "<Metric name=\"ticksize\" value=\"" + std::to_string (tickSize) + "\"/></Metrics></Theme>\n");
        Url url;
        ASSERT_TRUE (url.fromPOSIXPath (folder.path ("Levels.tyxtheme").c_str (), IUrl::kFolder));
        ITheme* loaded = nullptr;
        ASSERT_EQ (GetThemeManager ()->loadTheme (loaded, url, "OXcontrolpanel", nullptr, nullptr), kResultOk);
        theme = adopt (loaded);
    }

    // The theme is set before the attached event is sent, and the layout checked below depends on
    // its metrics. The view is kept in views, so every display made here lives until TearDown.
    LevelMeterDisplay* attach (LevelMeterComponent* meter, const Rect& size)
    {
        auto* display = new LevelMeterDisplay (meter, size);
        AutoPtr<IView> view = adopt (display->getView ());
        ViewBox (view.get ()).setTheme (theme);
        ViewEvent attached;
        attached.eventType = kViewAttached;
        view->handleEvent (attached);
        views.push_back (view);
        return display;
    }

    // Returns the calls recorded on the backdrop's graphics, or an empty list when the backdrop is
    // not an offscreen image.
    static std::vector<String> backdropCalls (LevelMeterDisplay& display)
    {
        UnknownPtr<IOffscreenImage> image (display.getBackdrop ());
        return image ? Tyx::Testing::callsOf (image->getGraphics ()) : std::vector<String> ();
    }

    Tyx::Testing::TempFolder folder {"tyx-levels"};
    AutoPtr<ITheme> theme;
    std::vector<AutoPtr<IView>> views;
};

TEST_F (LevelMeterDisplayTest, LayoutInBothOrientations)
{
    const Font font;
    const Rect text = Font::measureString (String ("-00"), font);
    const int32 scale = text.getWidth () + text.getHeight () + 2;      // wide enough either way
    loadTheme (scale, 3);
    AutoPtr<LevelMeterComponent> meter = makeAuto<LevelMeterComponent> (String ("Meter"), 2, false, 10.f);
    struct Case
    {
        const char* name;
        Rect size;
        bool vertical;
        int32 textSize;
        int32 across;
    };
    // The across extent is width when vertical and height when horizontal. With a tick size of 3,
    // vertical gives barArea 40 - 3 = 37 and channelSize (37 + 1) / 2 = 19. Horizontal gives 27
    // and 14.
    for (const Case& c : {Case {"vertical", Rect (0, 0, 40 + scale, 100), true, text.getWidth (), 40 + scale},
                          Case {"horizontal", Rect (0, 0, 200, 30 + scale), false, text.getHeight (), 30 + scale}})
    {
        SCOPED_TRACE (c.name);
        // The same meter serves both passes; each pass makes a new display.
        LevelMeterDisplay* display = attach (meter, c.size);
        const LevelMeterDisplay::Layout& layout = display->getLayout ();
        EXPECT_EQ (layout.vertical, c.vertical);
        EXPECT_EQ (layout.textSize, c.textSize);
        EXPECT_TRUE (layout.scaleShown);
        EXPECT_EQ (layout.barArea, c.across - scale - 3);
        EXPECT_EQ (layout.channelSize, (c.across - scale - 3 + 1) / 2);
        EXPECT_EQ (display->getController (), static_cast<IController*> (meter.get ()));
        ASSERT_NE (display->getBackdrop (), nullptr);
        // The backdrop is as wide as the view.
        EXPECT_EQ (display->getBackdrop ()->getWidth (), c.size.getWidth ());
    }
    // A scale narrower than its text is not drawn: the bars take the whole extent.
    loadTheme (1, 3);
    // With a scale size of 1 the scale is hidden but the tick size is still taken: barArea is 41 -
    // 3 = 38, and channelSize is (38 + 1) / 2 = 19.
    LevelMeterDisplay* narrow = attach (meter, Rect (0, 0, 41, 100));
    EXPECT_FALSE (narrow->getLayout ().scaleShown);
    EXPECT_EQ (narrow->getLayout ().barArea, 38);
    EXPECT_EQ (narrow->getLayout ().channelSize, 19);
}

TEST_F (LevelMeterDisplayTest, BackdropFollowsTheMode)
{
    // Zero metrics, so the bars are laid out without a scale or ticks.
    loadTheme (0, 0);
    AutoPtr<LevelMeterComponent> meter = makeAuto<LevelMeterComponent> (String ("Meter"), 2, false, 10.f);
    LevelMeterDisplay* display = attach (meter, Rect (0, 0, 40, 100));
    std::vector<String> calls = backdropCalls (*display);
    ASSERT_FALSE (calls.empty ());
    // In mode 0 the backdrop starts by drawing the theme image at the origin.
    EXPECT_EQ (calls.front (), String ("drawImage backimage 0 0 0 1.00"));
    const int32 before = display->getView ()->countInvalidations ();
    meter->findParameter ("mode")->setValue (Variant (int64 (1)), true);     // K-20: the colour, not the image
    calls = backdropCalls (*display);
    ASSERT_FALSE (calls.empty ());
    EXPECT_EQ (calls.front (), String ("fillRect 0 0 40 100 brush 0 #000000"));
    // A mode change rebuilds the backdrop and invalidates the view.
    EXPECT_GT (display->getView ()->countInvalidations (), before);

    // Draw copies the backdrop first.
    AutoPtr<IGraphics> port = newPort ();
    ViewEvent draw;
    draw.eventType = kViewDraw;
    draw.graphics = port;
    display->getView ()->handleEvent (draw);
    const std::vector<String> drawn = Tyx::Testing::callsOf (port);
    ASSERT_FALSE (drawn.empty ());
    // A draw event first copies the offscreen backdrop into the port.
    EXPECT_EQ (drawn.front (), String ("drawImage offscreen 0 0 0 1.00"));
}

TEST_F (LevelMeterDisplayTest, ViewsByName)
{
    loadTheme (0, 0);
    AutoPtr<LevelMeterComponent> meter = makeAuto<LevelMeterComponent> (String ("Meter"), 1, false, 10.f);
    // Both names give a display view.
    for (const char* name : {"meterDisplay", "fsmeter"})
    {
        AutoPtr<IView> view = adopt (meter->createView (name, Variant (), Rect (0, 0, 10, 50)));
        EXPECT_TRUE (view) << name;
    }
    // Any other name gives no view.
    EXPECT_EQ (meter->createView ("other", Variant (), Rect ()), nullptr);
}

} // namespace
} // namespace Devices
