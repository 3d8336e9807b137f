#include "tests/controlpanel/mixer/DisplayTestSupport.h"

#include "controlpanel/mixer/displays/EQDisplay.h"
#include "controlpanel/mixer/displays/EQDisplayBig.h"
#include "controlpanel/mixer/numerics/FrequencyTables.h"

#include "core/kernel/Kernel.h"
#include "core/url/Url.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>

namespace Veltaron {
namespace {

using namespace Tyx;
using Testing::callsStarting;
using Testing::lineOf;
using Testing::mouseAt;
using Testing::ParamHolder;

/// The same display on a device with three bands (low, high-mid, high).
template <class Base>
class ThreeBands : public Base
{
public:
    using Base::Base;
    int32 countBands () override { return 3; }
};

/// The big display with a red bold grid pen, so the record tells the two grid pens apart.
class TintedBig : public EQDisplayBig
{
public:
    using EQDisplayBig::EQDisplayBig;
    void tint () { boldGridPen.color = Color (255, 0, 0); }
};

/// Every EQ parameter of a strip: bands on, flat, in the middle of their tables.
void addEQParameters (ParamHolder& holder)
{
    for (int32 column = 0; column < 4; column++)
    {
        holder.addToggle (EQDisplay::getParameterName (EQDisplay::kOnRow, column), 100 + column, true);
        holder.addFloat (EQDisplay::getParameterName (EQDisplay::kGainRow, column), 110 + column, 0.5);
        holder.addFloat (EQDisplay::getParameterName (EQDisplay::kFrequencyRow, column), 120 + column, 0.5);
        holder.addFloat (EQDisplay::getParameterName (EQDisplay::kQRow, column), 130 + column, 0.5);
    }
    holder.addToggle ("eqlmhq", 141, false);
    holder.addToggle ("eqhmhq", 142, false);
    holder.addToggle ("eqls", 150, false);
    holder.addToggle ("eqhs", 153, false);
    holder.addToggle ("eqOn", 68, true);
}

class EQDisplayTest : public Tyx::Testing::GuiModuleTest
{
protected:
    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        holder = makeAuto<ParamHolder> ();
        addEQParameters (*holder);
    }
    void TearDown () override
    {
        view.release ();
        holder.release ();
        GuiModuleTest::TearDown ();
    }

    template <class Display = EQDisplay>
    Display* make (int32 w, int32 h, IController* controller = reinterpret_cast<IController*> (-1))
    {
        if (controller == reinterpret_cast<IController*> (-1))
            controller = holder->controller ();
        auto* display = new Display (controller, 0, Rect (0, 0, w, h));
        view = adopt (display->getView ());
        EXPECT_TRUE (view);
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

TEST_F (EQDisplayTest, GettersAndFallbacks)
{
    struct Case
    {
        const char* name;
        bool threeBands;
        bool withController;
        const char* removed;        // a parameter taken away first, or null
        int32 band;
        int32 column;
        double gain, normalized, frequency, position, q;
        uint32 type;
        bool on;
    };
    const double mid4 = FrequencyTables::lookupFrequency (FrequencyTables::getEQColumnTable (4, 1), 0.5f);
    const double mid3 = FrequencyTables::lookupFrequency (FrequencyTables::getEQColumnTable (3, 2), 0.5f);
    const double low = FrequencyTables::lookupFrequency (FrequencyTables::getEQColumnTable (4, 0), 0.5f);
    const double pos4 = [] {
        const double* t = FrequencyTables::getEQColumnTable (4, 1);
        const double lo = FrequencyTables::frequencyToPosition (t[0]);
        return lo + (FrequencyTables::frequencyToPosition (t[255]) - lo) * 0.5;
    }();
    const Case cases[] = {
        {"4 bands, low band", false, true, nullptr, 0, 0, 0., 0.5, low, -1., 0.8, kPeak, true},
        {"4 bands, low-mid band", false, true, nullptr, 1, 1, 0., 0.5, mid4, pos4, 1.0, kPeak, true},
        {"4 bands, high band", false, true, nullptr, 3, 3, 0., 0.5, -1., -1., 0.8, kPeak, true},
        {"3 bands, band 1 is high-mid", true, true, nullptr, 1, 2, 0., 0.5, mid3, -1., 1.0, kPeak, true},
        {"3 bands, band 2 is the high band", true, true, nullptr, 2, 3, 0., 0.5, -1., -1., 1.0, kPeak, true},
        {"3 bands, band 3 is out of range", true, true, nullptr, 3, 3, 0., 0.5, 1000., 0.5, 0.8, kPeak, false},
        {"band 8 is out of every range", false, true, nullptr, 8, 3, 0., 0., 1000., 0.5, 1.0, kPeak, false},
        {"negative band", false, true, nullptr, -1, 0, 0., 0., 1000., 0.5, 1.0, kPeak, false},
        {"no controller", false, false, nullptr, 1, 1, 1.0, 0.5, 1.0, 1.0, 1.0, kHighShelf, false},
        {"missing gain", false, true, "eqlmg", 1, 1, 0., 0.5, mid4, pos4, 1.0, kPeak, true},
        {"missing frequency", false, true, "eqlmf", 1, 1, 0., 0.5, 1000., 0.5, 1.0, kPeak, true},
        {"missing on switch", false, true, "eqlmOn", 1, 1, 0., 0.5, mid4, pos4, 1.0, kPeak, false},
        {"3 bands, no table for the low-mid column", true, true, nullptr, 1, 2, 0., 0.5, mid3, -1., 1.0, kPeak, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.removed)
            holder->drop (c.removed);
        EQDisplay* display = c.threeBands ? make<ThreeBands<EQDisplay>> (202, 82, c.withController ? holder->controller () : nullptr)
                                          : make (202, 82, c.withController ? holder->controller () : nullptr);
        if (c.band >= 0 && c.band < display->countBands ())
        {
            EXPECT_EQ (display->getBandColumn (c.band), c.column);
        }
        EXPECT_DOUBLE_EQ (display->getBandGain (c.band), c.gain);
        EXPECT_DOUBLE_EQ (display->getBandGainNormalized (c.band), c.normalized);
        if (c.frequency > 0.)
        {
            EXPECT_DOUBLE_EQ (display->getBandFrequency (c.band), c.frequency);
        }
        if (c.position >= 0.)
        {
            EXPECT_DOUBLE_EQ (display->getBandPosition (c.band), c.position);
        }
        EXPECT_DOUBLE_EQ (display->getBandQ (c.band), c.q);
        EXPECT_EQ (display->getBandType (c.band), c.type);
        EXPECT_EQ (display->isBandOn (c.band), c.on);
        view.release ();
        holder = makeAuto<ParamHolder> ();
        addEQParameters (*holder);
    }
}

TEST_F (EQDisplayTest, SwitchesGiveShelvesAndHighQ)
{
    EQDisplay* display = make (202, 82);
    holder->set ("eqls", 1.);
    holder->set ("eqhs", 1.);
    holder->set ("eqlmhq", 1.);
    EXPECT_EQ (display->getBandType (0), kLowShelf);
    EXPECT_EQ (display->getBandType (3), kHighShelf);
    EXPECT_EQ (display->getBandType (1), kPeak);
    EXPECT_DOUBLE_EQ (display->getBandQ (1), 2.0);
    EXPECT_DOUBLE_EQ (display->getBandQ (2), 1.0);
    holder->set ("eqOn", 0.);
    EXPECT_FALSE (display->isEQOn ());
    holder->drop ("eqOn");
    EXPECT_TRUE (display->isEQOn ());
}

TEST_F (EQDisplayTest, AParameterThatTakesTheNameOfOneThatWentIsReadInstead)
{
    EQDisplay* display = make (202, 82);
    holder->set ("eqlOn", 0.);
    holder->set ("eqOn", 1.);
    EXPECT_FALSE (display->isBandOn (0));
    holder->drop ("eqlmOn");
    EXPECT_FALSE (display->isBandOn (1)) << "a switch that went reads as off";

    // Replaced: the old ones go, new ones take their names before the next read.
    holder->drop ("eqlOn");
    holder->drop ("eqOn");
    holder->addToggle ("eqlOn", 200, true);
    holder->addToggle ("eqOn", 201, false);
    EXPECT_TRUE (display->isBandOn (0));
    EXPECT_FALSE (display->isEQOn ());
    EXPECT_EQ (display->getEQOnParameter (), holder->get ("eqOn"));
}

TEST_F (EQDisplayTest, FrequencyOutsideTheTableFallsBackTo1000Hz)
{
    EQDisplay* display = make (202, 82);
    holder->drop ("eqlmf");
    holder->getParameters ().addString (CString ("eqlmf"), 121)->setValue (Variant (String ("x")), false);
    EXPECT_DOUBLE_EQ (display->getBandFrequency (1), FrequencyTables::lookupFrequency (FrequencyTables::getEQColumnTable (4, 1), 0.f));
}

TEST_F (EQDisplayTest, RefreshTiming)
{
    EQDisplay* display = make (202, 82);
    EXPECT_FALSE (display->setSampleRate (48000.f));       // every band starts dirty: computed now
    EXPECT_TRUE (display->hasCoefficients ());
    EXPECT_EQ (float (display->getBandSlot (1).b0), 1.f);
    EXPECT_EQ (float (display->getBandSlot (1).a0), 1.f);          // a flat peak
    const int32 redraws = view->countInvalidations ();

    // A parameter change marks the band; nothing moves before the next refresh.
    holder->set ("eqlmg", 1.0);
    EXPECT_TRUE (display->isBandDirty (1));
    EXPECT_EQ (float (display->getBandSlot (1).a0), 1.f);
    EXPECT_EQ (view->countInvalidations (), redraws);
    display->setSampleRate (48000.f);
    EXPECT_NE (float (display->getBandSlot (1).a0), 1.f);
    EXPECT_LT (display->getCurve ()[100], 0);              // a boost is drawn upwards
    EXPECT_GT (view->countInvalidations (), redraws);

    // A new rate is stored at once and computed one refresh later.
    const EQBandRecord at48 = display->getBandSlot (1);
    EXPECT_TRUE (display->setSampleRate (96000.f));
    EXPECT_EQ (float (display->getBandSlot (1).a1), float (at48.a1));
    EXPECT_FALSE (display->setSampleRate (96000.f));
    EXPECT_NE (float (display->getBandSlot (1).a1), float (at48.a1));

    // Rates that are no rate count as the unknown one.
    EXPECT_TRUE (display->setSampleRate (std::nanf ("")));
    EXPECT_EQ (display->getSampleRate (), 48000.f);
    EXPECT_FALSE (display->setSampleRate (-1.f));
    EXPECT_FALSE (display->setSampleRate (0.f));

    // "eqOn" sets the lit state at the refresh.
    EXPECT_EQ (display->getLitState (), 1);
    holder->set ("eqOn", 0.);
    EXPECT_EQ (display->getLitState (), -1);
    display->setSampleRate (48000.f);
    EXPECT_EQ (display->getLitState (), 0);

    // Slots at or above the count stay zero.
    for (int32 band = 4; band < EQDisplay::kSlots; band++)
        EXPECT_EQ (float (display->getBandSlot (band).a0), 0.f);
    EXPECT_FALSE (display->computeBandCoefficients (5));
}

TEST_F (EQDisplayTest, ThreeBandDisplayLeavesSlotThreeZero)
{
    EQDisplay* display = make<ThreeBands<EQDisplay>> (202, 82);
    display->setSampleRate (48000.f);
    EXPECT_EQ (float (display->getBandSlot (2).b0), 1.f);
    EXPECT_EQ (float (display->getBandSlot (3).b0), 0.f);
    EXPECT_EQ (float (display->getBandSlot (3).a1), 0.f);
}

/// The response of the slots at a column, in pixels, as a reference: complex arithmetic in long double.
int32 referencePixels (const EQDisplay& display, uint32 bandMask, int32 w, int32 h, int32 column, double fs)
{
    const int32 n = w - 2;
    const long double f = 20.L * std::pow (1000.L, (long double) column / n);
    if (f >= fs / 2)
        return 0;
    double total = 0;
    for (int32 b = 0; b < 4; b++)
    {
        if ((bandMask & (1u << b)) == 0)
            continue;
        const EQBandRecord& s = display.getBandSlot (b);
        using C = std::complex<long double>;
        const std::complex<long double> z = std::polar (1.L, -2.L * std::numbers::pi_v<long double> * f / fs);
        const long double num = std::abs (C (s.b0) + C (s.b1) * z + C (s.b2) * z * z);
        const long double den = std::abs (C (s.a0) + C (s.a1) * z + C (s.a2) * z * z);
        total += std::trunc ((20. * double (std::log10 (num / den)) - 0.0005) * (h - 2) / 40.);
    }
    return -int32 (total);
}

TEST_F (EQDisplayTest, DrawsGridCurveShadeAndPoints)
{
    struct Case
    {
        const char* name;
        int32 w, h;
        std::vector<int32> bold;     // x of 100, 1000, 10000 Hz
    };
    const Case cases[] = {
        {"202 x 82", 202, 82, {46, 113, 179}},
        {"1028 x 120", 1028, 120, {239, 581, 923}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        holder->set ("eqlg", 0.9);
        holder->set ("eqlmg", 0.2);
        holder->set ("eqhmg", 0.75);
        holder->set ("eqhs", 1.);
        holder->set ("eqhg", 0.3);
        holder->set ("eqlmOn", 0.);
        TintedBig* display = make<TintedBig> (c.w, c.h);
        display->tint ();
        display->setSampleRate (48000.f);
        const std::vector<std::string> calls = drawn ();
        const int32 mid = (c.h - 2) / 2;

        // The vertical grid: the bold pen at the decades, the thin one elsewhere, from the bottom up.
        std::vector<int32> bold, thin;
        for (const std::string& call : callsStarting (calls, "drawLine"))
        {
            const Testing::Line line = lineOf (call);
            if (line.x1 == line.x2 && line.y1 == c.h - 2 && line.y2 == 1)
                (call.find ("#FF0000") != std::string::npos ? bold : thin).push_back (line.x1);
        }
        std::vector<int32> expected;
        for (int32 f = 20; f <= 20000; f += f < 100 ? 10 : f < 1000 ? 100 : f < 10000 ? 1000 : 10000)
        {
            const double x = (std::log2 (double (f / 10)) - 1.) * (c.w - 2) / std::log2 (1000.);
            if (x > 6. && x < c.w - 6.)
                expected.push_back (int32 (x));
        }
        std::vector<int32> all = thin;
        all.insert (all.end (), bold.begin (), bold.end ());
        std::sort (all.begin (), all.end ());
        EXPECT_EQ (all, expected);
        EXPECT_EQ (bold, c.bold);

        // The curve: a segment per column, its ends within a pixel of the reference.
        int32 segments = 0, shades = 0, worst = 0;
        for (const std::string& call : callsStarting (calls, "drawLine"))
        {
            const Testing::Line line = lineOf (call);
            if (line.x2 == line.x1 + 1 && line.x1 >= 1 && line.x1 <= c.w - 3)
            {
                segments++;
                // Band 1 is off and left out.
                const int32 expectedEnd = referencePixels (*display, 0b1101, c.w, c.h, line.x1, 48000.) + mid + 2;
                worst = std::max (worst, std::abs (line.y2 - expectedEnd));
            }
            else if (line.x1 == line.x2 && line.y2 == mid + 1 && line.x1 >= 1 && line.x1 <= c.w - 3)
                shades++;
        }
        EXPECT_EQ (segments, std::min (c.w - 3, EQDisplay::kColumns - 1));
        EXPECT_EQ (shades, segments);
        EXPECT_LE (worst, 1);

        // The points: one per band, the off band's fill at alpha 76.
        const std::vector<std::string> outlines = callsStarting (calls, "drawEllipse");
        const std::vector<std::string> fills = callsStarting (calls, "fillEllipse");
        EXPECT_EQ (outlines.size (), 4u);
        ASSERT_EQ (fills.size (), 4u);
        EXPECT_NE (fills[1].find ("#FFFFFF4C"), std::string::npos) << fills[1];
        EXPECT_EQ (fills[0].find ("#FFFFFF4C"), std::string::npos) << fills[0];
        const Rect point = display->getBandPointRect (0);
        char text[96];
        std::snprintf (text, sizeof (text), "drawEllipse %d %d %d %d", int (point.left), int (point.top), int (point.right),
                       int (point.bottom));
        EXPECT_EQ (outlines[0].rfind (text, 0), 0u) << outlines[0];

        view.release ();
        holder = makeAuto<ParamHolder> ();
        addEQParameters (*holder);
    }
}

TEST_F (EQDisplayTest, CurveFollowsTheModelWithinAPixel)
{
    for (const Rect size : {Rect (0, 0, 202, 82), Rect (0, 0, 1028, 120)})
    {
        holder->set ("eqlg", 0.9);
        holder->set ("eqlmg", 0.2);
        holder->set ("eqhmg", 0.75);
        holder->set ("eqhs", 1.);
        holder->set ("eqhg", 0.3);
        EQDisplay* display = make (size.getWidth (), size.getHeight ());
        display->setSampleRate (44100.f);
        const int32 w = size.getWidth (), h = size.getHeight ();
        for (int32 x = 0; x < std::min (w - 2, EQDisplay::kColumns); x++)
            EXPECT_NEAR (display->getCurve ()[x], referencePixels (*display, 0b1111, w, h, x, 44100.), 1) << w << " column " << x;
        view.release ();
    }
}

TEST_F (EQDisplayTest, WiderViewDrawsOverTheRowsOnly)
{
    EQDisplay* display = make (1400, 60);
    display->setSampleRate (48000.f);
    int32 segments = 0;
    for (const std::string& call : callsStarting (drawn (), "drawLine"))
        if (const Testing::Line line = lineOf (call); line.x2 == line.x1 + 1)
            segments++;
    EXPECT_EQ (segments, EQDisplay::kColumns - 1);
}

TEST_F (EQDisplayTest, TinyViewComputesCoefficientsButNoResponse)
{
    EQDisplay* display = make<EQDisplayBig> (2, 2);
    holder->set ("eqlg", 1.);
    display->setSampleRate (48000.f);
    EXPECT_NE (float (display->getBandSlot (0).a0), 0.f);
    EXPECT_EQ (display->getResponse (0)[0], 0);
    EXPECT_EQ (display->hitTestBand (Point (0, 0)), -1);
    const double gain = holder->value ("eqlg");
    display->setBandGainFromY (0, 1);
    display->setBandFrequencyFromX (0, 1);
    EXPECT_EQ (holder->value ("eqlg"), gain);
}

TEST_F (EQDisplayTest, DropHighlightIsDrawnLast)
{
    EQDisplay* display = make (202, 82);
    display->setDropHighlight (true);
    const std::vector<std::string> calls = drawn ();
    ASSERT_FALSE (calls.empty ());
    EXPECT_EQ (calls.back (), "fillRect 0 0 202 82 brush 0 #FFFFFF");
}

//------------------------------------------------------------------------------------------------
// Mouse
//------------------------------------------------------------------------------------------------

TEST_F (EQDisplayTest, PressingAnOffBandSwitchesItOnAndKeepsIt)
{
    EQDisplayBig* display = make<EQDisplayBig> (202, 82);
    holder->set ("eqlmOn", 0.);
    holder->set ("eqOn", 0.);
    const Rect point = display->getBandPointRect (1);
    const Point centre ((point.left + point.right) / 2, (point.top + point.bottom) / 2);
    MouseEvent press = mouseAt (centre.x, centre.y);
    EXPECT_TRUE (display->onMouseDown (press));
    EXPECT_EQ (display->getSelectedBand (), 1);
    EXPECT_EQ (holder->value ("eqlmOn"), 1.);
    EXPECT_EQ (holder->value ("eqOn"), 1.);
    EXPECT_EQ (display->getCursor (), EQDisplay::kCursorDrag);
    MouseEvent release = mouseAt (centre.x, centre.y, kMouseUp);
    display->onMouseUp (release);
    display->endDrag ();
    EXPECT_EQ (holder->value ("eqlmOn"), 1.);
    EXPECT_EQ (display->getSelectedBand (), -1);
    EXPECT_EQ (display->getCursor (), 0);
}

TEST_F (EQDisplayTest, ClickOnAnOnBandSwitchesItOff)
{
    EQDisplayBig* display = make<EQDisplayBig> (202, 82);
    const Rect point = display->getBandPointRect (2);
    MouseEvent press = mouseAt (point.left + 1, point.top + 1);
    display->onMouseDown (press);
    MouseEvent release = mouseAt (point.left + 1, point.top + 1, kMouseUp);
    display->onMouseUp (release);
    EXPECT_EQ (holder->value ("eqhmdOn"), 0.);
}

TEST_F (EQDisplayTest, TheMouseHandlersReleaseIsAMouseUpAndTheEndOfTheDrag)
{
    struct Case
    {
        const char* name;
        Tyx::int32 moveBy;
        double onAfter;
    };
    const Case cases[] = {
        {"released where pressed: a click switches the band off", 0, 0.},
        {"released elsewhere: a drag keeps it on", 6, 1.},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EQDisplayBig* display = make<EQDisplayBig> (202, 82);
        holder->set ("eqhmdOn", 1.);
        const Rect point = display->getBandPointRect (2);
        AutoPtr<IMouseHandler> handler = Testing::pressWithHandler (*display, mouseAt (point.left + 1, point.top + 1));
        ASSERT_TRUE (handler);
        ASSERT_EQ (display->getSelectedBand (), 2);
        const MouseEvent last = mouseAt (point.left + 1 + c.moveBy, point.top + 1, c.moveBy ? kMouseMove : kMouseUp);
        if (c.moveBy)
        {
            EXPECT_TRUE (handler->track (last, 0));
        }
        handler->end (last, false);
        EXPECT_EQ (holder->value ("eqhmdOn"), c.onAfter);
        EXPECT_EQ (display->getSelectedBand (), -1);
        EXPECT_EQ (display->getCursor (), 0);
        view.release ();
    }
}

TEST_F (EQDisplayTest, DragSetsGainAndFrequency)
{
    EQDisplayBig* display = make<EQDisplayBig> (202, 82);
    const Rect point = display->getBandPointRect (1);
    MouseEvent press = mouseAt (point.left + 4, point.top + 4);
    display->onMouseDown (press);
    MouseEvent move = mouseAt (150, 20, kMouseMove);
    EXPECT_TRUE (display->onMouseMove (move));
    const double c = 40.;
    EXPECT_NEAR (holder->value ("eqlmg"), ((c - 20.) / 0.75 + c) / 80., 1e-6);
    const double* table = FrequencyTables::getEQColumnTable (4, 1);
    const double lo = FrequencyTables::frequencyToPosition (table[0]);
    const double hi = FrequencyTables::frequencyToPosition (table[255]);
    EXPECT_NEAR (holder->value ("eqlmf"), std::clamp ((150. / 200. - lo) / (hi - lo), 0., 1.), 1e-6);
    MouseEvent release = mouseAt (150, 20, kMouseUp);
    display->onMouseUp (release);
    EXPECT_EQ (holder->value ("eqlmOn"), 1.);     // moved: the band stays on
    display->endDrag ();
    MouseEvent after = mouseAt (10, 10, kMouseMove);
    EXPECT_FALSE (display->onMouseMove (after));  // no press: nothing
}

TEST_F (EQDisplayTest, WheelStepsHighQOrShelf)
{
    EQDisplay* display = make (200, 60);           // small display: equal columns of 49 pixels
    MouseEvent up = mouseAt (60, 30, kMouseMove);
    up.wheelDelta = 1;
    EXPECT_TRUE (display->onMouseWheel (up));
    EXPECT_EQ (holder->value ("eqlmhq"), 1.);
    MouseEvent down = mouseAt (5, 30, kMouseMove);
    down.wheelDelta = -1;
    holder->set ("eqls", 1.);
    EXPECT_TRUE (display->onMouseWheel (down));
    EXPECT_EQ (holder->value ("eqls"), 0.);
    MouseEvent outside = mouseAt (60, 59, kMouseMove);
    EXPECT_FALSE (display->onMouseWheel (outside));
}

//------------------------------------------------------------------------------------------------
// Presets
//------------------------------------------------------------------------------------------------

TEST_F (EQDisplayTest, PresetAppliesOnlyEQValues)
{
    Tyx::Testing::TempFolder folder {"tyx-eqdisplay"};
    holder->addFloat ("level", 1, 0.25);
    EQDisplay* display = make (202, 82);
    const std::string path = folder.write (
        "preset.xml", "<?xml version=\"1.0\"?><document><PGROUP><PARAM name=\"eqlg\" value=\"0.75\"/>"
                      "<PARAM name=\"level\" value=\"0.9\"/><PARAM name=\"eqOn\" value=\"0\"/>"
                      "<PARAM name=\"eqhf\" value=\"bad\"/></PGROUP></document>");
    Url url;
    ASSERT_TRUE (url.fromPOSIXPath (path.c_str (), IUrl::kFile));
    display->setDropHighlight (true);
    EXPECT_TRUE (display->loadPresetFile (url));
    EXPECT_EQ (holder->value ("eqlg"), 0.75);
    EXPECT_EQ (holder->value ("eqOn"), 0.);
    EXPECT_EQ (holder->value ("level"), 0.25);
    EXPECT_FALSE (display->getDropHighlight ());

    Url missing;
    ASSERT_TRUE (missing.fromPOSIXPath (folder.path ("gone.xml").c_str (), IUrl::kFile));
    display->setDropHighlight (true);
    EXPECT_FALSE (display->loadPresetFile (missing));
    EXPECT_FALSE (display->getDropHighlight ());

    const std::string foreign = folder.write ("foreign.xml", "<?xml version=\"1.0\"?><other><PGROUP/></other>");
    Url other;
    ASSERT_TRUE (other.fromPOSIXPath (foreign.c_str (), IUrl::kFile));
    display->setDropHighlight (true);
    EXPECT_FALSE (display->loadPresetFile (other));
    EXPECT_TRUE (display->getDropHighlight ());
}

TEST_F (EQDisplayTest, MadeByClassName)
{
    // The view holds the control; its first reference is ours.
    auto* display = dynamic_cast<EQDisplayBig*> (Kernel::instance ().getClassRegistry ().createObject ("EQDisplayBig"));
    ASSERT_NE (display, nullptr);
    AutoPtr<IView> madeView = adopt (display->getView ());
    EXPECT_TRUE (display->showsBandPoints ());
    EXPECT_EQ (display->getController (), nullptr);
}

} // namespace
} // namespace Veltaron

namespace Veltaron {
namespace {

TEST_F (EQDisplayTest, DropsNeedAKeshFolderInExactCase)
{
    Tyx::Testing::TempFolder folder {"tyx-eqdrop"};
    std::filesystem::create_directories (folder.path ("Kesh"));
    const std::string preset = folder.write ("Kesh/p.xml", "<?xml version=\"1.0\"?><document><PGROUP>"
                                                            "<PARAM name=\"eqhg\" value=\"0.125\"/></PGROUP></document>");
    EQDisplay* display = make (202, 82);
    struct Case
    {
        const char* name;
        std::string path;
        bool accepted;
    };
    const Case cases[] = {
        {"a Kesh folder", preset, true},
        {"another letter case", folder.path ("kesh/p.xml"), false},
        {"Kesh in a file name only", folder.path ("Keshless.xml"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Testing::FileDrag drag (c.path);
        AutoPtr<IDragHandler> handler = adopt (display->createDragHandler (drag.event));
        ASSERT_TRUE (handler);
        EXPECT_EQ (drag.event.session->getResult (), 2);
        EXPECT_EQ (handler->dragEnter (drag.event), c.accepted);
        EXPECT_EQ (display->getDropHighlight (), c.accepted);
        if (c.accepted)
        {
            handler->drop (drag.event);
            EXPECT_FLOAT_EQ (float (holder->value ("eqhg")), 0.125f);
            EXPECT_FALSE (display->getDropHighlight ());
        }
        handler->dragLeave (drag.event);
        EXPECT_FALSE (display->getDropHighlight ());
    }
}

} // namespace
} // namespace Veltaron

namespace Veltaron {
namespace {

TEST_F (EQDisplayTest, ParameterGoneBeforeTheDisplay)
{
    EQDisplay* display = make (202, 82);
    holder->drop ("eqlg");          // released while observed
    display->setSampleRate (48000.f);
    EXPECT_DOUBLE_EQ (display->getBandGain (0), 0.);
    view.release ();                // stops observing what is left
}

} // namespace
} // namespace Veltaron
