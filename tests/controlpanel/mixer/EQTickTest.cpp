// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "InterfaceMixerFixture.h"

#include "mixer/EQDisplay.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Veltaron {
namespace {

// Turns raw bytes into lower-case hex, two digits per byte, matching how `setBytes` shows a
// record, so a struct can be compared with logged bytes.
std::string eqTickHex (const void* data, size_t size)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < size; i++)
    {
        // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending into more
        // than two digits.
        std::snprintf (pair, sizeof (pair), "%02x", static_cast<const unsigned char*> (data)[i]);
        text += pair;
    }
    return text;
}

using EQTickTest = Testing::InterfaceMixerFixture;

TEST_F (EQTickTest, RecordsCarryTheDisplaysCoefficientsAndOnBytes)
{
    openSimulator ("256:1001");
    // 256 is the model number the fixture registers for OX2Component, paired here with a device ID
    // the simulator was opened with.
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ASSERT_NE (mixer, nullptr);
    ChannelComponent* strip = mixer->getChannel (0);
    ASSERT_NE (strip, nullptr);
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (strip->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 202, 82)));
    ASSERT_TRUE (eq);
    Tyx::ViewEvent attached;
    attached.eventType = Tyx::kViewAttached;
    eq->handleEvent (attached);
    // The low-mid band is turned off while the others stay on. Gains and frequency move off their
    // defaults so the bands are marked dirty.
    for (const auto& [name, value] : {std::pair {"eqOn", 1.}, {"eqlOn", 1.}, {"eqlmOn", 0.}, {"eqhmdOn", 1.},
                                      {"eqhOn", 1.}, {"eqlg", 0.9}, {"eqhmg", 0.1}, {"eqhmf", 0.7}})
        strip->findParameter (Tyx::CString (name))->setValue (Tyx::Variant (value), true);

    mixer->updateDisplays ();       // the dirty bands are computed here and sent on this tick
    clearLog ();
    // The log is cleared between ticks, so only records from the second tick are inspected.
    mixer->updateDisplays ();
    const std::vector<std::string> records = setBytes (kRecordEQCoefficients);
    ASSERT_FALSE (records.empty ());
    std::string expected;
    bool someCoefficients = false;
    for (int32_t band = 0; band < 4; band++)
    {
        EQBandRecord entry;
        strip->getEQBand (band, entry);
        // At least one band must have a b0 of exactly 1. All four bands still feed the expected
        // hex.
        someCoefficients = someCoefficients || entry.b0 == 1.f;
        // Band 1 is the one switched off through `eqlmOn`, so only its active byte is 0.
        EXPECT_EQ (entry.active, band == 1 ? 0 : 1) << band;
        expected += eqTickHex (&entry, sizeof (entry));
    }
    EXPECT_TRUE (someCoefficients);
    // Skips the first 12 bytes (24 hex digits) of the record and compares the next four 42-byte
    // band entries with the strip's own band data.
    EXPECT_EQ (records[0].substr (12 * 2, 4 * 42 * 2), expected);
}

} // namespace
} // namespace Veltaron
