#include "tests/controlpanel/mixer/DisplayTestSupport.h"

#include "controlpanel/mixer/displays/CompDisplay.h"
#include "controlpanel/mixer/displays/GateDisplay.h"

#include "core/kernel/Kernel.h"
#include "core/url/Url.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace Veltaron {
namespace {

using namespace Tyx;
using Testing::callsStarting;
using Testing::mouseAt;
using Testing::ParamHolder;

class DynDisplayTest : public Tyx::Testing::GuiModuleTest
{
protected:
    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        holder = makeAuto<ParamHolder> ();
        holder->addFloat ("gthresh", 41, 0.5);
        holder->addToggle ("gOn", 77, true);
        holder->addFloat ("grange", 42, 0.5);
        holder->addFloat ("cthresh", 34, 0.6);
        holder->addFloat ("cratio", 35, 0.5);
        holder->addToggle ("cOn", 73, true);
        holder->addFloat ("csoft", 76, 0.);
        holder->addFloat ("level", 1, 0.25);
        holder->addFloat ("linkedgthresh", 3041, 0.5);
        holder->addFloat ("linkedcattack", 3036, 0.5);
    }
    void TearDown () override
    {
        view.release ();
        holder.release ();
        GuiModuleTest::TearDown ();
    }

    template <class Display>
    Display* make (int32 w, int32 h)
    {
        auto* display = new Display (holder->controller (), 0, Rect (0, 0, w, h));
        view = adopt (display->getView ());
        Testing::attach (view);
        return display;
    }

    std::vector<std::string> drawn ()
    {
        AutoPtr<IGraphics> port = newPort ();
        return Testing::drawnBy (view, port);
    }

    AutoPtr<ParamHolder> holder;
    AutoPtr<IView> view;
};

/// The path the model gives for a compressor or gate curve, as the recorded line list.
std::string modelPath (bool gate, int32 w, int32 h, double t, double r, bool soft)
{
    std::vector<std::pair<int, int>> p;
    if (gate)
    {
        const int x = int (w * t), y = h - int (h * t);
        p = {{x, h}, {x, y}, {w, 0}, {w, h}};
    }
    else
    {
        const double xt = w * t, yt = h - h * t, ye = r * yt;
        p = {{0, h}, {int (xt), int (yt)}};
        if (soft)
        {
            const double k1x = 0.85 * xt, k1y = h - 0.85 * t * h;
            const double k2x = xt + 0.15 * (w - xt), k2y = yt - 0.15 * (yt - ye);
            p = {{0, h},
                 {int (k1x), int (k1y)},
                 {int ((((k2x - k1x) / 2 + k1x) + xt) / 2), int ((((k1y - k2y) / 2 + k2y) + yt) / 2)},
                 {int (k2x), int (k2y)}};
        }
        p.push_back ({w, int (ye)});
        p.push_back ({w, h});
    }
    std::string text = "drawPath " + std::to_string (p.size () - 1);
    for (size_t i = 0; i + 1 < p.size (); i++)
        text += " " + std::to_string (p[i].first) + " " + std::to_string (p[i].second) + " " +
                std::to_string (p[i + 1].first) + " " + std::to_string (p[i + 1].second);
    return text + " closed";
}

TEST_F (DynDisplayTest, CurvesFollowTheModel)
{
    struct Case
    {
        const char* name;
        bool gate;
        int32 w, h;
        double threshold, ratio, soft;
    };
    const Case cases[] = {
        {"gate, small", true, 60, 40, 0.5, 0., 0.},
        {"gate, big", true, 200, 150, 0.3, 0., 0.},
        {"compressor, hard knee", false, 200, 150, 0.6, 0.5, 0.},
        {"compressor, soft knee", false, 200, 150, 0.6, 0.5, 1.},
        {"compressor, ratio 0 continues the diagonal", false, 200, 150, 0.4, 0., 0.},
        {"compressor, ratio 1 is flat", false, 200, 150, 0.4, 1., 0.},
        {"compressor, soft knee, small", false, 70, 50, 0.7, 0.25, 1.},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        holder->set ("gthresh", c.threshold);
        holder->set ("cthresh", c.threshold);
        holder->set ("cratio", c.ratio);
        holder->set ("csoft", c.soft);
        if (c.gate)
            make<GateDisplay> (c.w, c.h);
        else
            make<CompDisplay> (c.w, c.h);
        const std::vector<std::string> calls = drawn ();
        const std::vector<std::string> paths = callsStarting (calls, "drawPath");
        ASSERT_EQ (paths.size (), 1u);
        // The parameters keep their values in single precision: the model reads them back as the display does.
        const double t = holder->value (c.gate ? "gthresh" : "cthresh");
        EXPECT_EQ (paths[0].rfind (modelPath (c.gate, c.w, c.h, t, holder->value ("cratio"), c.soft != 0.), 0), 0u)
            << paths[0] << "\n" << modelPath (c.gate, c.w, c.h, t, holder->value ("cratio"), c.soft != 0.);
        EXPECT_EQ (callsStarting (calls, "fillPath").size (), 1u);
        // The diagonal from the bottom left.
        char diagonal[64];
        std::snprintf (diagonal, sizeof (diagonal), "drawLine 1 %d %d 1", int (c.h - 1), int (c.w - 1));
        EXPECT_EQ (callsStarting (calls, diagonal).size (), 1u);
        view.release ();
    }
}

TEST_F (DynDisplayTest, PointsAndGridOnlyAbove80Pixels)
{
    make<CompDisplay> (80, 60);
    std::vector<std::string> calls = drawn ();
    EXPECT_TRUE (callsStarting (calls, "drawEllipse").empty ());
    EXPECT_EQ (callsStarting (calls, "drawLine").size (), 1u);       // the diagonal only
    view.release ();

    CompDisplay* display = make<CompDisplay> (81, 60);
    calls = drawn ();
    EXPECT_EQ (callsStarting (calls, "drawEllipse").size (), 2u);
    EXPECT_EQ (callsStarting (calls, "fillEllipse").size (), 2u);
    EXPECT_GT (callsStarting (calls, "drawLine").size (), 1u);
    const Rect threshold = display->getPointRect (0);
    const double t = holder->value ("cthresh");
    EXPECT_EQ (threshold, Rect (int32 (t * 81) - 4, int32 (60 - 60 * t) - 4, int32 (t * 81) + 4, int32 (60 - 60 * t) + 4));
    const Rect ratio = display->getPointRect (1);
    EXPECT_EQ (ratio.left, 81 - 2 - 4);
    EXPECT_EQ (ratio.top, int32 (holder->value ("cratio") * (60 - 60 * t)) - 4);
    EXPECT_TRUE (display->getPointRect (2).isEmpty ());
}

TEST_F (DynDisplayTest, GateGridLines)
{
    make<GateDisplay> (200, 150);
    // 84 dB in 12 dB cells: seven columns and rows.
    int32 vertical = 0, horizontal = 0;
    for (const std::string& call : callsStarting (drawn (), "drawLine"))
    {
        const Testing::Line line = Testing::lineOf (call);
        if (line.x1 == line.x2 && line.y1 == 148 && line.y2 == 1)
            vertical++;
        else if (line.y1 == line.y2 && line.x1 == 1 && line.x2 == 198)
            horizontal++;
    }
    EXPECT_EQ (vertical, 6);      // x = 198 - k * 198/7 while above 0
    EXPECT_EQ (horizontal, 8);    // from -148/7 while below 148
}

TEST_F (DynDisplayTest, DiagonalDragRaisesTheGateThreshold)
{
    GateDisplay* display = make<GateDisplay> (200, 100);
    holder->set ("gOn", 0.);
    const Rect point = display->getPointRect (0);
    MouseEvent press = mouseAt (point.left + 4, point.top + 4);
    EXPECT_TRUE (display->onMouseDown (press));
    EXPECT_EQ (display->getSelectedPoint (), 0);
    EXPECT_EQ (holder->value ("gOn"), 1.);
    EXPECT_EQ (display->getCursor (), DynDisplay::kCursorDrag);
    MouseEvent move = mouseAt (point.left + 5, point.top + 3, kMouseMove);
    display->onMouseMove (move);
    EXPECT_NEAR (holder->value ("gthresh"), 0.5 + 2. / 255., 1e-9);
    display->endDrag ();
    EXPECT_EQ (display->getSelectedPoint (), -1);
    EXPECT_EQ (display->getCursor (), 0);
}

TEST_F (DynDisplayTest, TheMouseHandlerMovesThePointAndItsReleaseEndsTheDrag)
{
    GateDisplay* display = make<GateDisplay> (200, 100);
    const Rect point = display->getPointRect (0);
    AutoPtr<IMouseHandler> handler = Testing::pressWithHandler (*display, mouseAt (point.left + 4, point.top + 4));
    ASSERT_TRUE (handler);
    ASSERT_EQ (display->getSelectedPoint (), 0);
    EXPECT_TRUE (handler->track (mouseAt (point.left + 5, point.top + 3, kMouseMove), 0));
    EXPECT_NEAR (holder->value ("gthresh"), 0.5 + 2. / 255., 1e-9);
    handler->end (mouseAt (point.left + 5, point.top + 3, kMouseUp), false);
    EXPECT_EQ (display->getSelectedPoint (), -1);
    EXPECT_EQ (display->getCursor (), 0);
    EXPECT_NEAR (holder->value ("gthresh"), 0.5 + 2. / 255., 1e-9);     // the release moves nothing
}

TEST_F (DynDisplayTest, DraggingTheRatioPointDownRaisesTheRatio)
{
    CompDisplay* display = make<CompDisplay> (200, 100);
    const Rect point = display->getPointRect (1);
    MouseEvent press = mouseAt (point.left + 4, point.top + 4);
    display->onMouseDown (press);
    ASSERT_EQ (display->getSelectedPoint (), 1);
    MouseEvent move = mouseAt (point.left + 10, point.top + 7, kMouseMove);
    display->onMouseMove (move);
    EXPECT_NEAR (holder->value ("cratio"), 0.5 + 3. / 255., 1e-9);
    EXPECT_FLOAT_EQ (float (holder->value ("cthresh")), 0.6f);
}

TEST_F (DynDisplayTest, GateOffShowsDimImageNoFillAndHollowPoints)
{
    holder->set ("gOn", 0.);
    make<GateDisplay> (200, 100);
    const std::vector<std::string> calls = drawn ();
    EXPECT_TRUE (callsStarting (calls, "fillPath").empty ());
    EXPECT_TRUE (callsStarting (calls, "fillEllipse").empty ());
    EXPECT_EQ (callsStarting (calls, "drawEllipse").size (), 1u);
}

TEST_F (DynDisplayTest, PresetsApplyTheirOwnSection)
{
    Tyx::Testing::TempFolder folder {"tyx-dyndisplay"};
    std::filesystem::create_directory (folder.path ("Kesh"));
    const std::string path = folder.write (
        "Kesh/preset.xml",
        "<?xml version=\"1.0\"?><document><PGROUP><PARAM name=\"gthresh\" value=\"0.1\"/>"
        "<PARAM name=\"linkedgthresh\" value=\"0.2\"/><PARAM name=\"cthresh\" value=\"0.3\"/>"
        "<PARAM name=\"linkedcattack\" value=\"0.4\"/><PARAM name=\"level\" value=\"0.9\"/></PGROUP></document>");
    Url url;
    ASSERT_TRUE (url.fromPOSIXPath (path.c_str (), IUrl::kFile));

    GateDisplay* gate = make<GateDisplay> (200, 100);
    EXPECT_TRUE (gate->loadPresetFile (url));
    EXPECT_NEAR (holder->value ("gthresh"), 0.1, 1e-6);
    EXPECT_NEAR (holder->value ("linkedgthresh"), 0.2, 1e-6);
    EXPECT_FLOAT_EQ (float (holder->value ("cthresh")), 0.6f);
    EXPECT_FLOAT_EQ (float (holder->value ("level")), 0.25f);
    view.release ();

    CompDisplay* comp = make<CompDisplay> (200, 100);
    EXPECT_TRUE (comp->loadPresetFile (url));
    EXPECT_NEAR (holder->value ("cthresh"), 0.3, 1e-6);
    EXPECT_NEAR (holder->value ("linkedcattack"), 0.4, 1e-6);
    EXPECT_FLOAT_EQ (float (holder->value ("level")), 0.25f);

    Url missing;
    ASSERT_TRUE (missing.fromPOSIXPath (folder.path ("gone.xml").c_str (), IUrl::kFile));
    comp->setDropHighlight (true);
    EXPECT_FALSE (comp->loadPresetFile (missing));
    EXPECT_FALSE (comp->getDropHighlight ());
}

TEST_F (DynDisplayTest, ParameterChangeRedrawsAtOnce)
{
    make<GateDisplay> (200, 100);
    const int32 before = view->countInvalidations ();
    holder->set ("gthresh", 0.7);
    EXPECT_GT (view->countInvalidations (), before);
    const int32 after = view->countInvalidations ();
    holder->set ("level", 0.7);
    EXPECT_EQ (view->countInvalidations (), after);
}

TEST_F (DynDisplayTest, MadeByClassName)
{
    for (const char* name : {"DynDisplay", "GateDisplay", "CompDisplay"})
    {
        SCOPED_TRACE (name);
        // The view holds the control; its first reference is ours.
        auto* made = dynamic_cast<DynDisplay*> (Kernel::instance ().getClassRegistry ().createObject (name));
        ASSERT_NE (made, nullptr);
        AutoPtr<IView> madeView = adopt (made->getView ());
        EXPECT_EQ (made->getController (), nullptr);
    }
}

} // namespace
} // namespace Veltaron

namespace Veltaron {
namespace {

TEST_F (DynDisplayTest, DropsNeedKeshInExactCase)
{
    GateDisplay* display = make<GateDisplay> (200, 100);
    for (const auto& [path, accepted] : {std::pair {"/tmp/presets/Kesh/a.xml", true}, std::pair {"/tmp/MyKeshes.xml", true},
                                          std::pair {"/tmp/kesh/a.xml", false}})
    {
        SCOPED_TRACE (path);
        Testing::FileDrag drag (path);
        AutoPtr<IDragHandler> handler = adopt (display->createDragHandler (drag.event));
        EXPECT_EQ (handler->dragEnter (drag.event), accepted);
        EXPECT_EQ (display->getDropHighlight (), accepted);
        handler->dragLeave (drag.event);
        EXPECT_FALSE (display->getDropHighlight ());
    }
}

} // namespace
} // namespace Veltaron
