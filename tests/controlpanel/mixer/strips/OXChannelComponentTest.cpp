// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/StripFixture.h"

#include "controlpanel/mixer/strips/ChannelParamTable.h"

#include "core/xml/XmlNode.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Veltaron;
using Tyx::IParameter;
using Veltaron::Testing::StripFixture;
using Veltaron::Testing::addParam;
using Veltaron::Testing::StripMixer;

namespace {

// The same device id appears as "1001" in the simulator spec and in the control commands, and
// every expected record line below names it.
constexpr uint64_t kInterfaceStripDevice = 0x1001;

} // namespace

TEST_F (StripFixture, MovingTheHighPassSwitchesItOnFirst)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    ASSERT_NE (left, nullptr);
    IParameter* hpf = left->findParameter ("hpf");
    ASSERT_NE (hpf, nullptr);
    // The switch must start off, so that the first move of the frequency is the one that has to
    // switch it on.
    ASSERT_EQ (value (left->getParam (ChannelParamTable::kHighPassOn)), 0.0);

    clearLog ();
    // A move from the user sends two records in a fixed order: id 80 at 1.0 first, then the
    // frequency itself at id 21 with 0.4. The device is therefore switched on before it gets the
    // new frequency.
    hpf->setValue (Tyx::Variant (0.4), true);
    EXPECT_EQ (paramSets (), (std::vector<std::string> {paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 1.0f, 80),
                                                        paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.4f, 21)}));
    clearLog ();
    // The switch is already on now, so a second move sends only the frequency record; the switch
    // record is not sent again.
    hpf->setValue (Tyx::Variant (0.5), true);
    EXPECT_EQ (paramSets (), std::vector<std::string> {paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.5f, 21)});
}

TEST_F (StripFixture, BringingTheDeviceUpToDateKeepsTheHighPassOff)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    ASSERT_NE (left, nullptr);
    IParameter* on = left->getParam (ChannelParamTable::kHighPassOn);
    // Passing false as the second argument leaves the switch at 0, as the next assertion checks.
    // This is unlike the true used in the test above.
    left->findParameter ("hpf")->setValue (Tyx::Variant (0.4), false);
    ASSERT_EQ (value (on), 0.0);

    clearLog ();
    // The sets are searched instead of compared whole: only these three records matter here, and
    // updateParams may send others too.
    left->updateParams ();
    EXPECT_EQ (value (on), 0.0);
    const std::vector<std::string> sets = paramSets ();
    EXPECT_NE (std::find (sets.begin (), sets.end (), paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.4f, 21)), sets.end ());
    EXPECT_NE (std::find (sets.begin (), sets.end (), paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.0f, 80)), sets.end ());
    // Bringing the device up to date must send the switch as off (0.0 at id 80) and never as on,
    // because a re-sent frequency is not a move.
    EXPECT_EQ (std::find (sets.begin (), sets.end (), paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 1.0f, 80)), sets.end ());
}

TEST_F (StripFixture, ANewSampleRateSendsTheHighPassAgainAndKeepsItOff)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    ASSERT_NE (left, nullptr);
    // The EQ view is held by the AutoPtr for the whole test, so the rate changes below happen
    // while an EQ view of the strip exists.
    Tyx::AutoPtr<Tyx::IView> eq = Tyx::adopt (left->createView ("EQ", Tyx::Variant (), Tyx::Rect (0, 0, 60, 36)));
    ASSERT_TRUE (eq);
    IParameter* on = left->getParam (ChannelParamTable::kHighPassOn);
    left->findParameter ("hpf")->setValue (Tyx::Variant (0.4), false);
    // The first rate is set before the log is cleared, so only the change from 48000 to 96000 is
    // measured.
    left->setSampleRate (48000.f);
    ASSERT_EQ (value (on), 0.0);

    clearLog ();
    // A different rate re-sends just the frequency record (0.4 at id 21) and no switch record.
    left->setSampleRate (96000.f);
    EXPECT_EQ (paramSets (), std::vector<std::string> {paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.4f, 21)});
    EXPECT_EQ (value (on), 0.0) << "a new rate is no user's move of the frequency";
    EXPECT_FLOAT_EQ (float (value (left->findParameter ("hpf"))), 0.4f) << "re-sent, not moved";

    clearLog ();
    // Setting 96000 a second time repeats the current rate, so nothing may be sent.
    left->setSampleRate (96000.f);
    EXPECT_TRUE (paramSets ().empty ()) << "the same rate changes no curve";
}

TEST_F (StripFixture, AutomaticCompressorTimingDisablesAttackAndRelease)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    IParameter* attack = left->getParam (ChannelParamTable::kCompAttack);
    IParameter* release = left->getParam (ChannelParamTable::kCompRelease);
    ASSERT_TRUE (attack && release);
    clearLog ();
    // Switching "cauto" on sends only its own record (1.0 at id 74) and disables attack and
    // release. Switching it off enables both again without any clearing of the log in between.
    left->findParameter ("cauto")->setValue (Tyx::Variant (1.0), true);
    EXPECT_FALSE (attack->isEnabled ());
    EXPECT_FALSE (release->isEnabled ());
    EXPECT_EQ (paramSets (), std::vector<std::string> {paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 1.0f, 74)});
    left->findParameter ("cauto")->setValue (Tyx::Variant (0.0), true);
    EXPECT_TRUE (attack->isEnabled ());
    EXPECT_TRUE (release->isEnabled ());
}

TEST_F (StripFixture, LinkingHardPansAndHandsTheLinkablesToThePartner)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    OXChannelComponent* right = strip (kChannelAnalogIn, 1);
    ASSERT_TRUE (left && right);
    // Unlinked, the strips go their own ways.
    left->findParameter ("aux2")->setValue (Tyx::Variant (0.25), true);
    // The right strip gets a different aux2 from the left so the copy made on linking is visible:
    // after linking it must read the left's 0.25, not 0.75.
    right->findParameter ("aux2")->setValue (Tyx::Variant (0.75), true);
    EXPECT_EQ (value (right->findParameter ("aux2")), 0.75);
    left->findParameter ("pan2")->setValue (Tyx::Variant (0.125), true); // not linkable on this device

    clearLog ();
    // Linking from the left strip links both strips. It pans them hard apart and copies the
    // linkable values across to the partner.
    left->findParameter ("link")->setValue (Tyx::Variant (1.0), true);
    EXPECT_TRUE (left->getLinkState ());
    EXPECT_TRUE (left->isLinked ());
    EXPECT_TRUE (right->isLinked ());
    const auto sets = paramSets ();
    for (const std::string& line : sets)
        EXPECT_NE (line.substr (line.size () - 8), "36000000") << line; // no record for tag 54
    // This guard makes sure the two indexed lines exist before they are read.
    ASSERT_GE (sets.size (), 2u);
    EXPECT_EQ (sets[0], paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.0f, 1)); // hard left
    EXPECT_EQ (sets[1], paramLine (kInterfaceStripDevice, 1, kChannelAnalogIn, 1.0f, 1)); // mirrored: hard right
    EXPECT_EQ (value (left->findParameter ("pan")), 0.0);
    EXPECT_EQ (value (right->findParameter ("pan")), 1.0);
    // The first four aux pans are panned hard like the main pan: 0.0 on the left strip and 1.0 on
    // the right.
    for (const char* auxPan : {"auxpan12", "auxpan34", "auxpan56", "auxpan78"})
    {
        SCOPED_TRACE (auxPan);
        EXPECT_EQ (value (left->findParameter (auxPan)), 0.0);
        EXPECT_EQ (value (right->findParameter (auxPan)), 1.0);
    }
    // The last aux pan of the left strip keeps its starting 0.5 when linking.
    EXPECT_EQ (value (left->findParameter ("auxpan910")), 0.5);
    EXPECT_EQ (value (right->findParameter ("aux2")), 0.25); // taken over from the left
    EXPECT_EQ (value (right->findParameter ("pan2")), 0.5);  // not linkable: kept
    // The copied aux2 is also sent to the device as a record for strip 1 (0.25 at id 4), not only
    // stored locally.
    EXPECT_NE (std::find (sets.begin (), sets.end (), paramLine (kInterfaceStripDevice, 1, kChannelAnalogIn, 0.25f, 4)), sets.end ());

    // A second "on" is no change of the switch: nothing is panned or copied again.
    left->findParameter ("pan")->setValue (Tyx::Variant (0.5), true);
    clearLog ();
    // The link is set to 1.0 while it is already on. The centred pan set just before survives, and
    // no record goes out.
    left->getLinkParam ()->setValue (Tyx::Variant (1.0), true);
    EXPECT_TRUE (paramSets ().empty ());
    EXPECT_EQ (value (left->findParameter ("pan")), 0.5);
}

TEST_F (StripFixture, LinkingARightStripPansItHardRightButLeavesTheLastAuxPan)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* right = strip (kChannelAnalogIn, 1);
    // auxpan910 is moved before linking, to show that linking keeps it at 0.25 instead of panning
    // it.
    right->findParameter ("auxpan910")->setValue (Tyx::Variant (0.25), true);
    right->findParameter ("link")->setValue (Tyx::Variant (1.0), true);
    // A right strip that starts the link is panned hard right, and its left partner is panned hard
    // left.
    EXPECT_EQ (value (right->findParameter ("auxpan78")), 1.0);
    EXPECT_EQ (value (right->findParameter ("auxpan910")), 0.25);
    EXPECT_EQ (value (strip (kChannelAnalogIn, 0)->findParameter ("auxpan78")), 0.0);
    // Linked, the last aux pan is mirrored inverted like the others.
    right->findParameter ("auxpan910")->setValue (Tyx::Variant (0.125), true);
    // Once linked, 0.125 on the right strip mirrors to 1 - 0.125 = 0.875 on the left.
    EXPECT_EQ (value (strip (kChannelAnalogIn, 0)->findParameter ("auxpan910")), 0.875);
}

TEST_F (StripFixture, ALinkedPairMirrorsPansInvertedTheFaderAlwaysAndTheRestWhenLinkable)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    OXChannelComponent* right = strip (kChannelAnalogIn, 1);
    // Linking from the right strip links the left one as well, so the left can drive the pair
    // below.
    right->findParameter ("link")->setValue (Tyx::Variant (1.0), true);
    ASSERT_TRUE (left->isLinked ());

    clearLog ();
    // Pan mirrors inverted: 0.3 on the left gives 1 - 0.3 = 0.7 on the right. The left's record
    // goes out first, then the right's.
    left->findParameter ("pan")->setValue (Tyx::Variant (0.3), true);
    const auto sets = paramSets ();
    ASSERT_GE (sets.size (), 2u);
    EXPECT_EQ (sets[0], paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.3f, 1));
    EXPECT_EQ (sets[1], paramLine (kInterfaceStripDevice, 1, kChannelAnalogIn, 0.7f, 1));
    EXPECT_EQ (float (value (right->findParameter ("pan"))), 0.7f);
    EXPECT_EQ (float (value (left->findParameter ("pan"))), 0.3f); // the echo stops at single precision
    // Any further lines are echoes of the left pan, and each must carry the same 0.3 at id 1.
    for (size_t i = 2; i < sets.size (); i++)
        EXPECT_EQ (sets[i], paramLine (kInterfaceStripDevice, 0, kChannelAnalogIn, 0.3f, 1)) << "echo " << i;

    left->findParameter ("level")->setValue (Tyx::Variant (0.5), true); // the fader: always
    EXPECT_EQ (value (right->findParameter ("level")), 0.5);
    left->findParameter ("aux2")->setValue (Tyx::Variant (0.5), true); // linkable on this device
    EXPECT_EQ (value (right->findParameter ("aux2")), 0.5);
    left->findParameter ("pan2")->setValue (Tyx::Variant (0.25), true); // not linkable
    // pan2 on the right keeps its default 0.5 because it is not linkable.
    EXPECT_EQ (value (right->findParameter ("pan2")), 0.5);
}

TEST_F (StripFixture, TheMainFaderIsSentButNeverMirrored)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* main = strip (kChannelMain, 0);
    ASSERT_NE (main, nullptr);
    clearLog ();
    // The main strip sends exactly one record, its fader at id 0 for position 0 of kChannelMain,
    // and nothing is mirrored to another strip.
    main->findParameter ("level")->setValue (Tyx::Variant (0.5), true);
    EXPECT_EQ (paramSets (), std::vector<std::string> {paramLine (kInterfaceStripDevice, 0, kChannelMain, 0.5f, 0)});
    // All log lines are scanned here, not only the sets, so that any request the output makes is
    // covered.
    const auto gets = logLines ();
    for (const std::string& line : gets)
        EXPECT_EQ (line.find (" 106 "), std::string::npos) << "an output asks for no link: " << line;
}

TEST_F (StripFixture, ARefusedRecordPutsTheValueBackLogsItOnceAndStopsMirroring)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    OXChannelComponent* right = strip (kChannelAnalogIn, 1);
    // The pair is linked first so that the refused values can be checked on both strips.
    left->findParameter ("link")->setValue (Tyx::Variant (1.0), true);
    // 0.5 is the last fader value the device accepts before it starts refusing.
    left->findParameter ("level")->setValue (Tyx::Variant (0.5), true);
    // From here on, the simulator answers sets of record 109 with status -1; the debug line
    // checked below reports it as a refused record.
    control ("status 1001 109 -1 set");
    clearLog ();

    Tyx::ILogger& logger = *GetLogger ();
    const Tyx::int32 level = logger.getLevel ();
    // Debug level lets the refusal message reach stderr. The old level is restored right after the
    // capture so that later tests keep it.
    logger.setLevel (Tyx::kLogDebug);
    ::testing::internal::CaptureStderr ();
    // Three changes are refused in turn: the mute, then two fader moves.
    left->findParameter ("mute")->setValue (Tyx::Variant (1.0), true);
    left->findParameter ("level")->setValue (Tyx::Variant (0.25), true);
    left->findParameter ("level")->setValue (Tyx::Variant (0.125), true);
    const std::string logged = ::testing::internal::GetCapturedStderr ();
    logger.setLevel (level);

    EXPECT_EQ (value (left->findParameter ("mute")), 0.0) << "the device kept the strip unmuted";
    EXPECT_EQ (value (left->findParameter ("level")), double (0.5f)) << "the value the device took last";
    EXPECT_EQ (value (right->findParameter ("mute")), 0.0);
    EXPECT_EQ (value (right->findParameter ("level")), double (0.5f));
    EXPECT_EQ (paramSets ().size (), 3u) << "each refused change was asked once, and nothing was written back";
    EXPECT_EQ (std::count (logged.begin (), logged.end (), '\n'), 2) << logged;
    EXPECT_NE (logged.find ("[debug] in0,0,2: the device refused record 109"), std::string::npos) << logged;

    // Status 0 makes the simulator accept record 109 again, and mirroring resumes: the right fader
    // follows 0.25.
    control ("status 1001 109 0 set");
    left->findParameter ("level")->setValue (Tyx::Variant (0.25), true);
    EXPECT_EQ (value (right->findParameter ("level")), 0.25);
}

TEST_F (StripFixture, ALinkLoadedWithAPresetIsOnlyRecorded)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* left = strip (kChannelAnalogIn, 0);
    OXChannelComponent* right = strip (kChannelAnalogIn, 1);
    right->findParameter ("aux2")->setValue (Tyx::Variant (0.75), true);
    Tyx::XmlNode group (Tyx::String ("PGROUP"));
    // The preset group holds a single entry, link set to 1.
    addParam (group, "link", "1");
    clearLog ();
    // Loading a link from a preset only records the state. Nothing is sent, the pan stays centred
    // at 0.5, the partner keeps its aux2 of 0.75, and the strip is no longer loading afterwards.
    left->loadParams (group, 0, true);
    EXPECT_TRUE (left->getLinkState ());
    EXPECT_FALSE (left->isLoading ());
    EXPECT_TRUE (paramSets ().empty ());
    EXPECT_EQ (value (left->findParameter ("pan")), 0.5);
    EXPECT_EQ (value (right->findParameter ("aux2")), 0.75);
}

TEST_F (StripFixture, OutputsSwitchTheEffectsReturnsToTheirBus)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    OXChannelComponent* fxA = strip (kChannelEffectsReturn, 0);
    OXChannelComponent* fxB = strip (kChannelEffectsReturn, 1);
    OXChannelComponent* output = strip (kChannelOutput, 0);
    OXChannelComponent* main = strip (kChannelMain, 0);
    ASSERT_TRUE (fxA && fxB && output && main);
    // Ids 55 to 58 of effects return A are its bus parameters. Each of them starts at 1.0, and 1.0
    // is also its default.
    for (int32_t tag = 55; tag <= 58; tag++)
    {
        IParameter* bus = fxA->getParam (tag);
        ASSERT_NE (bus, nullptr) << tag;
        EXPECT_EQ (value (bus), 1.0);
        EXPECT_EQ (bus->getDefault ().asDouble (), 1.0);
    }
    output->findParameter ("fxbret2bus")->setValue (Tyx::Variant (0.0), true); // output 0: tag 56 of return B
    main->findParameter ("fxaret2bus")->setValue (Tyx::Variant (0.0), true);   // main: tag 55 of return A
    // Each alias reaches only its own return and only the id for its own output: return B's 55 and
    // return A's 56 stay at 1.0.
    EXPECT_EQ (value (fxB->getParam (56)), 0.0);
    EXPECT_EQ (value (fxB->getParam (55)), 1.0);
    EXPECT_EQ (value (fxA->getParam (55)), 0.0);
    EXPECT_EQ (value (fxA->getParam (56)), 1.0);
    // Output 0 uses id 56 for return A as well as for return B, so its fxaret2bus alias targets
    // return A's id 56.
    EXPECT_EQ (output->findParameter ("fxaret2bus")->getTarget (), fxA->getParam (56));
}

TEST_F (StripFixture, OutputsWithoutEffectsReturnsBindNothing)
{
    openSimulator ("256:1001");
    // The mixer is created without its strips so that the device info can be edited first.
    // buildStrips then uses an effects unit count of 0.
    mixer = addMixer<StripMixer> (StripMixer::create (kInterfaceStripDevice, false));
    mixer->editDeviceInfo ().effectsUnitCount = 0; // as a device that reports no effects units
    mixer->buildStrips ();
    EXPECT_EQ (strip (kChannelEffectsReturn, 0), nullptr);
    for (OXChannelComponent* output : {strip (kChannelOutput, 0), strip (kChannelMain, 0)})
    {
        ASSERT_NE (output, nullptr);
        for (const char* name : {"fxaret2bus", "fxbret2bus"})
        {
            IParameter* alias = output->findParameter (name);
            ASSERT_NE (alias, nullptr) << name;
            // Without effects returns, both aliases still exist on every output but have no
            // target, and the output's own fader is still there.
            EXPECT_EQ (alias->getTarget (), nullptr) << name;
        }
        EXPECT_NE (output->findParameter ("level"), nullptr);
    }
}

TEST_F (StripFixture, AModelWithoutStripsGetsItemsThatHoldNone)
{
    openSimulator ("259:1002");
    // Model 0x1002 on simulator 259 lists more than three channel items, yet each item holds no
    // strip and no analog input can be found.
    mixer = addMixer<StripMixer> (StripMixer::create (0x1002));
    ASSERT_GT (mixer->getChannelList ().count (), 3);
    for (Tyx::int32 i = 0; i < mixer->getChannelList ().count (); i++)
        EXPECT_EQ (mixer->getChannel (i), nullptr) << i;
    EXPECT_EQ (mixer->findChannel (kChannelAnalogIn, 0), nullptr);
}

TEST_F (StripFixture, PositionsFollowTheDeviceCounts)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    // Counts that agree with each other: every position is the strip's index in the list.
    for (Tyx::int32 i = 0; i < mixer->getChannelList ().count (); i++)
    {
        auto* oxStrip = static_cast<OXChannelComponent*> (mixer->getChannel (i));
        ASSERT_NE (oxStrip, nullptr);
        EXPECT_EQ (oxStrip->getChannelPosition (), i);
    }
    // Each address starts with "in" and the strip's position: computer return 0 sits at 4, S/PDIF
    // R at 3, effects return 1 at 7 and main at 9.
    EXPECT_EQ (std::string (strip (kChannelComputerReturn, 0)->getNetworkAddress ().str ()), "in4,0,5");
    EXPECT_EQ (std::string (strip (kChannelSpdifIn, 1)->getNetworkAddress ().str ()), "in3,0,3");
    EXPECT_EQ (std::string (strip (kChannelEffectsReturn, 1)->getNetworkAddress ().str ()), "in7,0");
    EXPECT_EQ (std::string (strip (kChannelMain, 0)->getNetworkAddress ().str ()), "in9,0");
}

TEST_F (StripFixture, PositionsOfCountsThatDisagreeAreComputedAllTheSame)
{
    openSimulator ("256:1001");
    StripMixer* odd = mixer = addMixer<StripMixer> (StripMixer::create (kInterfaceStripDevice, false));
    DeviceInfoRecord& info = odd->editDeviceInfo ();
    // These counts disagree with the list actually built: 20 strips before the returns, 3 effects
    // units and 40 strips in total.
    info.stripsBeforeReturns = 20;
    info.effectsUnitCount = 3;
    info.totalStrips = 40;
    odd->buildStrips ();
    auto* fx = static_cast<OXChannelComponent*> (odd->findChannel (kChannelEffectsReturn, 1));
    auto* out = static_cast<OXChannelComponent*> (odd->findChannel (kChannelOutput, 0));
    auto* main = static_cast<OXChannelComponent*> (odd->findChannel (kChannelMain, 0));
    ASSERT_TRUE (fx && out && main);
    // Effects return 1 comes right after the 20 strips before the returns: 20 + 1 = 21.
    EXPECT_EQ (fx->getChannelPosition (), 21);
    // Output 0 comes after the 3 effects returns: 20 + 3 = 23.
    EXPECT_EQ (out->getChannelPosition (), 23);
    // Main is the last of 40 strips: 40 - 1 = 39, and its network address uses that same position.
    EXPECT_EQ (main->getChannelPosition (), 39);
    EXPECT_EQ (std::string (main->getNetworkAddress ().str ()), "in39,0");
    // With these counts the position no longer equals the strip's index in the channel list.
    EXPECT_NE (odd->indexOfChannel (main), 39);
}

TEST_F (StripFixture, ChannelNamesAndOneNameWatcherPerStrip)
{
    ASSERT_NE (startMixer ("256:1001", kInterfaceStripDevice), nullptr);
    // The watcher count is taken before any names are asked for, so that only the name watchers
    // are counted below.
    const Tyx::int32 valueWatchers = mixer->countNetworkWatchers ();
    const Tyx::int32 strips = mixer->getChannelList ().count ();
    // Three passes add one name watcher per strip in total, not three, so repeated updates do not
    // add watchers again.
    for (int pass = 0; pass < 3; pass++)
        mixer->updateChannelNames ();
    EXPECT_EQ (mixer->countNetworkWatchers (), valueWatchers + strips);

    Tyx::String name;
    // The full name and the short name are separate parameters and differ, as with "S/PDIF R" and
    // "SPDIF R".
    strip (kChannelSpdifIn, 1)->getChannelNameParam ()->getValue ().toString (name);
    EXPECT_EQ (name, "S/PDIF R");
    strip (kChannelSpdifIn, 1)->getCachedParam (YVMChannelComponent::kShortName)->getValue ().toString (name);
    EXPECT_EQ (name, "SPDIF R");
    strip (kChannelComputerReturn, 1)->getCachedParam (YVMChannelComponent::kShortName)->getValue ().toString (name);
    EXPECT_EQ (name, "DAW 2");
    strip (kChannelAnalogIn, 1)->getCachedParam (YVMChannelComponent::kShortName)->getValue ().toString (name);
    EXPECT_EQ (name, "Analog 2");
}
