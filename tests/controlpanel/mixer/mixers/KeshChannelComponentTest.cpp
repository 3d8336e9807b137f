// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"
#include "tests/support/TreeFolders.h"

#include "controlpanel/app/shared/DeviceMeter.h"
#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/displays/EQDisplay.h"
#include "controlpanel/mixer/mixers/KeshChannelComponent.h"
#include "controlpanel/mixer/mixers/TabDragHoverControl.h"
#include "controlpanel/app/components/ViewTree.h"

#include "app/components/CurrentTheme.h"
#include "app/controls/UserControl.h"
#include "tests/support/DraggedFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Text.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/gui/IView.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

class KeshChannelComponentTest : public InterfaceMixerFixture
{
protected:
    void TearDown () override
    {
        Tyx::setCurrentTheme (nullptr);
        productTheme = nullptr;
        InterfaceMixerFixture::TearDown ();
    }

    /// The mixer of the model over the simulator (one device of each model with strips, the OX 2 first), with
    /// its detail page.
    OrvantixComponent* makeKeshMixer (int32_t model)
    {
        if (!simulatorOpen)
            openSimulator ("256:1001,257:1002,258:1003");
        simulatorOpen = true;
        OrvantixComponent* mixer = makeModelMixer (model, 0x1001 + uint64_t (model - 256));
        page = mixer ? mixer->getDetailPage () : nullptr;
        return mixer;
    }

    /// The program's own theme, as it is shipped, made the current one.
    void loadProductTheme () { productTheme = loadShippedTheme (); }

    Tyx::IParameter* pageParam (const char* name) const { return page ? page->findParameter (name) : nullptr; }
    static void set (Tyx::IParameter* parameter, double v)
    {
        ASSERT_NE (parameter, nullptr);
        parameter->setValue (Tyx::Variant (v), true);
    }
    static std::string text (Tyx::IParameter* parameter)
    {
        Tyx::String result;
        if (parameter)
            parameter->toString (result);
        return Tyx::Testing::utf8 (result);
    }
    static Tyx::KeyEvent key (Tyx::int32 code, Tyx::int32 modifiers = 0)
    {
        Tyx::KeyEvent event;
        event.eventType = Tyx::kKeyDown;
        event.virtualKey = code;
        event.modifiers = modifiers;
        return event;
    }
    void refresh (int32_t times)
    {
        for (int32_t i = 0; i < times; i++)
            page->refresh (48000.f);
    }

    /// The program-drawn controls of a class anywhere below the view.
    template <class Control>
    static void collect (Tyx::IView* view, std::vector<Control*>& found)
    {
        if (!view)
            return;
        if (Tyx::UnknownPtr<Tyx::IUserControlHost> host = view)
            if (auto* control = Tyx::unknownCast<Tyx::UserControl> (host->getUserControl ()))
                if (control->canCast (Control::metaClass))
                    found.push_back (static_cast<Control*> (control));
        Tyx::IViewChildren& children = view->getChildren ();
        for (Tyx::int32 i = 0; i < children.count (); i++)
            collect (children.getAt (i), found);
    }

    /// The parameter of the form control of that name below the view whose form has the controller, or null.
    static Tyx::IParameter* formControl (Tyx::IView* view, const char* name, Tyx::IUnknown* controller)
    {
        if (!view)
            return nullptr;
        Tyx::Variant owner;
        const bool owned = view->getAttribute (owner, Tyx::kAttrController) && owner.getObject () == controller;
        Tyx::IViewChildren& children = view->getChildren ();
        for (Tyx::int32 i = 0; i < children.count (); i++)
        {
            Tyx::IView* child = children.getAt (i);
            Tyx::UnknownPtr<Tyx::IFormControl> control (child);
            Tyx::String bound;
            if (owned && control)
                control->getParameterName (bound);
            if (owned && control && Tyx::Testing::utf8 (bound) == name)
                return control->getParameter ();
            if (Tyx::IParameter* found = formControl (child, name, controller))
                return found;
        }
        return nullptr;
    }

    KeshChannelComponent* page = nullptr;
    Tyx::AutoPtr<Tyx::ITheme> productTheme;
    bool simulatorOpen = false;
};

TEST_F (KeshChannelComponentTest, StartupMakesThePageOnlyForDevicesWithStrips)
{
    openSimulator ("256:1001,259:1002");
    OrvantixComponent* ox2 = makeModelMixer (256, 0x1001);
    KeshChannelComponent* made = ox2->getDetailPage ();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getFormName (), Tyx::CString ("KeshChannelOX2"));
    EXPECT_EQ (made->getAlternateFormName (), Tyx::CString ("KeshChannelOX"));
    EXPECT_EQ (ox2->findChildComponent (Tyx::String ("KeshChannel")), static_cast<Tyx::Component*> (made));
    Tyx::AutoPtr<Tyx::Object> copy = Tyx::adopt (made->clone ());
    auto* copied = Tyx::unknownCast<KeshChannelComponent> (copy->asUnknown ());
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->getFormName (), made->getFormName ());
    EXPECT_EQ (copied->countParameters (), made->countParameters ());

    // A device without strips: no page, and no view for it.
    OrvantixComponent* patched = makePatchedMixer (0x1002, [] (DeviceInfoRecord& info) { info.totalStrips = 0; });
    EXPECT_EQ (patched->getDetailPage (), nullptr);
    EXPECT_EQ (Tyx::AutoPtr<Tyx::IView> (Tyx::adopt (patched->createView ("KESHCONTAINER", Tyx::Variant (), Tyx::Rect ()))),
               nullptr);
}

TEST_F (KeshChannelComponentTest, AliasesFollowTheSelectedStripAndEditsReachTheStripsDevice)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    Tyx::IParameter* select = param (mixer, "select");
    ChannelComponent* analog1 = mixer->findChannel (kChannelAnalogIn, 1);
    ChannelComponent* effects = mixer->findChannel (kChannelEffectsReturn, 0);
    ChannelComponent* main = mixer->findChannel (kChannelMain, 0);
    ASSERT_TRUE (analog1 && effects && main);

    struct Case
    {
        const char* name;
        ChannelComponent* strip;
        int32_t showHPF;
        int32_t showPhase;
    };
    const Case cases[] = {
        {"analog input", analog1, 1, 1},
        {"effects return: no processing", effects, 0, 0},
        {"main: processing, no link", main, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (select, mixer->indexOfChannel (c.strip));
        for (const char* name : {"eqlg", "hpf", "link", "channelname", "gthresh"})
        {
            SCOPED_TRACE (name);
            Tyx::IParameter* own = c.strip->findParameter (name);
            Tyx::IParameter* alias = pageParam (name);
            ASSERT_NE (alias, nullptr);
            EXPECT_EQ (alias->getTarget (), own ? own->getTarget () : nullptr);
            EXPECT_EQ (alias->getState (Tyx::IParameter::kUnbound), own == nullptr);
        }
        EXPECT_EQ (value (pageParam ("showhpf")), c.showHPF);
        EXPECT_EQ (value (pageParam ("showphase")), c.showPhase);
    }

    // A page edit is an edit of the strip: its record, nothing else.
    set (select, 1);
    clearLog ();
    set (pageParam ("gthresh"), 0.25);
    EXPECT_EQ (setsOf (kRecordChannelParam), std::vector<std::string> {paramLine (0x1001, 1, kChannelAnalogIn, 0.25f, 41)});
    EXPECT_EQ (value (analog1->findParameter ("gthresh")), 0.25);

    // A selection without a strip leaves the page where it is.
    const Tyx::int32 count = mixer->getChannelList ().count ();
    Tyx::IParameter* behind = pageParam ("gthresh")->getTarget ();
    select->setMax (Tyx::Variant (Tyx::int64 (count + 4)));
    set (select, count + 2);
    EXPECT_EQ (pageParam ("gthresh")->getTarget (), behind);
}

TEST_F (KeshChannelComponentTest, KeysOpenStepAndCloseThePageByModel)
{
    // Each row: the key, then "showTab" and the page's tab after it (-1: no tab parameter), and whether the key
    // was the page's. The mixer offers every key to the page first; 12 and 14 stay the mixer's.
    struct Step
    {
        Tyx::int32 key;
        int32_t showTab;
        int32_t tab;
        bool handled;
    };
    struct Case
    {
        const char* name;
        int32_t model;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"OX 4: from the EQ down, back up, closed on the EQ", 257,
         {{15, 0, 2, false}, {13, 1, 2, true}, {13, 1, 1, true}, {13, 1, 0, true}, {13, 1, 0, true},
          {15, 1, 1, true}, {15, 1, 2, true}, {15, 0, 2, true}, {15, 0, 2, false}}},
        {"OX 2: from the gate up, back down, closed on the gate", 256,
         {{13, 1, 0, true}, {13, 1, 1, true}, {13, 1, 2, true}, {13, 1, 2, true}, {15, 1, 1, true},
          {15, 1, 0, true}, {15, 0, 0, true}}},
        {"OX 8 has no tabs: 13 opens, 15 closes", 258,
         {{15, 0, -1, false}, {13, 1, -1, true}, {13, 1, -1, false}, {15, 0, -1, true}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrvantixComponent* mixer = makeKeshMixer (c.model);
        ASSERT_NE (page, nullptr);
        Tyx::IParameter* showTab = param (mixer, "showTab");
        Tyx::IParameter* tab = pageParam ("keshchannelpage");
        EXPECT_EQ (tab != nullptr, c.model != 258);
        for (size_t i = 0; i < c.steps.size (); i++)
        {
            SCOPED_TRACE (i);
            const Step& step = c.steps[i];
            EXPECT_EQ (mixer->onKeyDown (key (step.key)), step.handled);
            EXPECT_EQ (value (showTab), step.showTab);
            EXPECT_EQ (tab ? value (tab) : -1., step.tab);
        }
        // With a modifier the keys are nobody's; the mixer's own keys still step the strips.
        EXPECT_FALSE (mixer->onKeyDown (key (13, Tyx::kModifierMask & 0x8)));
        EXPECT_EQ (value (showTab), c.steps.back ().showTab);
        EXPECT_TRUE (mixer->onKeyDown (key (14)));
        EXPECT_EQ (value (param (mixer, "select")), 1);
    }
}

TEST_F (KeshChannelComponentTest, CloseButtonAndShowTabNeedTheDevicesMixer)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    set (param (mixer, "showTab"), 1);
    EXPECT_TRUE (page->isShowTab ());
    set (pageParam ("closeKeshCh"), 1);
    EXPECT_EQ (value (param (mixer, "showTab")), 0);
    EXPECT_FALSE (page->isShowTab ());
    set (param (mixer, "showTab"), 2);          // the setup page counts as shown, as any page does
    EXPECT_TRUE (page->isShowTab ());

    auto alone = Tyx::makeAuto<KeshChannelComponent> (0x7777);     // a device without a mixer
    alone->setShowTab (1);
    EXPECT_FALSE (alone->isShowTab ());
    EXPECT_EQ (value (param (mixer, "showTab")), 2);
    EXPECT_FALSE (alone->onKeyDown (key (15)));
}

TEST_F (KeshChannelComponentTest, ReadoutsCountDownOnTheMixersTicks)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    param (mixer, "select")->performUpdate ();     // as the page's view does when it is made
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (page->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 300, 100)));
    ASSERT_NE (page->getEQDisplay (), nullptr);
    ASSERT_EQ (page->getEQDisplay ()->countBands (), 4);
    ChannelComponent* strip = mixer->getChannel (0);
    Tyx::IParameter* showGain2 = pageParam ("showgain2");
    Tyx::IParameter* info = pageParam ("eqinfo");

    set (pageParam ("eqlmg"), 0.8);
    EXPECT_EQ (value (showGain2), 1);
    const std::string line = "band: 2  freq: " + text (strip->findParameter ("eqlmf")) + "  gain: "
                             + text (strip->findParameter ("eqlmg"));
    EXPECT_EQ (text (info), line);
    EXPECT_NE (text (strip->findParameter ("eqlmg")), "");
    EXPECT_NE (text (strip->findParameter ("eqlmf")), "");

    // The mixer's tick refreshes the page: the line lasts 49 ticks, the gain readout 59.
    for (int32_t i = 0; i < 48; i++)
        mixer->updateDisplays ();
    EXPECT_EQ (text (info), line);
    mixer->updateDisplays ();
    EXPECT_EQ (text (info), "");
    refresh (58 - 49);
    EXPECT_EQ (value (showGain2), 1);
    refresh (1);
    EXPECT_EQ (value (showGain2), 0);

    // A frequency change hides a shown gain after 5 refreshes.
    set (pageParam ("eqhg"), 0.7);
    set (pageParam ("eqhhf"), 0.3);
    EXPECT_EQ (page->getLastBand (), 3);
    EXPECT_EQ (text (info).substr (0, 15), "band: 4  freq: ");
    refresh (4);
    EXPECT_EQ (value (pageParam ("showgain4")), 1);
    refresh (1);
    EXPECT_EQ (value (pageParam ("showgain4")), 0);

    // Choosing another strip is no EQ edit.
    set (param (mixer, "select"), 1);
    EXPECT_EQ (page->getBandCountdown (0), 0);
    EXPECT_EQ (value (pageParam ("showgain1")), 0);
}

TEST_F (KeshChannelComponentTest, WithoutTheLargeDisplayTheBandsAreNumberedAsOnThreeBands)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    param (mixer, "select")->performUpdate ();     // as the page's view does when it is made
    struct Case
    {
        const char* parameter;
        const char* start;
    };
    for (const Case& c : {Case {"eqlg", "band: 1  "}, Case {"eqhmg", "band: 2  "}, Case {"eqhg", "band: 3  "},
                          Case {"eqlmf", "band: 2  "}})
    {
        SCOPED_TRACE (c.parameter);
        set (pageParam (c.parameter), 0.9);
        EXPECT_EQ (text (pageParam ("eqinfo")).substr (0, 9), c.start);
    }
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (page->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 300, 100)));
    set (pageParam ("eqhmg"), 0.1);
    EXPECT_EQ (text (pageParam ("eqinfo")).substr (0, 9), "band: 3  ") << "four bands once the display says so";
}

TEST_F (KeshChannelComponentTest, DroppedPresetsChangeTheSelectedTabsValuesOnly)
{
    const std::string folder = root + "/Library/Kesh";
    std::filesystem::create_directories (folder);
    std::ofstream (folder + "/Voice.xml")
        << "<?xml version=\"1.0\"?><document><PGROUP><PARAM name=\"gthresh\" value=\"0.25\"/>"
           "<PARAM name=\"hpf\" value=\"0.5\"/><PARAM name=\"cthresh\" value=\"0.25\"/>"
           "<PARAM name=\"cOn\" value=\"1\"/><PARAM name=\"eqlg\" value=\"0.75\"/>"
           "<PARAM name=\"level\" value=\"0.125\"/></PGROUP></document>";
    struct Case
    {
        const char* name;
        int32_t model;
        int32_t tab;                        ///< -1: the model has none
        std::vector<const char*> changed;   ///< of the names above
    };
    const Case cases[] = {
        {"OX 4 on the compressor", 257, 1, {"cthresh", "cOn"}},
        {"OX 4 on the gate", 257, 0, {"gthresh", "hpf"}},
        {"OX 2 on the EQ", 256, 2, {"eqlg"}},
        {"OX 8: all it names", 258, -1, {"gthresh", "hpf", "cthresh", "cOn", "eqlg", "level"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrvantixComponent* mixer = makeKeshMixer (c.model);
        ASSERT_NE (page, nullptr);
        set (param (mixer, "select"), 1);
        if (c.tab >= 0)
            set (pageParam ("keshchannelpage"), c.tab);
        ChannelComponent* strip = mixer->getChannel (1);
        std::vector<double> before;
        const std::vector<const char*> names = {"gthresh", "hpf", "cthresh", "cOn", "eqlg", "level"};
        for (const char* name : names)
            before.push_back (value (strip->findParameter (name)));

        Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({folder + "/Voice.xml"});
        ASSERT_TRUE (page->canInsertData (drag, drag, nullptr));
        EXPECT_EQ (drag->getResult (), Tyx::kDropCopy);
        Tyx::Url file;
        file.fromPOSIXPath ((folder + "/Voice.xml").c_str (), Tyx::IUrl::kFile);
        ASSERT_TRUE (page->loadPresetFile (file));
        for (size_t i = 0; i < names.size (); i++)
        {
            SCOPED_TRACE (names[i]);
            const bool expected = std::any_of (c.changed.begin (), c.changed.end (),
                                               [&] (const char* n) { return std::string (n) == names[i]; });
            EXPECT_EQ (value (strip->findParameter (names[i])) != before[i], expected);
        }
        EXPECT_EQ (value (mixer->getChannel (0)->findParameter ("gthresh")), 0.) << "another strip";
    }
}

TEST_F (KeshChannelComponentTest, OnlyTheKeshFolderIsTakenAndTheFormViewShowsTheOverlay)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    loadProductTheme ();
    Tyx::AutoPtr<Tyx::IView> form = Tyx::adopt (mixer->createView ("KESHCONTAINER", Tyx::Variant (), Tyx::Rect ()));
    ASSERT_NE (form, nullptr);
    EXPECT_EQ (page->getFormView (), form.get ());
    struct Case
    {
        const char* name;
        std::string path;
        bool accepted;
    };
    const Case cases[] = {
        {"the library's folder", root + "/Library/Kesh/Voice.xml", true},
        {"small letters", root + "/Library/kesh/Voice.xml", false},
        {"Kesh in the name only", root + "/Library/MyKesh.xml", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({c.path});
        EXPECT_EQ (page->canInsertData (drag, drag, form), c.accepted);
        if (!c.accepted)
            continue;
        auto* handler = Tyx::unknownCast<CMDragHandler> (drag->getDragHandler ());
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getTarget (), page);
        Tyx::DragEvent event;
        event.session = drag;
        EXPECT_TRUE (handler->dragEnter (event));
        EXPECT_EQ (page->getDropNesting (), 1);
        EXPECT_TRUE (ViewTree::holds (form, page->getDropOverlay ()));
        handler->dragLeave (event);
        EXPECT_EQ (page->getDropOverlay (), nullptr);
    }

    // A drop through the handler hides the overlay and loads the file into the selected strip.
    const std::string folder = root + "/Library/Kesh";
    std::filesystem::create_directories (folder);
    std::ofstream (folder + "/Gate.xml") << "<?xml version=\"1.0\"?><document><PGROUP><PARAM name=\"gthresh\" value=\"0.5\"/>"
                                            "</PGROUP></document>";
    Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({folder + "/Gate.xml"});
    ASSERT_TRUE (page->canInsertData (drag, drag, form));
    Tyx::DragEvent event;
    event.session = drag;
    drag->getDragHandler ()->dragEnter (event);
    clearLog ();
    EXPECT_TRUE (drag->getDragHandler ()->drop (event));
    EXPECT_EQ (page->getDropOverlay (), nullptr);
    EXPECT_EQ (value (mixer->getSelectedChannel ()->findParameter ("gthresh")), 0.5);
    EXPECT_EQ (setsOf (kRecordChannelParam), std::vector<std::string> {paramLine (0x1001, 0, kChannelAnalogIn, 0.5f, 41)});
}

TEST_F (KeshChannelComponentTest, TheShippedFormsMakeEveryViewAndFindEveryParameter)
{
    struct Case
    {
        const char* name;
        int32_t model;
        size_t tabs;
    };
    for (const Case& c : {Case {"OX 2", 256, 3}, Case {"OX 4", 257, 3}, Case {"OX 8", 258, 0}})
    {
        SCOPED_TRACE (c.name);
        OrvantixComponent* mixer = makeKeshMixer (c.model);
        ASSERT_NE (page, nullptr);
        loadProductTheme ();
        const Tyx::int32 reportsBefore = productTheme->countReports ();
        Tyx::AutoPtr<Tyx::IView> form = Tyx::adopt (mixer->createView ("KESHCONTAINER", Tyx::Variant (), Tyx::Rect ()));
        ASSERT_NE (form, nullptr);
        for (Tyx::int32 i = reportsBefore; i < productTheme->countReports (); i++)
        {
            Tyx::String report;
            productTheme->getReport (i, report);
            ADD_FAILURE () << Tyx::Testing::utf8 (report);
        }
        EXPECT_NE (page->getEQDisplay (), nullptr);
        EXPECT_NE (page->getGateMeter (), nullptr);
        EXPECT_NE (page->getCompMeter (), nullptr);
        EXPECT_TRUE (page->getGateMeter ()->isReverse ());
        std::vector<Devices::TabDragHoverControl*> tabs;
        collect (form.get (), tabs);
        ASSERT_EQ (tabs.size (), c.tabs);
        for (size_t i = 0; i < tabs.size (); i++)
        {
            EXPECT_EQ (tabs[i]->getTabValue (), Tyx::int32 (i)) << "each tab's own style";
            EXPECT_EQ (tabs[i]->getSize ().getWidth (), 100) << "the tab it sits in, not the page";
        }
        // The page shows the selected strip once its view exists.
        EXPECT_NE (pageParam ("eqlg")->getTarget (), nullptr);
        Tyx::setCurrentTheme (nullptr);
        productTheme = nullptr;
    }
}

TEST_F (KeshChannelComponentTest, HoveringAPresetOverATabForHalfASecondSwitchesToIt)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    loadProductTheme ();
    Tyx::AutoPtr<Tyx::IView> form = Tyx::adopt (mixer->createView ("KESHCONTAINER", Tyx::Variant (), Tyx::Rect ()));
    std::vector<Devices::TabDragHoverControl*> tabs;
    collect (form.get (), tabs);
    ASSERT_EQ (tabs.size (), 3u);
    Devices::TabDragHoverControl* eqTab = tabs[2];
    Tyx::IParameter* tab = pageParam ("keshchannelpage");

    // The hover runs on a clock of the test's own; the drop after it on the real one.
    std::optional<Tyx::Testing::FakeClock> clock (std::in_place, 5000);
    auto turnAt = [&clock] (Tyx::int64 ticks) {
        clock->set (ticks);
        GetGUI ()->runOnce ();
    };
    Tyx::AutoPtr<Tyx::IDragOperation> preset = Tyx::Testing::dragOfFiles ({root + "/Library/Kesh/Voice.xml"});
    Tyx::AutoPtr<Tyx::IDragOperation> other = Tyx::Testing::dragOfFiles ({root + "/Library/kesh/Voice.xml"});
    Tyx::DragEvent drag;
    drag.session = other;
    drag.eventType = Tyx::kDragEnter;
    EXPECT_FALSE (eqTab->getView ()->handleEvent (drag));

    drag.session = preset;
    EXPECT_TRUE (eqTab->getView ()->handleEvent (drag));
    turnAt (5400);
    drag.eventType = Tyx::kDragLeave;
    eqTab->getView ()->handleEvent (drag);
    turnAt (5600);
    EXPECT_EQ (value (tab), 0) << "left before the time was up";

    drag.eventType = Tyx::kDragEnter;
    eqTab->getView ()->handleEvent (drag);
    turnAt (6099);
    EXPECT_EQ (value (tab), 0);
    turnAt (6100);
    EXPECT_EQ (value (tab), 2);
    clock.reset ();

    // Dropped on the tab, the preset loads into the page: the EQ's values of the selected strip only.
    const std::string folder = root + "/Library/Kesh";
    std::filesystem::create_directories (folder);
    std::ofstream (folder + "/Voice.xml") << "<?xml version=\"1.0\"?><document><PGROUP><PARAM name=\"eqlg\" value=\"0.75\"/>"
                                             "<PARAM name=\"gthresh\" value=\"0.25\"/></PGROUP></document>";
    ChannelComponent* selected = mixer->getSelectedChannel ();
    ASSERT_NE (selected, nullptr);
    drag.eventType = Tyx::kDrop;
    EXPECT_TRUE (eqTab->getView ()->handleEvent (drag));
    EXPECT_EQ (value (selected->findParameter ("eqlg")), 0.75);
    EXPECT_EQ (value (selected->findParameter ("gthresh")), 0.);
}

TEST_F (KeshChannelComponentTest, ThePageMetersShowTheSelectedStripsReductionsOnly)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    std::vector<Tyx::AutoPtr<Tyx::IView>> meters;
    for (Tyx::int32 i = 0; i < 2; i++)
        for (const char* name : {"GATEMETER", "COMPMETER"})
            meters.push_back (Tyx::adopt (mixer->getChannel (i)->createView (name, Tyx::Variant (), Tyx::Rect ())));
    for (const char* name : {"GATEMETER", "COMPMETER"})
        meters.push_back (Tyx::adopt (page->createView (name, Tyx::Variant (), Tyx::Rect ())));
    control ("meter #0 0 1.0 0.5 0.25");
    control ("meter #0 1 1.0 0.125 0.0625");
    set (param (mixer, "select"), 1);
    mixer->updateDisplays ();

    ChannelComponent* selected = mixer->getChannel (1);
    ChannelComponent* other = mixer->getChannel (0);
    EXPECT_LT (page->getGateMeter ()->getShown (0), 1.f);
    EXPECT_EQ (page->getGateMeter ()->getShown (0), selected->getGateMeter ()->getShown (0));
    EXPECT_EQ (page->getCompMeter ()->getShown (0), selected->getCompMeter ()->getShown (0));
    EXPECT_NE (page->getGateMeter ()->getShown (0), other->getGateMeter ()->getShown (0));
    EXPECT_NE (page->getCompMeter ()->getShown (0), other->getCompMeter ()->getShown (0));

    // Once its meters are gone the page is fed nothing, and the tick goes on.
    meters.pop_back ();
    meters.pop_back ();
    EXPECT_EQ (page->getGateMeter (), nullptr);
    mixer->updateDisplays ();
}

TEST_F (KeshChannelComponentTest, EditsInTheWindowsPageAndStripReachTheDeviceAsTheStripsRecords)
{
    OrvantixComponent* mixer = makeKeshMixer (256);
    ASSERT_NE (page, nullptr);
    loadProductTheme ();
    mixer->prepareWindow ();
    mixer->openWindow ();
    Tyx::IView* window = mixer->getWindowView ();
    ASSERT_NE (window, nullptr);
    ChannelComponent* analog1 = mixer->findChannel (kChannelAnalogIn, 1);
    Tyx::IUnknown* pageController = static_cast<Tyx::IController*> (page);
    Tyx::IUnknown* stripController = static_cast<Tyx::IController*> (analog1);

    // Selecting the second strip (as its select button does) points the page's controls at it.
    analog1->selectInMixer ();
    EXPECT_EQ (value (param (mixer, "select")), 1);
    EXPECT_EQ (value (analog1->findParameter ("hpOn")), 0) << "bringing the device up to date kept the filter off";

    struct Case
    {
        const char* name;
        Tyx::IUnknown* controller;
        const char* parameter;
        double v;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"page: the high-pass switches itself on first", pageController, "hpf", 0.5,
         {paramLine (0x1001, 1, kChannelAnalogIn, 1.f, 80), paramLine (0x1001, 1, kChannelAnalogIn, 0.5f, 21)}},
        {"page: an EQ gain", pageController, "eqlmg", 0.75, {paramLine (0x1001, 1, kChannelAnalogIn, 0.75f, 31)}},
        {"strip: a send", stripController, "aux1", 0.25, {paramLine (0x1001, 1, kChannelAnalogIn, 0.25f, 3)}},
        {"page: the compressor's automatic timing", pageController, "cauto", 1,
         {paramLine (0x1001, 1, kChannelAnalogIn, 1.f, 74)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tyx::IParameter* control = formControl (window, c.parameter, c.controller);
        ASSERT_NE (control, nullptr);
        clearLog ();
        set (control, c.v);
        EXPECT_EQ (setsOf (kRecordChannelParam), c.records);
        EXPECT_EQ (value (analog1->findParameter (c.parameter)), c.v);
        EXPECT_EQ (value (pageParam (c.parameter)), c.v) << "the page shows the strip's value";
    }
    EXPECT_FALSE (analog1->findParameter ("cattack")->isEnabled ()) << "the page's edit ran the strip's rules";
    EXPECT_EQ (text (pageParam ("eqinfo")).substr (0, 15), "band: 2  freq: ");
}

} // namespace
