// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/DisplayTestSupport.h"
#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"

#include "controlpanel/mixer/displays/EQDisplay.h"
#include "controlpanel/mixer/mixers/YVMMixerComponent.h"
#include "controlpanel/mixer/strips/YVMChannelComponent.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace Veltaron {
namespace {

std::string eqTickHex (const void* data, size_t size)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < size; i++)
    {
        std::snprintf (pair, sizeof (pair), "%02x", static_cast<const unsigned char*> (data)[i]);
        text += pair;
    }
    return text;
}

using EQTickTest = Testing::InterfaceMixerFixture;

TEST_F (EQTickTest, RecordsCarryTheDisplaysCoefficientsAndOnBytes)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ASSERT_NE (mixer, nullptr);
    ChannelComponent* strip = mixer->getChannel (0);
    ASSERT_NE (strip, nullptr);
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (strip->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 202, 82)));
    ASSERT_TRUE (eq);
    Tyx::ViewEvent attached;
    attached.eventType = Tyx::kViewAttached;
    eq->handleEvent (attached);
    for (const auto& [name, value] : {std::pair {"eqOn", 1.}, {"eqlOn", 1.}, {"eqlmOn", 0.}, {"eqhmdOn", 1.},
                                      {"eqhOn", 1.}, {"eqlg", 0.9}, {"eqhmg", 0.1}, {"eqhmf", 0.7}})
        strip->findParameter (Tyx::CString (name))->setValue (Tyx::Variant (value), true);

    mixer->updateDisplays ();       // the dirty bands are computed here and sent on this tick
    clearLog ();
    mixer->updateDisplays ();
    const std::vector<std::string> records = setBytes (kRecordEQCoefficients);
    ASSERT_FALSE (records.empty ());
    std::string expected;
    bool someCoefficients = false;
    for (int32_t band = 0; band < 4; band++)
    {
        EQBandRecord entry;
        strip->getEQBand (band, entry);
        someCoefficients = someCoefficients || entry.b0 == 1.f;
        EXPECT_EQ (entry.active, band == 1 ? 0 : 1) << band;
        expected += eqTickHex (&entry, sizeof (entry));
    }
    EXPECT_TRUE (someCoefficients);
    EXPECT_EQ (records[0].substr (12 * 2, 4 * 42 * 2), expected);
}

TEST_F (EQTickTest, DoubleClickOnAStripsSmallDisplayTogglesTheDetailPage)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ASSERT_NE (mixer, nullptr);
    ChannelComponent* strip = mixer->getChannel (0);
    ASSERT_NE (strip, nullptr);
    Tyx::IParameter* showTab = mixer->findParameterByTag (YVMMixerComponent::kShowTab);
    ASSERT_NE (showTab, nullptr);
    struct Case
    {
        int32_t before;
        int32_t clicks;
        int32_t after;
    };
    // 1 (the detail page) goes to 0, anything else to 1; a single click changes nothing.
    const Case cases[] = {{1, 2, 0}, {0, 2, 1}, {2, 2, 1}, {0, 1, 0}};
    for (const char* name : {"EQ", "GATE", "COMP"})
    {
        Tyx::AutoPtr<Tyx::IView> view =
            Tyx::adopt (strip->createView (name, Tyx::Variant (), Tyx::Rect (0, 0, 60, 40)));
        ASSERT_TRUE (view) << name;
        Testing::attach (view);
        for (const Case& c : cases)
        {
            SCOPED_TRACE (std::string (name) + " from " + std::to_string (c.before) + ", clicks "
                          + std::to_string (c.clicks));
            showTab->setValue (Tyx::Variant (Tyx::int64 (c.before)), true);
            Tyx::MouseEvent press = Testing::mouseAt (20, 20, Tyx::kMouseDown, c.clicks);
            view->handleEvent (press);
            Tyx::MouseEvent release = Testing::mouseAt (20, 20, Tyx::kMouseUp);
            view->handleEvent (release);
            EXPECT_EQ (showTab->getValue ().asDouble (), double (c.after));
        }
    }
}

// The interfaces by their EQ. No simulated model with strips has three bands (the OXU has no strips), so the
// three-band interface is the OX 2 answering record 117 with 3 at offset 140: low, high-mid and high bands.
struct EQDevice
{
    const char* name;
    int32_t bands;
    int32_t columns[4];                                 // the parameter column of each band
    std::optional<std::pair<double, double>> tables[4]; // the frequency range of each column on this device
};

void PrintTo (const EQDevice& device, std::ostream* out)
{
    *out << device.name;
}

const std::pair<double, double> kLowTable {36., 465.}, kLowMidTable {90., 1200.}, kHighMidTable3 {260., 3500.},
    kHighMidTable4 {380., 5000.}, kHighTable {1400., 18000.};

class EQBandsOnDevices : public Testing::InterfaceMixerFixture, public ::testing::WithParamInterface<EQDevice>
{
};

// Per column: on switch, gain, frequency; the low-mid band is off, high-Q only on the high-mid column.
constexpr double kColumnOn[4] = {1., 0., 1., 1.};
constexpr double kColumnGain[4] = {0.9, 0.2, 0.75, 0.35};
constexpr double kColumnFrequency[4] = {0.3, 0.4, 0.6, 0.7};

TEST_P (EQBandsOnDevices, BandsFollowTheirColumnsAndRecordsZeroTheRest)
{
    const EQDevice& device = GetParam ();
    openSimulator ("256:1001");
    if (device.bands == 3)
    {
        IDevice* simulated = DeviceManagerFactory::instance ()->findDevice (0x1001);
        DeviceInfoRecord info;
        ASSERT_EQ (simulated->getProperty (&info, int32_t (sizeof (info))), kStatusOk);
        info.eqBandCount = 3;
        control ("answer #0 117 " + eqTickHex (reinterpret_cast<const char*> (&info) + 4, sizeof (info) - 4));
    }
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ASSERT_NE (mixer, nullptr);
    auto* strip = dynamic_cast<YVMChannelComponent*> (mixer->getChannel (0));
    ASSERT_NE (strip, nullptr);
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (strip->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 202, 82)));
    ASSERT_TRUE (eq);
    Tyx::ViewEvent attached;
    attached.eventType = Tyx::kViewAttached;
    eq->handleEvent (attached);
    EQDisplay* display = strip->getEQDisplay ();
    ASSERT_NE (display, nullptr);
    ASSERT_EQ (display->countBands (), device.bands);

    auto set = [&] (const char* name, double value) {
        Tyx::IParameter* parameter = strip->findParameter (Tyx::CString (name));
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValue (Tyx::Variant (value), true);
    };
    auto value = [&] (const char* name) { return strip->findParameter (Tyx::CString (name))->getValue ().asDouble (); };
    for (int32_t column = 0; column < 4; column++)
    {
        set (EQDisplay::getParameterName (EQDisplay::kOnRow, column), kColumnOn[column]);
        set (EQDisplay::getParameterName (EQDisplay::kGainRow, column), kColumnGain[column]);
        set (EQDisplay::getParameterName (EQDisplay::kFrequencyRow, column), kColumnFrequency[column]);
    }
    for (const auto& [name, v] : {std::pair {"eqlmhq", 0.}, {"eqhmhq", 1.}, {"eqls", 1.}, {"eqhs", 1.}, {"eqOn", 1.}})
        set (name, v);

    for (int32_t band = 0; band < 4; band++)
    {
        SCOPED_TRACE (band);
        if (band >= device.bands)
        {
            EXPECT_FALSE (display->isBandOn (band));
            EXPECT_EQ (display->getBandFrequency (band), 1000.);
            continue;
        }
        const int32_t column = device.columns[band];
        EXPECT_EQ (display->getBandColumn (band), column);
        EXPECT_EQ (display->isBandOn (band), kColumnOn[column] > 0.);
        EXPECT_DOUBLE_EQ (display->getBandGain (band),
                          value (EQDisplay::getParameterName (EQDisplay::kGainRow, column)) * 30. - 15.);
        // The column's own table: a geometric series between the ends the device's EQ has there.
        ASSERT_TRUE (device.tables[column].has_value ());
        const auto [low, high] = *device.tables[column];
        const double index = std::nearbyint (float (255. * float (value (EQDisplay::getParameterName (
                                                                 EQDisplay::kFrequencyRow, column)))));
        EXPECT_NEAR (display->getBandFrequency (band), low * std::pow (high / low, index / 255.), 1e-9 * high);
        // High Q on the high-mid column only; the last band is a high shelf, the first a low shelf.
        EXPECT_EQ (display->getBandQ (band), band == 0 || band == 3 ? 0.8 : column == 2 ? 2. : 1.);
        EXPECT_EQ (display->getBandType (band), band == 0 ? kLowShelf : band == device.bands - 1 ? kHighShelf : kPeak);
    }

    mixer->updateDisplays ();       // the dirty bands are computed here and sent on this tick
    clearLog ();
    mixer->updateDisplays ();
    const std::vector<std::string> records = setBytes (kRecordEQCoefficients);
    ASSERT_FALSE (records.empty ());
    const std::string zero (42 * 2, '0');
    for (int32_t band = 0; band < 4; band++)
    {
        SCOPED_TRACE (band);
        const std::string sent = records[0].substr ((12 + 42 * band) * 2, 42 * 2);
        if (band >= device.bands)
        {
            EXPECT_EQ (sent, zero);
            continue;
        }
        EQBandRecord expected = display->getBandSlot (band);
        EXPECT_EQ (float (expected.b0), 1.f);
        expected.active = kColumnOn[device.columns[band]] > 0. ? 1 : 0;
        EXPECT_EQ (sent, eqTickHex (&expected, sizeof (expected)));
    }

    // A column no band uses dirties nothing.
    if (device.bands == 3)
    {
        set ("eqlmg", 0.1);
        for (int32_t band = 0; band < device.bands; band++)
            EXPECT_FALSE (display->isBandDirty (band)) << band;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Interfaces, EQBandsOnDevices,
    ::testing::Values (EQDevice {"FourBands", 4, {0, 1, 2, 3}, {kLowTable, kLowMidTable, kHighMidTable4, kHighTable}},
                       EQDevice {"ThreeBands", 3, {0, 2, 3, 0}, {kLowTable, std::nullopt, kHighMidTable3, kHighTable}}),
    [] (const ::testing::TestParamInfo<EQDevice>& info) { return std::string (info.param.name); });

} // namespace
} // namespace Veltaron
