// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/StripFixture.h"

#include "controlpanel/app/mixer/ChannelView.h"
#include "controlpanel/app/shared/MediaFormatters.h"
#include "controlpanel/app/shared/MeterOptions.h"
#include "controlpanel/mixer/numerics/FaderCurve.h"
#include "controlpanel/mixer/numerics/StripFormatters.h"
#include "controlpanel/mixer/strips/ChannelContainer.h"
#include "controlpanel/mixer/strips/ChannelDragHandler.h"
#include "controlpanel/mixer/strips/ChannelParamTable.h"

#include "app/controls/ViewBox.h"
#include "app/params/ParamContainer.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/remote/NetworkWatcher.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "core/xml/XmlTreeWriter.h"
#include "tests/platform/gui/TestViews.h"
#include "tests/support/OutsideTool.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ViewClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Veltaron;
using Tyx::IParameter;
using Veltaron::Testing::StripFixture;
using Veltaron::Testing::addParam;
using Veltaron::Testing::StripMixer;

namespace {

constexpr uint64_t kMixerStripDevice = 0x1001;

std::string text (IParameter* parameter)
{
    Tyx::String value;
    if (parameter)
        parameter->getValue ().toString (value);
    char buffer[300] = {};
    value.toASCII (buffer, sizeof (buffer));
    return buffer;
}

std::string ascii (const Tyx::String& value)
{
    char buffer[300] = {};
    value.toASCII (buffer, sizeof (buffer));
    return buffer;
}

/// Which formatter a parameter is expected to carry.
enum class Fmt
{
    kNone,
    kFaderGain,
    kStereoPan,
    kGain,
    kHPF16M,
    kEQFreq,
    kCompRelease16
};

bool hasFormatter (IParameter* parameter, Fmt expected)
{
    Tyx::IFormatter* formatter = parameter->getFormatter ();
    switch (expected)
    {
    case Fmt::kNone:
        return formatter == nullptr;
    case Fmt::kFaderGain:
        return formatter && typeid (*formatter) == typeid (Media::Format::FaderGain);
    case Fmt::kStereoPan:
        return formatter && typeid (*formatter) == typeid (Media::Format::StereoPan);
    case Fmt::kGain:
        return formatter && typeid (*formatter) == typeid (Media::Format::Gain);
    case Fmt::kHPF16M:
        return formatter && typeid (*formatter) == typeid (HPFFormatter16M);
    case Fmt::kEQFreq:
        return formatter && typeid (*formatter) == typeid (EQFreqFormatter);
    case Fmt::kCompRelease16:
        return formatter && typeid (*formatter) == typeid (CompReleaseFormatter16);
    }
    return false;
}

/// A drag of file locations, as the GUI module hands it to a drop target.
Tyx::AutoPtr<Tyx::IDragOperation> dragOf (const std::vector<std::string>& paths)
{
    auto drag = Tyx::Testing::makeByClass<Tyx::IDragOperation> (Tyx::kDragOperationClass);
    for (const std::string& path : paths)
    {
        auto url = Tyx::makeAuto<Tyx::Url> ();
        url->fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
        drag->addItem (url->asUnknown ());
    }
    return drag;
}

const char* const kPreset = R"(<?xml version="1.0" encoding="UTF-8"?>
<document><PGROUP>
<PARAM name="level" value="0.125"/>
<PARAM name="hpf" value="0.375"/>
<PARAM name="channelname" value="Dropped"/>
</PGROUP></document>
)";

} // namespace

TEST_F (StripFixture, EachChannelTypeGetsItsCatalogueParameters)
{
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    struct Row
    {
        const char* name;
        int32_t channelType;
        bool present;
        int32_t tag; ///< of the named parameter: the id, or 3000 + id for a linkable entry
        double initial;
        int32_t precision;
        bool centered;
        bool curve;
        Fmt formatter;
    };
    const Row rows[] = {
        {"level", kChannelAnalogIn, true, 0, 0.75, 100, false, true, Fmt::kFaderGain},
        {"pan", kChannelAnalogIn, true, 1, 0.5, 100, true, false, Fmt::kStereoPan},
        {"pan2", kChannelAnalogIn, true, 2, 0.5, 100, true, false, Fmt::kNone},
        {"aux2", kChannelAnalogIn, true, 3004, 0.0, 100, false, true, Fmt::kGain},
        {"fxb", kChannelAnalogIn, true, 3014, 0.0, 100, false, true, Fmt::kNone},
        {"auxpan910", kChannelAnalogIn, true, 19, 0.5, 100, true, false, Fmt::kNone},
        {"hpf", kChannelAnalogIn, true, 3021, 0.0, 100, false, false, Fmt::kHPF16M},
        {"eqlmf", kChannelAnalogIn, true, 3023, 0.4, 100, false, false, Fmt::kEQFreq},
        {"crel", kChannelAnalogIn, true, 3037, 0.3, 100, false, false, Fmt::kCompRelease16},
        {"tb2am", kChannelAnalogIn, true, 51, 0.0, 100, false, false, Fmt::kNone},
        {"mute", kChannelAnalogIn, true, 3052, 0.0, 1, false, false, Fmt::kNone},
        {"link", kChannelAnalogIn, true, 54, 0.0, 1, false, false, Fmt::kNone},
        {"as1", kChannelAnalogIn, true, 55, 1.0, 1, false, false, Fmt::kNone},
        {"hpOn", kChannelAnalogIn, true, 3080, 0.0, 1, false, false, Fmt::kNone},
        {"48v", kChannelComputerReturn, false, 60, 0, 0, false, false, Fmt::kNone},
        {"pan2", kChannelComputerReturn, true, 2, 0.5, 100, true, false, Fmt::kNone},
        {"pan", kChannelEffectsReturn, true, 1, 0.5, 100, true, false, Fmt::kStereoPan},
        {"hpf", kChannelEffectsReturn, false, 3021, 0, 0, false, false, Fmt::kNone},
        {"link", kChannelEffectsReturn, false, 54, 0, 0, false, false, Fmt::kNone},
        {"as4", kChannelEffectsReturn, true, 58, 1.0, 1, false, false, Fmt::kNone},
        {"level", kChannelOutput, true, 0, 0.75, 100, false, true, Fmt::kFaderGain},
        {"pan", kChannelOutput, false, 1, 0, 0, false, false, Fmt::kNone},
        {"as1", kChannelOutput, false, 55, 0, 0, false, false, Fmt::kNone},
        {"hpf", kChannelMain, true, 3021, 0.0, 100, false, false, Fmt::kHPF16M},
        {"solo", kChannelMain, false, 3053, 0, 0, false, false, Fmt::kNone},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (std::string (row.name) + " on type " + std::to_string (row.channelType));
        OXChannelComponent* s = strip (row.channelType, 0);
        ASSERT_NE (s, nullptr);
        IParameter* named = s->findParameter (row.name);
        if (!row.present)
        {
            EXPECT_EQ (named, nullptr);
            continue;
        }
        ASSERT_NE (named, nullptr);
        EXPECT_EQ (named->getTag (), row.tag);
        const int32_t id = ChannelComponent::channelParamId (row.tag);
        IParameter* target = s->getParam (id);
        ASSERT_NE (target, nullptr);
        EXPECT_EQ (named->getTarget (), target);
        EXPECT_EQ (s->getParam (row.tag), named);
        if (row.tag >= 3000)
        {
            EXPECT_TRUE (target->getName ().isEmpty ()); // the alias's target has no name of its own
        }
        EXPECT_EQ (target->getTag (), id);
        EXPECT_EQ (target->getMin ().asDouble (), 0.0);
        EXPECT_EQ (target->getMax ().asDouble (), 1.0);
        EXPECT_EQ (target->getDefault ().asDouble (), double (float (row.initial)));
        EXPECT_EQ (target->getValue ().asDouble (), double (float (row.initial)));
        EXPECT_EQ (target->getPrecision (), row.precision);
        EXPECT_TRUE (named->getState (IParameter::kPersisted));
        EXPECT_EQ (target->getState (IParameter::kCentered), row.centered);
        EXPECT_EQ (dynamic_cast<Devices::FaderCurve*> (target->getCurve ()) != nullptr, row.curve);
        EXPECT_TRUE (hasFormatter (target, row.formatter));
    }

    // The mixer's parameters as aliases: bound where the mixer has them.
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    EXPECT_EQ (analog->findParameter ("select")->getTarget (), mixer->findParameterByTag (15012));
    EXPECT_EQ (analog->getSelectParam (), mixer->findParameterByTag (15012));
    EXPECT_EQ (analog->findParameter ("staux910")->getTarget (), mixer->findParameterByTag (15024));
    EXPECT_EQ (analog->findParameter ("showAux")->getTarget (), nullptr);
    EXPECT_EQ (analog->findParameter ("showdawchannels"), nullptr); // only on the largest model
    EXPECT_EQ (text (analog->findParameter ("channelname")), "Analog 1");
    EXPECT_TRUE (analog->findParameter ("channelname")->getState (IParameter::kPersisted));
    EXPECT_FALSE (analog->findParameter ("shortname")->getState (IParameter::kPersisted));
}

TEST (ChannelParamTableTest, FormattersFollowTheModelCode)
{
    struct Case
    {
        int32_t id;
        int32_t model;
        const std::type_info* type; ///< null: none
    };
    const Case cases[] = {
        {21, 256, &typeid (HPFFormatter16M)},
        {21, 258, &typeid (HPFFormatter16M)},
        {21, 19, &typeid (HPFFormatter16M)},
        {21, 259, &typeid (HPFFormatter)},
        {21, 16, &typeid (HPFFormatter)},
        {37, 18, &typeid (CompReleaseFormatter24)},
        {37, 256, &typeid (CompReleaseFormatter16)},
        {44, 256, &typeid (GateReleaseFormatter)},
        {45, 256, nullptr},
        {12, 256, &typeid (Media::Format::Gain)},
        {13, 256, nullptr},
        {81, 256, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.id) + " on " + std::to_string (c.model));
        Tyx::AutoPtr<Tyx::IFormatter> formatter = ChannelParamTable::createFormatter (c.id, c.model, 4);
        if (!c.type)
            EXPECT_FALSE (formatter);
        else
        {
            ASSERT_TRUE (formatter);
            const auto& made = *formatter;
            EXPECT_TRUE (typeid (made) == *c.type);
        }
    }
    // The band count picks the frequency table: the same value reads differently with three bands.
    Tyx::String four;
    Tyx::String three;
    ChannelParamTable::createFormatter (24, 256, 4)->print (four, Tyx::Variant (0.5));
    ChannelParamTable::createFormatter (24, 256, 3)->print (three, Tyx::Variant (0.5));
    EXPECT_NE (ascii (four), ascii (three));
}

TEST_F (StripFixture, FormNamesByTypeAndModel)
{
    openSimulator ("256:1001,258:1003");
    struct Row
    {
        uint64_t device;
        int32_t channelType;
        const char* form;
        const char* alternate;
    };
    const Row rows[] = {
        {0x1001, kChannelAnalogIn, "FullChannelOX2", "FullChannelOX"},
        {0x1001, kChannelSpdifIn, "FullChannelOX2", "FullChannelOX"},
        {0x1001, kChannelComputerReturn, "FullChannelPlayBackOX2", "FullChannelOX"},
        {0x1001, kChannelEffectsReturn, "StereoFXReturnChannelOX2", "StereoFXReturnChannelOX"},
        {0x1001, kChannelOutput, "MasterChannelOX2", "MasterChannelOX"},
        {0x1001, kChannelMain, "MainChannelOX2", "MasterChannelOX"},
        {0x1003, kChannelAnalogIn, "FullChannelOX8", "FullChannelOX"},
        {0x1003, kChannelSpdifIn, "FullChannelOX8spdif", "FullChannelOX"},
        {0x1003, kChannelAdatIn, "FullChannelOX8adat", "FullChannelOX"},
        {0x1003, kChannelMain, "MainChannelOX8", "MasterChannelOX"},
    };
    StripMixer* ox2 = addMixer<StripMixer> (StripMixer::create (0x1001));
    StripMixer* ox8 = addMixer<StripMixer> (StripMixer::create (0x1003));
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.form);
        ChannelComponent* s = (row.device == 0x1001 ? ox2 : ox8)->findChannel (row.channelType, 0);
        ASSERT_NE (s, nullptr);
        EXPECT_EQ (ascii (s->getFormName ()), row.form);
        EXPECT_EQ (ascii (s->getAlternateFormName ()), row.alternate);
    }
    // The largest model's strips stand for its channel-group switches; the mixer has no 15032.
    ChannelComponent* adat = ox8->findChannel (kChannelAdatIn, 7);
    ASSERT_NE (adat, nullptr);
    EXPECT_EQ (adat->findParameter ("showadatchannels")->getTarget (), ox8->findParameterByTag (15031));
    EXPECT_EQ (adat->findParameter ("showspdifchannels")->getTarget (), nullptr);
    EXPECT_EQ (text (static_cast<OXChannelComponent*> (adat)->getCachedParam (YVMChannelComponent::kShortName)),
               "ADAT 8");
}

TEST_F (StripFixture, ViewsComeFromTheFormsAndTheAlternateForm)
{
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    loadForms (
        R"(<Form name="FullChannelOX" width="60" height="300"><View name="METER" left="40" top="10" width="8" height="100"/></Form>
<Form name="FullChannelOX2OverlayCh_1" width="60" height="300"/>
<Form name="MonoStereoButton" width="20" height="10"/>
<Form name="BigLabelFXB" width="60" height="20"/>
<Form name="BigLabelOut2" width="60" height="20"/>
<Form name="BigLabelOutMain" width="60" height="20"/>)");
    OXChannelComponent* analog = strip (kChannelAnalogIn, 1);
    // "FullChannelOX2" is missing: the alternate form makes the main view, with the strip's meter in it.
    Tyx::AutoPtr<Tyx::IView> main = Tyx::adopt (analog->createView ("FullChannelOX2", Tyx::Variant (), Tyx::Rect ()));
    ASSERT_TRUE (main);
    EXPECT_EQ (analog->getMainView (), main.get ());
    EXPECT_EQ (main->getSize (), Tyx::Rect (0, 0, 60, 300));
    EXPECT_EQ (main->getChildren ().count (), 1);
    ASSERT_NE (analog->getLevelMeter (), nullptr);

    auto form = [] (ChannelComponent* s, const char* name) {
        Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (s->createView (name, Tyx::Variant (), Tyx::Rect ()));
        Tyx::Variant title;
        return view ? view->getSize ().getWidth () : -1;
    };
    EXPECT_EQ (form (analog, "OVERLAY"), 60);
    EXPECT_EQ (form (strip (kChannelAnalogIn, 0), "OVERLAY"), -1); // no overlay form for number 0
    EXPECT_EQ (form (analog, "MONOSTEREO"), -1);                   // inputs have none
    EXPECT_EQ (form (strip (kChannelEffectsReturn, 0), "MONOSTEREO"), 20);
    EXPECT_EQ (form (strip (kChannelEffectsReturn, 1), "BigLabel"), 60);
    EXPECT_EQ (form (strip (kChannelEffectsReturn, 0), "BigLabel"), -1); // "BigLabelFXA" is not in this theme
    EXPECT_EQ (form (strip (kChannelOutput, 0), "BigLabel"), 60);
    EXPECT_EQ (form (strip (kChannelMain, 0), "BigLabel"), 60);
    EXPECT_EQ (form (analog, "BigLabel"), -1);
    for (const char* display : {"EQ", "GATE", "COMP"})
        EXPECT_EQ (form (analog, display), 0) << display;   // the processing displays, at the size asked for
    EXPECT_EQ (form (analog, "FXPANEL"), -1);    // the custom controls are views of their own classes

    // The channel item wraps the main view in a channel view that follows its container on every edge.
    ChannelItem* item = static_cast<ChannelItem*> (mixer->getChannelList ().at (1));
    Tyx::AutoPtr<Tyx::IView> channelView = Tyx::adopt (item->createChannelView ());
    ASSERT_TRUE (channelView);
    EXPECT_EQ (channelView->getSize (), Tyx::Rect (0, 0, 60, 300));
    EXPECT_EQ (Tyx::ViewBox (static_cast<Tyx::IUnknown*> (channelView.get ())).getSizeMode (),
               ChannelItem::kChannelViewSizeMode);
    ASSERT_EQ (channelView->getChildren ().count (), 1);
    EXPECT_EQ (channelView->getChildren ().getAt (0), analog->getMainView ());

    auto* shown = dynamic_cast<ChannelView*> (Tyx::ListItemContainer::itemViewOf (channelView));
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getStrip (), analog);
    auto* container = new ChannelContainer (&mixer->getChannelList (), Tyx::Rect (0, 0, 600, 300));
    Tyx::AutoPtr<Tyx::IView> containerView = Tyx::adopt (container->getView ());
    EXPECT_FALSE (container->isVertical ());    // the strips stand side by side
    EXPECT_EQ (container->getItemList (), &mixer->getChannelList ());

    // Without any form of the strip there is no view.
    Tyx::setCurrentTheme (nullptr);
    EXPECT_EQ (item->createChannelView (), nullptr);
}

TEST_F (StripFixture, MetersByChannelType)
{
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    OXChannelComponent* fx = strip (kChannelEffectsReturn, 0);
    const Tyx::Rect size (0, 0, 8, 100);
    Tyx::AutoPtr<Tyx::IView> analogMeter = Tyx::adopt (analog->createView ("METER", Tyx::Variant (), size));
    Tyx::AutoPtr<Tyx::IView> fxMeter = Tyx::adopt (fx->createView ("METER", Tyx::Variant (), size));
    ASSERT_TRUE (analogMeter && fxMeter);
    ASSERT_TRUE (analog->getLevelMeter () && fx->getLevelMeter ());
    EXPECT_EQ (analog->getLevelMeter ()->getChannelCount (), 1);
    EXPECT_EQ (fx->getLevelMeter ()->getChannelCount (), 2);
    EXPECT_FALSE (analog->getLevelMeter ()->isReverse ());

    // The fader scales the level meter by 4/3 while post-fader metering is on: at 0.75 the level is untouched.
    auto postFader = Tyx::makeAuto<Tyx::ParamContainer> ();
    IParameter* option = postFader->addParam ("postfader", 1);
    option->setValue (Tyx::Variant (1), false);
    Devices::MeterOptions::publish (nullptr, nullptr, option);
    auto* plain = new Devices::DeviceMeter (1);     // its view holds it
    Tyx::AutoPtr<Tyx::IView> plainView = Tyx::adopt (plain->getView ());
    plain->setLevels (0.5f, 0.f);
    analog->getLevelMeter ()->setLevels (0.5f, 0.f);
    EXPECT_FLOAT_EQ (analog->getLevelMeter ()->getShown (0), plain->getShown (0));
    analog->findParameter ("level")->setValue (Tyx::Variant (0.375), false);
    Tyx::AutoPtr<Tyx::IView> second = Tyx::adopt (analog->createView ("METER", Tyx::Variant (), size));
    analog->getLevelMeter ()->setLevels (0.5f, 0.f);
    EXPECT_LT (analog->getLevelMeter ()->getShown (0), plain->getShown (0));
    Devices::MeterOptions::clear (nullptr, nullptr, option);

    // Each gate meter request makes a new one in gain-reduction mode; the strip watches the last one only.
    Tyx::AutoPtr<Tyx::IView> gate1 = Tyx::adopt (analog->createView ("GATEMETER", Tyx::Variant (), size));
    Devices::DeviceMeter* first = analog->getGateMeter ();
    Tyx::AutoPtr<Tyx::IView> gate2 = Tyx::adopt (analog->createView ("GATEMETER", Tyx::Variant (), size));
    Devices::DeviceMeter* last = analog->getGateMeter ();
    ASSERT_TRUE (first && last);
    EXPECT_NE (first, last);
    EXPECT_TRUE (first->isReverse ());
    EXPECT_TRUE (last->isReverse ());
    Tyx::AutoPtr<Tyx::IView> comp = Tyx::adopt (analog->createView ("COMPMETER", Tyx::Variant (), size));
    ASSERT_NE (analog->getCompMeter (), nullptr);
    EXPECT_TRUE (analog->getCompMeter ()->isReverse ());
    gate2 = nullptr; // the window lets the meter go
    EXPECT_EQ (analog->getGateMeter (), nullptr);

    // Without an EQ display a band entry gets only its "on" byte cleared.
    EQBandRecord entry;
    std::memset (static_cast<void*> (&entry), 0xAB, sizeof (entry));
    analog->getEQBand (0, entry);
    const auto* bytes = reinterpret_cast<const unsigned char*> (&entry);
    for (size_t i = 0; i < sizeof (entry); i++)
        EXPECT_EQ (bytes[i], i == 40 ? 0 : 0xAB) << "byte " << i;
}

TEST_F (StripFixture, OneValueWatcherPerCatalogueParameterUnderTheStripsAddress)
{
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    std::vector<std::string> addresses;
    for (Tyx::int32 i = 0; i < mixer->countNetworkWatchers (); i++)
    {
        auto* watcher = dynamic_cast<NetworkWatcher*> (mixer->getNetworkWatcher (i));
        ASSERT_NE (watcher, nullptr);
        addresses.push_back (watcher->getAddress ());
    }
    // One per catalogue parameter of each strip, in strip order: 81 on each analog strip.
    ASSERT_GE (addresses.size (), 162u);
    EXPECT_EQ (std::count (addresses.begin (), addresses.end (), "in0,0,2"), 81);
    EXPECT_EQ (std::count (addresses.begin (), addresses.end (), "in1,0,2"), 81);
    EXPECT_EQ (
        std::count (addresses.begin (), addresses.end (), "in9,0"),
        std::count_if (addresses.begin (), addresses.end (), [] (const std::string& a) { return a == "in8,0"; }));
    // A linkable entry is watched through its alias, the tag remote clients use.
    auto* aux2 = dynamic_cast<NetworkWatcher*> (mixer->getNetworkWatcher (4));
    EXPECT_EQ (aux2->getTag (), 3004);
    EXPECT_EQ (aux2->getParameter (), strip (kChannelAnalogIn, 0)->findParameter ("aux2"));
}

TEST_F (StripFixture, SavedValuesAreEveryDigitOfTheFloatAndTheFileIsWellFormed)
{
    if (!Tyx::Testing::isInstalled ("xmllint") || !Tyx::Testing::isInstalled ("python3"))
        GTEST_SKIP () << "xmllint and python3 are needed";
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    analog->findParameter ("level")->setValue (Tyx::Variant (0.1), true);
    analog->findParameter ("aux2")->setValue (Tyx::Variant (1.0 / 3.0), true);
    analog->findParameter ("channelname")->setValue (Tyx::Variant (Tyx::String ("Kick <in>"), true), true);

    Tyx::XmlNode document (Tyx::String ("document"));
    Tyx::XmlNode* group = document.addChildNode ("PGROUP");
    analog->saveParams (*group);
    Tyx::Url file;
    file.fromPOSIXPath ((root + "/preset.xml").c_str (), Tyx::IUrl::kFile);
    ASSERT_TRUE (Tyx::XmlTreeWriter ().writeFile (file, &document));
    EXPECT_EQ (Tyx::Testing::xmllintComplaints (root + "/preset.xml"), "");
    std::string output;

    // The written texts against Python's "%.50g" of each parameter's single-precision value.
    std::vector<std::string> names;
    std::vector<std::string> written;
    std::string command = "python3 -c \"import struct,sys; [print('%.50g' % struct.unpack('<f', bytes.fromhex(h))[0]) "
                          "for h in sys.argv[1:]]\"";
    MixerDocuments::forEachChild (*group, "PARAM", [&] (const Tyx::XmlNode& node) {
        const std::string name = node.getAttributeCString ("name").str ();
        names.push_back (name);
        if (name == "channelname")
        {
            EXPECT_EQ (ascii (node.getAttribute ("value")), "Kick <in>");
            return;
        }
        written.push_back (ascii (node.getAttribute ("value")));
        const float single = float (analog->findParameter (name.c_str ())->getValue ().asDouble ());
        char hex[9];
        std::snprintf (hex, sizeof (hex), "%08x", [&] {
            uint32_t bits;
            std::memcpy (&bits, &single, 4);
            return __builtin_bswap32 (bits);
        }());
        command += " ";
        command += hex;
    });
    ASSERT_EQ (Tyx::Testing::runCommand (command, output), 0) << output;
    std::istringstream lines (output);
    std::vector<std::string> expected;
    for (std::string line; std::getline (lines, line);)
        expected.push_back (line);
    EXPECT_EQ (written, expected);
    // Every catalogue entry once, under its name (linkable ones through their alias), then the channel name.
    EXPECT_EQ (names.size (), 82u);
    EXPECT_EQ (names.front (), "level");
    EXPECT_EQ (std::count (names.begin (), names.end (), "aux2"), 1);
    EXPECT_EQ (names.back (), "channelname");
    EXPECT_EQ (written.front (), "0.100000001490116119384765625");
}

TEST_F (StripFixture, PresetsSetOnlyKeshParametersAndScenesEverythingNamed)
{
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    Tyx::XmlNode group (Tyx::String ("PGROUP"));
    addParam (group, "level", "0.125");
    addParam (group, "hpf", "0.375");
    addParam (group, "eqlmg", "0.25");
    addParam (group, "eqlg", "loud"); // not a number: skipped
    addParam (group, "eqhg", "nan");  // numbers a parameter cannot hold: skipped
    addParam (group, "cthresh", "inf");
    addParam (group, "channelname", "analog 1");
    addParam (group, "nosuchname", "1");
    Tyx::XmlNode* other = group.addChildNode ("param");
    other->setAttribute ("name", "eqhmg");
    other->setAttribute ("value", "0.75");

    clearLog ();
    analog->loadParams (group, 0, false);
    EXPECT_EQ (value (analog->findParameter ("level")), double (0.75f));
    EXPECT_EQ (value (analog->findParameter ("hpf")), 0.375);
    EXPECT_EQ (value (analog->findParameter ("eqlmg")), 0.25);
    EXPECT_EQ (value (analog->findParameter ("eqlg")), 0.5);
    EXPECT_EQ (value (analog->findParameter ("eqhg")), 0.5);
    EXPECT_EQ (value (analog->findParameter ("cthresh")), 1.0);
    EXPECT_EQ (value (analog->findParameter ("eqhmg")), 0.5);
    EXPECT_EQ (text (analog->findParameter ("channelname")), "Analog 1");
    const auto sets = paramSets ();
    EXPECT_NE (std::find (sets.begin (), sets.end (), paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.375f, 21)),
               sets.end ());

    // A scene sets every named parameter; the channel name differs only in letter case and is still set.
    analog->loadParams (group, 0, true);
    EXPECT_EQ (value (analog->findParameter ("level")), 0.125);
    EXPECT_EQ (text (analog->findParameter ("channelname")), "analog 1");
    EXPECT_EQ (value (analog->findParameter ("eqhg")), 0.5);

    // An equal value is handed to the device again.
    clearLog ();
    analog->loadParams (group, 0, true);
    EXPECT_NE (
        std::find (paramSets ().begin (), paramSets ().end (), paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.125f, 0)),
        paramSets ().end ());
}

TEST_F (StripFixture, OnlyPresetsFromAKeshFolderAreTakenByADrop)
{
    ASSERT_NE (startMixer ("256:1001", kMixerStripDevice), nullptr);
    loadForms (
        R"(<Form name="FullChannelOX2" width="60" height="300"/><Form name="droptarget" width="10" height="10"/>)");
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    Tyx::AutoPtr<Tyx::IView> main = Tyx::adopt (analog->createView ("FullChannelOX2", Tyx::Variant (), Tyx::Rect ()));
    ASSERT_TRUE (main);
    std::filesystem::create_directories (root + "/Library/Kesh");
    std::filesystem::create_directories (root + "/Library/kesh");
    writeFile (root + "/Library/Kesh/bright.xml", kPreset);
    writeFile (root + "/Library/kesh/bright.xml", kPreset);
    writeFile (root + "/Library/Kesh/broken.xml", "<document><PGROUP>");
    writeFile (root + "/Library/Kesh/nogroup.xml", "<document><pgroup/></document>");

    auto refused = dragOf ({root + "/Library/kesh/bright.xml"});
    EXPECT_FALSE (analog->canInsertData (nullptr, refused, main));
    auto empty = dragOf ({});
    EXPECT_FALSE (analog->canInsertData (nullptr, empty, main));

    auto taken = dragOf ({root + "/Library/Kesh/bright.xml"});
    EXPECT_TRUE (analog->canInsertData (nullptr, taken, main));
    EXPECT_EQ (taken->getResult (), 2);
    auto* handler = dynamic_cast<ChannelDragHandler*> (taken->getDragHandler ());
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getStrip (), analog);

    // Over the strip the drop target covers its main view; leaving takes it away again.
    Tyx::DragEvent event;
    event.session = taken;
    EXPECT_TRUE (handler->dragEnter (event));
    ASSERT_EQ (main->getChildren ().count (), 1);
    EXPECT_EQ (main->getChildren ().getAt (0)->getSize (), Tyx::Rect (0, 0, 60, 300));
    handler->dragLeave (event);
    EXPECT_EQ (main->getChildren ().count (), 0);
    Tyx::DragEvent other;
    other.session = refused;
    EXPECT_FALSE (handler->dragEnter (other));
    EXPECT_EQ (main->getChildren ().count (), 0);

    // The drop loads the preset: only its Kesh parameter, never the fader or the name.
    handler->dragEnter (event);
    EXPECT_TRUE (handler->drop (event));
    EXPECT_EQ (main->getChildren ().count (), 0);
    EXPECT_EQ (value (analog->findParameter ("hpf")), 0.375);
    EXPECT_EQ (value (analog->findParameter ("level")), double (0.75f));
    EXPECT_EQ (text (analog->findParameter ("channelname")), "Analog 1");

    // Files that cannot be read, do not parse or hold no group are refused.
    for (const char* name : {"missing.xml", "broken.xml", "nogroup.xml"})
    {
        Tyx::Url url;
        url.fromPOSIXPath ((root + "/Library/Kesh/" + name).c_str (), Tyx::IUrl::kFile);
        EXPECT_FALSE (analog->loadPresetFile (url)) << name;
    }
    // insertData loads every file location it is handed and always answers true.
    analog->findParameter ("hpf")->setValue (Tyx::Variant (0.0), true);
    auto two = dragOf ({root + "/Library/Kesh/missing.xml", root + "/Library/Kesh/bright.xml"});
    EXPECT_TRUE (analog->insertData (nullptr, two));
    EXPECT_EQ (value (analog->findParameter ("hpf")), 0.375);
}

TEST_F (StripFixture, AStripWithoutAMixerBindsNothingAndSendsOnlyItsOwnRecords)
{
    openSimulator ("256:1001");
    // Made by class name: no device, no mixer.
    Tyx::AutoPtr<OXChannelComponent> bare = Tyx::makeAuto<OXChannelComponent> ();
    bare->createParameters ();
    EXPECT_EQ (bare->findParameter ("select")->getTarget (), nullptr);
    EXPECT_EQ (bare->getChannelPosition (), 0);
    bare->updateNames ();
    EXPECT_EQ (bare->findParameter ("level"), nullptr); // the empty device lists no catalogue

    // A strip of a real device but without a mixer.
    Tyx::AutoPtr<OXChannelComponent> lone = Tyx::makeAuto<OXChannelComponent> (0, kChannelAnalogIn, kMixerStripDevice);
    lone->createParameters ();
    EXPECT_EQ (lone->getMixer (), nullptr);
    EXPECT_EQ (lone->findParameter ("metermode")->getTarget (), nullptr);
    EXPECT_EQ (lone->getSelectParam (), nullptr);
    EXPECT_EQ (ascii (lone->getFormName ()), "FullChannelOX2"); // from the device's own information
    EXPECT_EQ (std::string (lone->getNetworkAddress ().str ()), "in0,0,2");
    lone->updateNames ();
    lone->selectInMixer ();
    clearLog ();
    lone->findParameter ("link")->setValue (Tyx::Variant (1.0), true);
    lone->findParameter ("level")->setValue (Tyx::Variant (0.5), true);
    EXPECT_EQ (paramSets (), (std::vector<std::string> {paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.0f, 1),
                                                        paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.0f, 15),
                                                        paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.0f, 16),
                                                        paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.0f, 17),
                                                        paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.0f, 18),
                                                        paramLine (kMixerStripDevice, 0, kChannelAnalogIn, 0.5f, 0)}));
    Tyx::AutoPtr<Tyx::IView> none = Tyx::adopt (lone->createView ("FXPANEL", Tyx::Variant (), Tyx::Rect ()));
    EXPECT_FALSE (none);
}
