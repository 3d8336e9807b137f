#pragma once

// What the item model tests share: the GUI module started (its list view, column list, pop-up selector and
// recording port are made by class), a theme whose metrics the test chooses and whose painters write into the
// port's record, and the recorded drawing calls as plain texts.

#include "app/controls/CreateInstance.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "support/Text.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IImageFrames.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemePainter.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ItemDrawInfo.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// A theme of chosen metrics whose painters record "checkBox l t r b state visual" and "buttonFrame l t r b
/// visual" into the port's record (as a drawText call, so the record keeps the order); images go to the port.
class FakeTheme : public Unknown, public ITheme, public IThemePainter
{
public:
    std::map<int32, int32> metrics; ///< by number; 0 for others

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ITheme> (this, iid, object) || answerInterface<IThemePainter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    IImage* getImage (const char*) override { return nullptr; }
    void drawImage (IGraphics& graphics, IImage* image, const Point& position, float opacity) override
    {
        const ImageMode mode {0, opacity};
        graphics.drawImage (image, &position, &mode);
    }
    int32 getMetric (int32 metric) override { return metrics.count (metric) ? metrics[metric] : 0; }
    Color getColor (int32) override { return Color (); }
    IVisualStyle* getVisualStyle (const char*) override { return nullptr; }
    IView* createView (const char*, IUnknown*, int32) override { return nullptr; }
    int32 getMetricByName (const char*, int32 defaultValue) override { return defaultValue; }
    Color getColorByName (const char*, const Color& defaultColor) override { return defaultColor; }
    FontDescription getFont (const char*, const FontDescription& defaultFont) override { return defaultFont; }
    ICursor* getCursor (const char*) override { return nullptr; }
    int32 countReports () override { return 0; }
    bool getReport (int32, String&) override { return false; }

    void drawCheckBox (IGraphics& graphics, const Rect& rect, int32 state, int32 visualState) override
    {
        note (graphics, "checkBox", rect, {state, visualState});
    }
    void drawButtonFrame (IGraphics& graphics, const Rect& rect, int32 visualState) override
    {
        note (graphics, "buttonFrame", rect, {visualState});
    }

private:
    static void note (IGraphics& graphics, const char* what, const Rect& rect, std::vector<int32> numbers)
    {
        String text (what);
        for (int32 n : {rect.left, rect.top, rect.right, rect.bottom})
            text.append (" ").appendIntValue (n);
        for (int32 n : numbers)
            text.append (" ").appendIntValue (n);
        FontDescription font;
        font.face = String ("painter");
        graphics.drawText (rect, text, font, SolidBrush (), 0);
    }
};

/// A filmstrip of the frames "normal", "pressed" and "mouseover" whose name tells the chosen frame: "strip@1".
class FakeFilmstrip : public TestImage, public IImageFrames
{
public:
    FakeFilmstrip () : TestImage ("strip", 20, 10) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IImageFrames> (this, iid, object))
            return kResultOk;
        return TestImage::queryInterface (iid, object);
    }
    uint32 retain () override { return TestImage::retain (); }
    uint32 release () override { return TestImage::release (); }

    void getName (String& text) override { text = String ("strip@").appendIntValue (current); }
    int32 getFrameIndex (const char* name) override
    {
        const std::string state (name ? name : "");
        return state == "normal" ? 0 : state == "pressed" ? 1 : state == "mouseover" ? 2 : -1;
    }
    void setCurrentFrame (int32 index) override { current = index; }
    int32 getCurrentFrame () override { return current; }

private:
    int32 current = -1;
};

/// The GUI module started for the test (and ended after it), a recording port and a list view that shows a fake
/// theme.
class GuiFixture : public GuiModuleTest
{
protected:
    AutoPtr<FakeTheme> theme = makeAuto<FakeTheme> ();
    AutoPtr<IGraphics> graphics;
    AutoPtr<IView> view;

    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        graphics = newPort ();
        ASSERT_TRUE (graphics);
        view = makeGuiObject<IView> (kListViewClass);
        ASSERT_TRUE (view);
        view->setSize (Rect (0, 0, 300, 200), 0);
        view->setAttribute (kAttrTheme, Variant (static_cast<ITheme*> (theme.get ())));
    }

    /// The calls recorded since the last clear, and a clear.
    std::vector<std::string> takeCalls ()
    {
        std::vector<std::string> calls;
        for (const String& call : callsOf (graphics))
            calls.push_back (utf8 (call));
        UnknownPtr<IGraphicsRecorder> (graphics.get ())->clearCalls ();
        return calls;
    }

    ItemDrawInfo cell (const Rect& rect)
    {
        ItemDrawInfo info;
        info.view = view;
        info.graphics = graphics;
        info.rect = rect;
        info.style.font.face = String ("Face");
        info.style.font.size = 10.f;
        info.style.textBrush = SolidBrush {0, Color (255, 0, 0)};
        return info;
    }
};

} // namespace Tyx::Testing
