// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/ChannelList.h"

#include "core/url/Url.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

/// A strip whose forms the test chooses.
class FormStrip : public ChannelComponent
{
public:
    // Builds a strip with number 0 on device 0x1001 using the test's form name, then overwrites
    // the inherited alternateFormName so createView can be steered onto its fallback form or onto
    // a missing one.
    FormStrip (int32_t type, const char* form, const char* alternate)
    : ChannelComponent (0, type, 0x1001, Tyx::String (form), 0)
    {
        alternateFormName = Tyx::String (alternate);
    }
};

/// The dragged items of a drop.
class Session : public Tyx::Unknown, public Tyx::IDragSession
{
public:
    // Only IDragSession is answered here; every other interface id goes to the Unknown base, so
    // the strip can query this object as a drag session.
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<Tyx::IDragSession> (this, iid, object))
            return Tyx::kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Unknown::retain (); }
    Tyx::uint32 release () override { return Unknown::release (); }

    // Everything beyond the item list and the result is a stub: no source, no attributes and no
    // drag handler, so the strip's drop code can only see items and report a result.
    Tyx::IUnknown* getSource () override { return nullptr; }
    Tyx::int32 countItems () override { return Tyx::int32 (items.size ()); }
    // Precondition: index lies in [0, countItems ()); the vector is indexed without a check.
    Tyx::IUnknown* getItem (Tyx::int32 index) override { return items[size_t (index)]; }
    bool getAttribute (Tyx::Variant&, const char*) override { return false; }
    void setAttribute (const char*, const Tyx::Variant&) override {}
    // The strip's setResult lands here, so the test can read what canInsertData reported after the
    // call.
    Tyx::int32 getResult () override { return result; }
    void setResult (Tyx::int32 value) override { result = value; }
    void setDragHandler (Tyx::IDragHandler*) override {}
    Tyx::IDragHandler* getDragHandler () override { return nullptr; }

    // Raw pointers with no retain: the test's AutoPtrs own the items and must outlive the session.
    std::vector<Tyx::IUnknown*> items;
    Tyx::int32 result = 0;
};

class ChannelComponentTest : public MixerFixture
{
protected:
    // The simulator is opened only after the base setup succeeded; an ASSERT failure inside the
    // base returns only from that function, so the HasFatalFailure check is what stops SetUp here.
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001,259:1002");
    }
};

} // namespace

// Each row is a type with the expected isReturnOrOutput and isOutput; only the effects return is a
// return without being an output, output and main are both, and the computer return counts as
// neither.
TEST_F (ChannelComponentTest, ChannelTypesTellReturnsAndOutputs)
{
    const std::tuple<int32_t, bool, bool> cases[] = {{kChannelAnalogIn, false, false},   {kChannelSpdifIn, false, false},
                                                     {kChannelAdatIn, false, false},     {kChannelComputerReturn, false, false},
                                                     {kChannelEffectsReturn, true, false}, {kChannelOutput, true, true},
                                                     {kChannelMain, true, true}};
    for (const auto& [type, returnOrOutput, output] : cases)
    {
        // Tags any failure inside the loop with the type value of the current row.
        SCOPED_TRACE (type);
        Tyx::AutoPtr<ChannelComponent> strip = Tyx::makeAuto<ChannelComponent> (1, type, 0x1001);
        EXPECT_EQ (strip->isReturnOrOutput (), returnOrOutput);
        EXPECT_EQ (strip->isOutput (), output);
    }
}

// A strip made without a mixer: every mixer-backed accessor must give null or false, and the
// base-class hooks must do nothing.
TEST_F (ChannelComponentTest, TheNeutralOperationsOfTheBase)
{
    Tyx::AutoPtr<ChannelComponent> strip = Tyx::makeAuto<ChannelComponent> (3, kChannelAnalogIn, 0x1001, Tyx::String ("Strip"), 0);
    EXPECT_EQ (strip->getNumber (), 3);
    EXPECT_EQ (strip->getDevice ()->getDeviceID (), 0x1001u);
    EXPECT_EQ (strip->getMixer (), nullptr);          // no mixer for the device yet
    EXPECT_FALSE (strip->isLinked ());
    EXPECT_EQ (strip->getMuteParam (), nullptr);
    EXPECT_EQ (strip->getSoloParam (), nullptr);
    EXPECT_EQ (strip->getLinkParam (), nullptr);
    EXPECT_EQ (strip->getSelectParam (), nullptr);
    // cacheParam hands back the parameter it is given, and once the "select" parameter is cached
    // getSelectParam returns it where it was null just before.
    Tyx::IParameter* select = strip->cacheParam (strip->getParameters ().addParam ("select", 2000));
    EXPECT_EQ (strip->getSelectParam (), select);
    EXPECT_TRUE (strip->getFormName () == "Strip");
    EXPECT_TRUE (strip->getAlternateFormName ().isEmpty ());
    // The strip offers itself, cast to IController, as the "dropTarget" object, so a view asking
    // for a drop target reaches the strip's canInsertData and insertData.
    EXPECT_EQ (strip->getObject ("dropTarget"), static_cast<Tyx::IController*> (strip.get ()));
    // A name other than the strip's form gives no view from the base.
    EXPECT_EQ (strip->createView ("Other", Tyx::Variant (), Tyx::Rect ()), nullptr);

    EQBandRecord band;
    // Filling the record with 0x5A shows which bytes getEQBand writes: the base is expected to
    // write byte 40 as zero and leave every other byte as filled.
    std::memset (static_cast<void*> (&band), 0x5A, sizeof (band));
    strip->getEQBand (0, band);
    const auto* bytes = reinterpret_cast<const uint8_t*> (&band);
    for (size_t i = 0; i < sizeof (band); i++)
        EXPECT_EQ (bytes[i], i == 40 ? 0 : 0x5A) << i;
}

TEST_F (ChannelComponentTest, TheMainViewComesFromTheAlternateFormWhenTheFormIsMissing)
{
    // The theme must be loaded before createView, since the forms are looked up in it.
    loadTheme ();
    Tyx::AutoPtr<FormStrip> strip = Tyx::makeAuto<FormStrip> (kChannelAnalogIn, "NoSuchForm", "StripForm");
    // adopt takes over the reference that createView returns, so the view is released at the end
    // of the test.
    Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (strip->createView ("NoSuchForm", Tyx::Variant (), Tyx::Rect ()));
    ASSERT_TRUE (view);
    EXPECT_EQ (strip->getMainView (), view.get ());
    // A width of 60 shows that the view was built from the alternate form in the loaded theme.
    EXPECT_EQ (view->getSize ().getWidth (), 60);

    Tyx::AutoPtr<FormStrip> none = Tyx::makeAuto<FormStrip> (kChannelAnalogIn, "NoSuchForm", "NorThis");
    // When neither form exists createView gives null and the strip keeps no main view.
    EXPECT_EQ (none->createView ("NoSuchForm", Tyx::Variant (), Tyx::Rect ()), nullptr);
    EXPECT_EQ (none->getMainView (), nullptr);
}

TEST_F (ChannelComponentTest, ADropIsAcceptedWhenTheFirstItemIsAFileAndLoadsNothing)
{
    Tyx::AutoPtr<ChannelComponent> strip = Tyx::makeAuto<ChannelComponent> (0, kChannelAnalogIn, 0x1001);
    // The URL is only built from a path as a file URL; nothing on disk is read, so the file need
    // not exist.
    Tyx::AutoPtr<Tyx::Url> file = Tyx::makeAuto<Tyx::Url> ();
    file->fromPOSIXPath ("/tmp/keshpreset.xml", Tyx::IUrl::kFile);
    Tyx::AutoPtr<ChannelComponent> notAFile = Tyx::makeAuto<ChannelComponent> ();
    Tyx::UnknownPtr<Tyx::IUrl> url = static_cast<Tyx::IUrl*> (file.get ());
    // The static_cast picks one IUnknown path through the strip's several bases, giving a non-URL
    // item for the session.
    Tyx::IUnknown* other = static_cast<Tyx::IController*> (notAFile.get ());

    Session fileFirst;
    fileFirst.items = {url.get (), other};
    // Accepted because the first item is a file URL, even though the second is not one.
    EXPECT_TRUE (strip->canInsertData (nullptr, &fileFirst, nullptr));
    // On acceptance the strip writes 2 into the session's result; on refusal it leaves the 0 the
    // session started with.
    EXPECT_EQ (fileFirst.result, 2);
    EXPECT_TRUE (strip->insertData (nullptr, &fileFirst));

    Session fileSecond;
    fileSecond.items = {other, url.get ()};
    EXPECT_FALSE (strip->canInsertData (nullptr, &fileSecond, nullptr));
    EXPECT_EQ (fileSecond.result, 0);
    // insertData answers true for both non-empty sessions, whatever their first item is, and false
    // only for the empty one.
    EXPECT_TRUE (strip->insertData (nullptr, &fileSecond));

    Session empty;
    EXPECT_FALSE (strip->canInsertData (nullptr, &empty, nullptr));
    EXPECT_FALSE (strip->insertData (nullptr, &empty));
    // A null session is refused without being dereferenced.
    EXPECT_FALSE (strip->canInsertData (nullptr, nullptr, nullptr));
}

TEST_F (ChannelComponentTest, UpdateParamsReannouncesThePersistedParametersToTheStrip)
{
    registerTestMixer (256);
    TestMixer* mixer = makeMixer (0x1001);
    TestStrip* strip = mixer->strip (0);
    // The "local" parameter is added without persistence, so updateParams must not announce it.
    strip->getParameters ().addParam ("local", 9);     // not persisted
    // The counter is cleared so that only the announcements made by updateParams are counted.
    strip->changes = 0;
    strip->updateParams ();
    // Three changes, one for each persisted parameter named on the right; the added one adds none.
    EXPECT_EQ (strip->changes, 3);                      // level, mute, label
}

TEST_F (ChannelComponentTest, ItemsOfOtherModelsHoldNoStripAndAreKept)
{
    // A list whose items come from addChannel holds no strip: getStrip gives null for each, while
    // the item still answers its number and channel type.
    Tyx::AutoPtr<ChannelList> list = Tyx::makeAuto<ChannelList> ();
    for (int32_t n = 0; n < 4; n++)
        ASSERT_NE (list->addChannel (n, kChannelAnalogIn, 0x1002), nullptr);
    EXPECT_EQ (list->count (), 4);
    for (Tyx::int32 i = 0; i < 4; i++)
        EXPECT_EQ (list->getStrip (i), nullptr);
    auto* item = static_cast<ChannelItem*> (list->at (2));
    EXPECT_EQ (item->getNumber (), 2);
    EXPECT_EQ (item->getChannelType (), kChannelAnalogIn);
    EXPECT_EQ (item->getComponent (), nullptr);

    // The test keeps only a raw pointer and never releases the strip; the list's addStrip takes it
    // in.
    auto* strip = new ChannelComponent (0, kChannelMain, 0x1002);
    ChannelItem* held = list->addStrip (strip);
    ASSERT_NE (held, nullptr);
    // The held strip becomes the fifth item, index 4, after the four channel items.
    EXPECT_EQ (list->getStrip (4), strip);
    EXPECT_EQ (held->getChannelType (), kChannelMain);
    // addStrip also points the strip back at the list that holds it.
    EXPECT_EQ (strip->getItemList (), list.get ());
}

TEST_F (ChannelComponentTest, AStripAnswersForTheMixerItWasMadeForUntilTheMixerGoes)
{
    registerTestMixer (256);
    TestMixer* mixer = makeMixer (0x1001);
    // The mixer passed at construction is what getMixer answers until the registry lets that mixer
    // go.
    Tyx::AutoPtr<ChannelComponent> strip =
        Tyx::makeAuto<ChannelComponent> (0, kChannelAnalogIn, 0x1001, Tyx::String (), -1, mixer);
    EXPECT_EQ (strip->getMixer (), mixer);
    // The displays on a strip reach the mixer through it, as the controller they were made with.
    EXPECT_EQ (MixerComponent::ofController (strip), mixer);
    // ofController resolves a mixer given as its own controller as well as a strip made for it.
    EXPECT_EQ (MixerComponent::ofController (mixer), mixer);
    EXPECT_EQ (mixer->findChannel (kChannelAnalogIn, 2), nullptr);

    // A strip held past its mixer does not reach the freed mixer.
    mixers->releaseAll ();
    // After releaseAll the strip answers null instead of the freed mixer, both directly and
    // through ofController.
    EXPECT_EQ (strip->getMixer (), nullptr);
    EXPECT_EQ (MixerComponent::ofController (strip), nullptr);
}
