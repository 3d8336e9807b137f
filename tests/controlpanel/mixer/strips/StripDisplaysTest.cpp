// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "controlpanel/mixer/displays/CompDisplay.h"
#include "controlpanel/mixer/displays/EQDisplay.h"
#include "controlpanel/mixer/displays/GateDisplay.h"
#include "controlpanel/mixer/numerics/FrequencyTables.h"
#include "tests/controlpanel/mixer/StripFixture.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Veltaron;
using Veltaron::Testing::StripFixture;

namespace StripDisplaysTest {

constexpr uint64_t kDisplayStrip = 0x1001;

void attachDisplay (Tyx::IView* view)
{
    Tyx::ViewEvent attached;
    attached.eventType = Tyx::kViewAttached;
    view->handleEvent (attached);
}

void setStripValue (ChannelComponent* strip, const char* name, double value)
{
    Tyx::IParameter* parameter = strip->findParameter (Tyx::CString (name));
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValue (Tyx::Variant (value), true);
}

double stripValue (ChannelComponent* strip, const char* name)
{
    return strip->findParameter (Tyx::CString (name))->getValue ().asDouble ();
}

} // namespace StripDisplaysTest

using namespace StripDisplaysTest;

TEST_F (StripFixture, StripMakesItsProcessingDisplays)
{
    ASSERT_NE (startMixer ("256:1001", kDisplayStrip), nullptr);
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    ASSERT_NE (analog, nullptr);
    const Tyx::Rect size (0, 0, 60, 40);
    Tyx::AutoPtr<Tyx::IView> gate = Tyx::adopt (analog->createView ("GATE", Tyx::Variant (), size));
    Tyx::AutoPtr<Tyx::IView> comp = Tyx::adopt (analog->createView ("COMP", Tyx::Variant (), size));
    ASSERT_TRUE (gate && comp);
    EXPECT_EQ (analog->getEQDisplay (), nullptr);
    {
        Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (analog->createView ("EQ", Tyx::Variant (), size));
        ASSERT_TRUE (eq);
        EXPECT_NE (analog->getEQDisplay (), nullptr);
    }
    // The window let the display go: the strip no longer reaches it and sends only cleared "on" bytes.
    EXPECT_EQ (analog->getEQDisplay (), nullptr);
    analog->setSampleRate (48000.f);
    EQBandRecord entry;
    std::memset (static_cast<void*> (&entry), 0xAB, sizeof (entry));
    analog->getEQBand (0, entry);
    EXPECT_EQ (entry.active, 0);
}

TEST_F (StripFixture, StripCopiesTheDisplaysCoefficientsIntoItsBandEntries)
{
    ASSERT_NE (startMixer ("256:1001", kDisplayStrip), nullptr);
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    ASSERT_NE (analog, nullptr);
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (analog->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 202, 82)));
    ASSERT_TRUE (eq);
    attachDisplay (eq);
    EQDisplay* display = analog->getEQDisplay ();
    ASSERT_NE (display, nullptr);

    setStripValue (analog, "eqOn", 1.);
    setStripValue (analog, "eqlOn", 1.);
    setStripValue (analog, "eqlmOn", 0.);
    setStripValue (analog, "eqhmdOn", 1.);
    setStripValue (analog, "eqhOn", 1.);
    setStripValue (analog, "eqlg", 0.8);
    setStripValue (analog, "eqlf", 0.3);
    setStripValue (analog, "eqls", 1.);
    setStripValue (analog, "eqhmg", 0.2);
    setStripValue (analog, "eqhmf", 0.6);
    setStripValue (analog, "eqhmhq", 1.);
    analog->setSampleRate (44100.f);        // stored now, computed on the next refresh
    analog->setSampleRate (44100.f);

    const int32_t bands = display->countBands ();
    for (int32_t band = 0; band < 4; band++)
    {
        SCOPED_TRACE (band);
        EQBandRecord entry;
        analog->getEQBand (band, entry);
        EQBandRecord expected;
        if (band < bands)
        {
            // The band from the strip's own parameters, by the display's formulas.
            const int32_t column = band == 0 ? 0 : std::min (band + (bands == 3 ? 1 : 0), 3);
            const char* gain = EQDisplay::getParameterName (EQDisplay::kGainRow, column);
            const char* frequency = EQDisplay::getParameterName (EQDisplay::kFrequencyRow, column);
            EQBandSettings settings;
            settings.gain = float (stripValue (analog, gain) * 30. - 15.);
            settings.frequency = float (FrequencyTables::lookupFrequency (FrequencyTables::getEQColumnTable (bands, column),
                                                                          float (stripValue (analog, frequency))));
            settings.type = band == 0 ? kLowShelf : kPeak;
            settings.q = band == 0 || band == 3 ? 0.8f : column == 2 ? 2.f : 1.f;
            settings.sampleRate = 44100.f;
            if (analog->getDevice ()->getDeviceType () != kModelConsole18)
                ASSERT_TRUE (computeBandSlot (expected, band, bands, [&] (int32_t) { return settings; }));
            else
                expected = display->getBandSlot (band);
            expected.active = band != 1 ? 1 : 0;
        }
        EXPECT_EQ (std::memcmp (&entry, &expected, sizeof (entry)), 0)
            << entry.a0 << " " << entry.a1 << " " << entry.a2 << " / " << expected.a0 << " " << expected.a1 << " "
            << expected.a2;
    }

    // The EQ switch clears every "on" byte.
    setStripValue (analog, "eqOn", 0.);
    EQBandRecord entry;
    analog->getEQBand (0, entry);
    EXPECT_EQ (entry.active, 0);
    EXPECT_EQ (float (entry.b0), 1.f);
}
