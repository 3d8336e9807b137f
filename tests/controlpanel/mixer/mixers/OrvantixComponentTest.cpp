#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"

#include "controlpanel/app/mixer/ChannelList.h"
#include "controlpanel/mixer/meters/MeterTick.h"

#include "core/objects/Message.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IMenuExtension.h"
#include "tyx/gui/IMenu.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowSizeLimits.h"

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

class OrvantixComponentTest : public InterfaceMixerFixture
{
protected:
    void SetUp () override
    {
        InterfaceMixerFixture::SetUp ();
    }

    /// (channel type, number) of every strip in position order.
    static std::vector<std::pair<int32_t, int32_t>> layout (MixerComponent& mixer)
    {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (Tyx::int32 i = 0; i < mixer.getChannelList ().count (); i++)
            if (ChannelComponent* strip = mixer.getChannel (i))
                result.emplace_back (strip->getChannelType (), strip->getNumber ());
        return result;
    }

    /// Writes a document into the temporary tree; its location.
    Tyx::Url writeFile (const std::string& name, const std::string& text)
    {
        const std::string path = root + "/" + name;
        std::filesystem::create_directories (std::filesystem::path (path).parent_path ());
        std::ofstream (path) << text;
        Tyx::Url url;
        url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
        return url;
    }

    static Tyx::CommandMsg command (const char* name, int32_t flags = 0)
    {
        Tyx::CommandMsg message;
        message.category = "actionsmenu";
        message.name = name;
        message.flags = flags;
        return message;
    }
};

using Strip = std::pair<int32_t, int32_t>;

TEST_F (OrvantixComponentTest, StripsAreMadeInTheDeviceInformationsOrderAndTheReturnsArePaired)
{
    struct Case
    {
        const char* name;
        int32_t outputs;
        std::vector<Strip> strips;
    };
    const Case cases[] = {
        {"two outputs", 2, {{2, 0}, {2, 1}, {5, 0}, {5, 1}, {6, 0}, {7, 0}, {8, 0}}},
        {"one output: the main strip only", 1, {{2, 0}, {2, 1}, {5, 0}, {5, 1}, {6, 0}, {8, 0}}},
        {"no output: no main strip", 0, {{2, 0}, {2, 1}, {5, 0}, {5, 1}, {6, 0}}},
    };
    openSimulator ("256:1001,256:1002,256:1003");
    uint64_t id = 0x1001;
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrvantixComponent* mixer = makePatchedMixer (id++, [&c] (DeviceInfoRecord& info) {
            info.analogInputs = 2;
            info.spdifInputs = 0;
            info.adatInputs = 0;
            info.effectsUnitCount = 1;
            info.outputCount = c.outputs;
            info.totalStrips = 5 + c.outputs;
        });
        EXPECT_EQ (layout (*mixer), c.strips);
        ChannelComponent* return0 = mixer->findChannel (kChannelComputerReturn, 0);
        ASSERT_NE (return0, nullptr);
        EXPECT_EQ (value (return0->getLinkParam ()), 1.);
        EXPECT_TRUE (return0->isLinked ());
        EXPECT_NE (mixer->getFXComponent (0), nullptr);
        EXPECT_NE (mixer->getFXComponent (1), nullptr);
        EXPECT_NE (mixer->getFXComponent (0), mixer->getFXComponent (1));
    }
}

TEST_F (OrvantixComponentTest, DeviceCountsAreBoundedAndNegativeOnesCountNothing)
{
    openSimulator ("256:1001,256:1002");
    OrvantixComponent* huge = makePatchedMixer (0x1001, [] (DeviceInfoRecord& info) {
        info.analogInputs = 1000000;
        info.totalStrips = 2000000;
    });
    EXPECT_EQ (huge->getChannelList ().count (), YVMMixerComponent::kMaxStrips);
    OrvantixComponent* negative = makePatchedMixer (0x1002, [] (DeviceInfoRecord& info) {
        info.analogInputs = -4;
        info.spdifInputs = -1;
        info.outputCount = -2;
        info.effectsUnitCount = -1;
        info.sceneStrips = -7;
    });
    EXPECT_EQ (negative->getChannelList ().count (), 0);
    EXPECT_EQ (negative->getFXComponent (0), nullptr);
    Tyx::IParameter* select = param (negative, "select");
    ASSERT_NE (select, nullptr);
    EXPECT_EQ (select->getMax ().asDouble (), 0.);
}

TEST_F (OrvantixComponentTest, TheDSPMixerIsSwitchedOnAtCreationAndOffAtTheEnd)
{
    openSimulator ("256:1001");
    clearLog ();
    makeModelMixer (256, 0x1001);
    EXPECT_EQ (setBytes (kRecordDSPMixer), std::vector<std::string> {"9800000001000000"});
    clearLog ();
    mixers->releaseAll ();
    EXPECT_EQ (setBytes (kRecordDSPMixer), std::vector<std::string> {"9800000000000000"});
}

TEST_F (OrvantixComponentTest, ARefusedDSPMixerSwitchShowsWhatTheDeviceKept)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    Tyx::IParameter* enable = param (mixer, "enableYVM");
    ASSERT_NE (enable, nullptr);
    control ("status 1001 152 -1 set");
    enable->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    EXPECT_EQ (value (enable), 1.) << "the device's mixer stayed on";
    control ("status 1001 152 0 set");
    enable->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    EXPECT_EQ (value (enable), 0.);
}

TEST_F (OrvantixComponentTest, AResendChangeSendsTheStripsAndUnitsBetweenTheUpdateBrackets)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    mixer->setNoWindowAtStart (true);
    clearLog ();
    mixer->onBusChange (kChangeDevicesResend);
    const std::vector<int32_t> records = setRecords ();
    ASSERT_GE (records.size (), 4u);
    EXPECT_EQ (records.front (), kRecordUpdateBracket);
    EXPECT_EQ (records.back (), kRecordUpdateBracket);
    EXPECT_EQ (records[records.size () - 2], kRecordDSPMixer);
    const std::vector<int32_t> inner (records.begin () + 1, records.end () - 1);
    EXPECT_GT (std::count (inner.begin (), inner.end (), kRecordChannelParam), 10);
    EXPECT_EQ (std::count (inner.begin (), inner.end (), kRecordEffectsParam), 2 * 15);
    EXPECT_EQ (std::count (inner.begin (), inner.end (), kRecordUpdateBracket), 0);
    const std::vector<std::string> brackets = setBytes (kRecordUpdateBracket);
    EXPECT_EQ (brackets, (std::vector<std::string> {"8100000000000000", "8100000001000000"}));
}

TEST_F (OrvantixComponentTest, SoloMutesTheOtherStripsAndItsEndRestoresTheSavedMutes)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ChannelComponent* analog0 = mixer->getChannel (0);
    ChannelComponent* analog1 = mixer->getChannel (1);
    ChannelComponent* spdif0 = mixer->getChannel (2);
    ChannelComponent* main = mixer->findChannel (kChannelMain, 0);
    ASSERT_TRUE (analog0 && analog1 && spdif0 && main);

    analog1->getMuteParam ()->setValue (Tyx::Variant (1.), true);
    mixer->updateDisplays ();
    EXPECT_EQ (value (param (mixer, "mastermute")), 1.);
    EXPECT_EQ (value (param (mixer, "mastersolo")), 0.);

    analog0->getSoloParam ()->setValue (Tyx::Variant (1.), true);
    EXPECT_TRUE (mixer->isSoloUpdatePending ());
    mixer->updateDisplays ();
    EXPECT_TRUE (mixer->isSoloActive ());
    EXPECT_EQ (value (param (mixer, "mastersolo")), 1.);
    EXPECT_EQ (value (param (mixer, "mastermute")), 0.);
    EXPECT_EQ (value (analog0->getMuteParam ()), 0.);
    EXPECT_EQ (value (analog1->getMuteParam ()), 1.);
    EXPECT_EQ (value (spdif0->getMuteParam ()), 1.);
    EXPECT_EQ (value (analog1->getCachedParam (OrvantixComponent::kStripSavedMute)), 1.);
    EXPECT_EQ (value (spdif0->getCachedParam (OrvantixComponent::kStripSavedMute)), 0.);
    EXPECT_EQ (value (main->getMuteParam ()), 0.) << "outputs take no part";

    analog0->getSoloParam ()->setValue (Tyx::Variant (0.), true);
    mixer->updateDisplays ();
    EXPECT_FALSE (mixer->isSoloActive ());
    EXPECT_EQ (value (param (mixer, "mastersolo")), 0.);
    EXPECT_EQ (value (analog1->getMuteParam ()), 1.);
    EXPECT_EQ (value (spdif0->getMuteParam ()), 0.);
    EXPECT_EQ (value (param (mixer, "mastermute")), 1.);

    analog1->getMuteParam ()->setValue (Tyx::Variant (0.), true);
    mixer->updateDisplays ();
    EXPECT_EQ (value (param (mixer, "mastermute")), 0.);
}

TEST_F (OrvantixComponentTest, ClearSoloAndCopyMixToAuxRunAsActionCommands)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    ChannelComponent* analog0 = mixer->getChannel (0);
    ChannelComponent* analog1 = mixer->getChannel (1);
    analog0->getSoloParam ()->setValue (Tyx::Variant (1.), true);
    mixer->updateDisplays ();
    ASSERT_EQ (value (param (mixer, "mastersolo")), 1.);

    EXPECT_TRUE (mixer->interpretCommand (command ("Clear Solo", Tyx::CommandMsg::kCheckOnly)));
    EXPECT_EQ (value (analog0->getSoloParam ()), 1.) << "a check runs nothing";
    EXPECT_TRUE (mixer->interpretCommand (command ("Clear Solo")));
    EXPECT_EQ (value (analog0->getSoloParam ()), 0.);
    EXPECT_EQ (value (param (mixer, "mastersolo")), 0.);
    EXPECT_EQ (value (analog1->getMuteParam ()), 0.);

    param (analog0, "level")->setValue (Tyx::Variant (0.5), true);
    param (analog1, "level")->setValue (Tyx::Variant (0.25), true);
    param (analog1, "mute")->setValue (Tyx::Variant (1.), true);
    EXPECT_TRUE (mixer->interpretCommand (command ("Copy Mix to Aux...")));
    EXPECT_FLOAT_EQ (value (param (analog0, "aux1")), 0.5);
    EXPECT_EQ (value (param (analog1, "aux1")), 0.) << "a muted strip sends nothing";

    for (const char* quiet : {"Quit", "WDM Setup", "Run at Startup", "Check Firmware"})
        EXPECT_TRUE (mixer->interpretCommand (command (quiet))) << quiet;
    EXPECT_TRUE (mixer->checkCommandCategory ("actionsmenu"));
    EXPECT_FALSE (mixer->interpretCommand (command ("HPF to OFF")));
}

TEST_F (OrvantixComponentTest, MeterModeGRReversesEveryStripMeterAndOtherModesTurnThemBack)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    std::vector<Tyx::AutoPtr<Tyx::IView>> meters;
    for (Tyx::int32 i = 0; i < mixer->getChannelList ().count (); i++)
        meters.push_back (Tyx::adopt (mixer->getChannel (i)->createView ("METER", Tyx::Variant (), Tyx::Rect ())));
    auto reversed = [mixer] {
        int count = 0;
        for (Tyx::int32 i = 0; i < mixer->getChannelList ().count (); i++)
            count += mixer->getChannel (i)->getLevelMeter ()->isReverse () ? 1 : 0;
        return count;
    };
    Tyx::IParameter* mode = param (mixer, "metermode");
    mode->setValue (Tyx::Variant (Tyx::int64 (2)), true);
    EXPECT_EQ (reversed (), mixer->getChannelList ().count ());
    mode->setValue (Tyx::Variant (Tyx::int64 (3)), true);
    EXPECT_EQ (reversed (), 0);
}

TEST_F (OrvantixComponentTest, TheSetupPageSwitchAndTheTabFollowEachOther)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    Tyx::IParameter* showTab = param (mixer, "showTab");
    Tyx::IParameter* setupPage = param (mixer, "showSetupPage");
    setupPage->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_EQ (value (showTab), 3.);
    EXPECT_EQ (value (setupPage), 1.);
    showTab->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_EQ (value (setupPage), 0.);
    EXPECT_EQ (value (param (mixer, "showOverview")), 1.) << "without a detail page no page is shown";
    showTab->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    EXPECT_EQ (value (param (mixer, "showOverview")), 1.);
    EXPECT_EQ (value (param (mixer, "showKeshAreaView")), 0.);

    mixer->toggleDetailPage ();
    EXPECT_EQ (value (showTab), 1.);
    mixer->toggleDetailPage ();
    EXPECT_EQ (value (showTab), 0.);
    mixer->showDetailTab (true, 2);
    EXPECT_EQ (value (showTab), 1.);
    mixer->showDetailTab (false, 0);
    EXPECT_EQ (value (showTab), 0.);
}

TEST_F (OrvantixComponentTest, ScenesReachStripsByPositionAndUnitsByExactName)
{
    openSimulator ("258:1001");
    OrvantixComponent* mixer = makeModelMixer (258, 0x1001);
    ChannelComponent* adat2 = mixer->getChannel (12);
    ASSERT_NE (adat2, nullptr);
    ASSERT_EQ (adat2->getChannelType (), kChannelAdatIn);
    DeviceComponent* unitA = mixer->getFXComponent (0);
    DeviceComponent* unitB = mixer->getFXComponent (1);
    mixer->getChannel (0)->getSoloParam ()->setValue (Tyx::Variant (1.), true);

    const char* wrong = R"(<document><PGROUPPARENT name="ParamGroupContainer">
<PGROUP name="in12,0"><PARAM name="level" value="0.25"/></PGROUP></PGROUPPARENT></document>)";
    EXPECT_FALSE (mixer->loadSceneFile (writeFile ("Scene/wrong.xml", wrong)));
    EXPECT_NE (value (param (adat2, "level")), 0.25);
    EXPECT_EQ (value (mixer->getChannel (0)->getSoloParam ()), 1.) << "a refused scene changes nothing";

    const char* scene = R"(<document><PGROUPPARENT name="XParamGroupContainer">
<PGROUP name="in12,0"><PARAM name="level" value="0.25"/></PGROUP>
<PGROUP name="in99,0"><PARAM name="level" value="0.5"/></PGROUP>
<PGROUP name="fx a"><PARAM name="fxrevroomsize" value="0.5"/></PGROUP>
<PGROUP name="fx A"><PARAM name="fxrevroomsize" value="0.75"/></PGROUP>
<PGROUP name="FX b"><PARAM name="fxrevroomsize" value="0.125"/></PGROUP>
</PGROUPPARENT></document>)";
    EXPECT_TRUE (mixer->loadSceneFile (writeFile ("Scene/good.xml", scene)));
    EXPECT_FLOAT_EQ (value (param (adat2, "level")), 0.25);
    EXPECT_FLOAT_EQ (value (param (unitA, "fxrevroomsize")), 0.5);
    EXPECT_FLOAT_EQ (value (param (unitB, "fxrevroomsize")), 0.75) << "\"fx A\" is not \"fx a\"; \"FX b\" is skipped";
    EXPECT_EQ (value (mixer->getChannel (0)->getSoloParam ()), 0.) << "a scene starts from no solo";

    EXPECT_FALSE (mixer->loadSceneFile (writeFile ("Scene/notxml.xml", "<document")));
    Tyx::Url missing;
    missing.fromPOSIXPath ((root + "/Scene/none.xml").c_str (), Tyx::IUrl::kFile);
    EXPECT_FALSE (mixer->loadSceneFile (missing));
}

TEST_F (OrvantixComponentTest, TheSnapshotOfTheSettingsIsLoadedAsAScene)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    Tyx::AutoPtr<Tyx::XmlNode> root = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String ("document"));
    // Each child goes over to its parent.
    Tyx::XmlNode* snapshot = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String ("ORVANTIX_SNAPSHOT")).detach ();
    root->addChild (snapshot);
    Tyx::XmlNode* body = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String ("PGROUPPARENT")).detach ();
    body->setAttribute ("name", "XParamGroupContainer");
    snapshot->addChild (body);
    Tyx::XmlNode* group = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String ("PGROUP")).detach ();
    group->setAttribute ("name", "in1,0");
    body->addChild (group);
    Tyx::XmlNode* level = Tyx::makeAuto<Tyx::XmlNode> (Tyx::String ("PARAM")).detach ();
    level->setAttribute ("name", "level");
    level->setAttribute ("value", "0.125");
    group->addChild (level);
    mixer->loadParams (*root);
    EXPECT_FLOAT_EQ (value (param (mixer->getChannel (1), "level")), 0.125);
}

TEST_F (OrvantixComponentTest, TheOX8ChannelAreaFollowsTheMainMonitorAndLimitsTheWindowWidth)
{
    openSimulator ("258:1001");
    auto* mixer = static_cast<OX8Component*> (makeModelMixer (258, 0x1001));
    Tyx::IDesktop* desktop = ::GetDesktop ();
    struct Case
    {
        const char* name;
        int32_t monitor;
        bool browser;
        bool master;
        int32_t width;
    };
    const Case cases[] = {
        {"1440 pixels", 1440, true, true, 740},
        {"1024 pixels: four strips", 1024, true, true, 296},
        {"1024 pixels, no master strips: eight", 1024, true, false, 592},
        {"1024 pixels, browser hidden: eight", 1024, false, true, 518 / 74 / 2 * 2 * 74},
        {"too narrow", 500, true, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        desktop->setMainMonitorRect (Tyx::Rect (0, 0, c.monitor, 768));
        param (mixer, "showBrowser")->setValue (Tyx::Variant (Tyx::int64 (c.browser ? 1 : 0)), true);
        param (mixer, "showmasterchannels")->setValue (Tyx::Variant (Tyx::int64 (c.master ? 1 : 0)), true);
        EXPECT_EQ (mixer->getChannelAreaWidth (), c.width);
    }
    EXPECT_TRUE (mixer->isLayoutRebuildPending ()) << "the switches only mark the layout";
    EXPECT_EQ (mixer->getMaxMixerWidth (), 1182);

    param (mixer, "showBrowser")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    param (mixer, "showmasterchannels")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    desktop->setMainMonitorRect (Tyx::Rect (0, 0, 1024, 768));
    mixer->prepareWindow ();
    mixer->openWindow ();
    ASSERT_NE (mixer->getWindow (), nullptr);
    mixer->updateDisplays ();
    EXPECT_FALSE (mixer->isLayoutRebuildPending ());
    Tyx::WindowSizeLimits limits;
    Tyx::UnknownPtr<Tyx::IWindowSizeLimits> (mixer->getWindow ())->getSizeLimits (limits);
    // 26 strips are shown: 8 analog, 2 S/PDIF, 8 ADAT and 8 computer returns, 74 pixels each.
    EXPECT_EQ (limits.minWidth, 296);
    EXPECT_EQ (limits.maxWidth, 1182);

    ChannelList& list = mixer->getChannelList ();
    for (Tyx::int32 i = 0; i < list.count (); i++)
    {
        const int32_t type = mixer->getChannel (i)->getChannelType ();
        EXPECT_EQ (mixer->isChannelShown (static_cast<ChannelItem*> (list.at (i))), type < kChannelEffectsReturn) << i;
    }
    param (mixer, "showadatchannels")->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    EXPECT_FALSE (mixer->canSelectChannel (10));
    EXPECT_TRUE (mixer->canSelectChannel (8));
}

TEST_F (OrvantixComponentTest, TheTickSendsOneCoefficientRecordPerStripAndFeedsTheMeters)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    control ("meter #0 2 1.0");         // the first S/PDIF strip: triple A + 0 at byte 28
    control ("meter #0 30 0.5");        // the main pair at 364 and 376
    control ("meter #0 31 0.25");
    control ("meter #0 32 0.1");        // output 0 at 388 and 400
    control ("meter #0 33 0.01");
    std::vector<Tyx::AutoPtr<Tyx::IView>> meters;
    for (Tyx::int32 i = 0; i < mixer->getChannelList ().count (); i++)
        meters.push_back (Tyx::adopt (mixer->getChannel (i)->createView ("METER", Tyx::Variant (), Tyx::Rect ())));
    clearLog ();
    mixer->updateDisplays ();

    const std::vector<std::string> records = setBytes (kRecordEQCoefficients);
    ASSERT_EQ (records.size (), size_t (mixer->getChannelList ().count ()));
    for (Tyx::int32 i = 0; i < mixer->getChannelList ().count (); i++)
    {
        SCOPED_TRACE (i);
        ChannelComponent* strip = mixer->getChannel (i);
        ASSERT_EQ (records[size_t (i)].size (), 222u * 2);
        char head[25];
        std::snprintf (head, sizeof (head), "96000000%02x000000%02x000000", strip->getNumber (), strip->getChannelType ());
        EXPECT_EQ (records[size_t (i)].substr (0, 24), head);
        EXPECT_EQ (records[size_t (i)].substr (180 * 2), std::string (42 * 2, '0'));
    }
    auto shown = [mixer] (Tyx::int32 index, Tyx::int32 channel) {
        return mixer->getChannel (index)->getLevelMeter ()->getShown (channel);
    };
    EXPECT_GT (shown (2, 0), 0.f) << "the first S/PDIF strip";
    EXPECT_EQ (shown (0, 0), 0.f);
    EXPECT_EQ (shown (3, 0), 0.f);
    ChannelComponent* main = mixer->findChannel (kChannelMain, 0);
    ChannelComponent* output = mixer->findChannel (kChannelOutput, 0);
    EXPECT_GT (main->getLevelMeter ()->getShown (0), main->getLevelMeter ()->getShown (1));
    EXPECT_GT (main->getLevelMeter ()->getShown (1), output->getLevelMeter ()->getShown (0));
    EXPECT_GT (output->getLevelMeter ()->getShown (0), output->getLevelMeter ()->getShown (1));
}

TEST_F (OrvantixComponentTest, NothingIsMeteredWhileDisconnectedOrLocked)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    mixer->prepareWindow ();
    mixer->openWindow ();
    ASSERT_NE (mixer->getWindow (), nullptr);
    Tyx::AutoPtr<Tyx::IView> meter = Tyx::adopt (mixer->getChannel (0)->createView ("METER", Tyx::Variant (), Tyx::Rect ()));
    auto shown = [mixer] { return mixer->getChannel (0)->getLevelMeter ()->getShown (0); };
    control ("meter #0 0 1.0");
    mixer->setLockUI (true);
    clearLog ();
    mixer->onIdleTimer ();
    EXPECT_EQ (shown (), 0.f);
    mixer->setLockUI (false);
    mixer->onIdleTimer ();
    EXPECT_GT (shown (), 0.f);

    control ("meter #0 0 0.0");
    control ("disconnect #0");
    const float before = shown ();
    mixer->updateDisplays ();
    EXPECT_EQ (shown (), before) << "a tick would have let the meter fall";
    control ("connect #0");
    mixer->updateDisplays ();
    EXPECT_LT (shown (), before);
}

TEST_F (OrvantixComponentTest, BusPoweredModelsHaveNoStripsAndNoMetering)
{
    openSimulator ("259:1001,260:1002,261:1003");
    for (uint64_t id : {0x1001u, 0x1002u, 0x1003u})
    {
        SCOPED_TRACE (id);
        const int32_t model = int32_t (0x1001 == id ? 259 : (0x1002 == id ? 260 : 261));
        OrvantixComponent* mixer = makeModelMixer (model, id);
        ASSERT_NE (mixer, nullptr);
        EXPECT_GT (mixer->getChannelList ().count (), 0);
        EXPECT_EQ (mixer->getChannel (0), nullptr);
        EXPECT_FALSE (mixer->isLocked ());
        mixer->setLockUI (true);
        EXPECT_FALSE (mixer->isLocked ());
        clearLog ();
        mixer->updateDisplays ();
        EXPECT_TRUE (setBytes (kRecordEQCoefficients).empty ());
        EXPECT_EQ (param (mixer, "mastersolo") == nullptr, model == 259);
        EXPECT_EQ (param (mixer, "enableYVM") == nullptr, model == 259);
    }
    EXPECT_TRUE (mixers->findMixer (0x1003)->canCast (OXU2Component::metaClass));
}

/// A menu that keeps what is added to it.
class RecordingContextMenu : public Tyx::Unknown, public Tyx::IMenu
{
public:
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<Tyx::IMenu> (this, iid, object))
            return Tyx::kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Unknown::retain (); }
    Tyx::uint32 release () override { return Unknown::release (); }
    Tyx::IMenuItem* addCommandItem (const Tyx::String& title, const Tyx::CString& category, const Tyx::CString& name) override
    {
        items.push_back (Tyx::MutableCString (title).str () + std::string ("|") + category.str () + "|" + name.str ());
        return nullptr;
    }
    void addSeparator () override { items.push_back ("-"); }
    void getContextName (Tyx::String&) override {}
    Tyx::int32 getInsertPosition () override { return Tyx::int32 (items.size ()); }
    void setInsertPosition (Tyx::int32) override {}
    Tyx::int32 countItems () override { return Tyx::int32 (items.size ()); }

    std::vector<std::string> items;
};

TEST_F (OrvantixComponentTest, TheActionMenuIsExtendedOnlyForItsOwnParameter)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    Tyx::AutoPtr<RecordingContextMenu> menu = Tyx::makeAuto<RecordingContextMenu> ();
    Tyx::AutoPtr<Tyx::Message> extend =
        Tyx::makeAuto<Tyx::Message> (Tyx::CString ("extendMenu"), Tyx::Variant (static_cast<Tyx::IMenu*> (menu.get ())));
    Tyx::IParameter* other = param (mixer, "showTab");
    mixer->notify (Tyx::UnknownPtr<Tyx::ISubject> (other), *extend);
    EXPECT_TRUE (menu->items.empty ());
    Tyx::UnknownPtr<Tyx::IMenuExtension> actions = param (mixer, "actionsmenu");
    ASSERT_TRUE (actions);
    actions->extendMenu (static_cast<Tyx::IMenu*> (menu.get ()));
    EXPECT_EQ (menu->items, (std::vector<std::string> {"Copy Mix to Aux...|actionsmenu|Copy Mix to Aux...",
                                                      "All HPF to OFF|actionsmenu|HPF to OFF", "-",
                                                      "Clear Solo|actionsmenu|Clear Solo"}));
}

} // namespace
