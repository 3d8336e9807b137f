#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/mixers/MixerDragHandler.h"
#include "controlpanel/mixer/mixers/OXFXFormatter.h"

#include "tests/support/DraggedFiles.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

TEST (OXFXFormatterTest, PrintsTimesAndPercentagesRoundedHalfAwayFromZero)
{
    struct Case
    {
        const char* name;
        Tyx::int32 tag;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"pre-delay in 200 ms", 5, 0.5, "100 ms"},
        {"pre-delay half a step", 5, 0.0025, "1 ms"},
        {"delay time in 800 ms", 6, 0.25, "200 ms"},
        {"left delay", 7, 1.0, "800 ms"},
        {"right delay", 12, 0.0006, "0 ms"},
        {"percentage", 3, 0.333, "33 %"},
        {"percentage half up", 3, 0.125, "13 %"},
        {"other tag", 14, 0.999, "100 %"},
        {"below zero rounds away", 3, -0.125, "-13 %"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tyx::AutoPtr<OXFXFormatter> formatter = Tyx::makeAuto<OXFXFormatter> (c.tag);
        Tyx::String text;
        EXPECT_TRUE (formatter->print (text, Tyx::Variant (c.value)));
        EXPECT_EQ (Tyx::MutableCString (text), Tyx::MutableCString (c.text));
    }
    Tyx::String text;
    Tyx::makeAuto<OXFXFormatter> (3)->print (text, Tyx::Variant (std::nan ("")));
    EXPECT_EQ (Tyx::MutableCString (text), Tyx::MutableCString ("0 %"));
}

TEST (OrvantixFXComponentQuantizeTest, TheDeviceGetsTheValueOnThePrecisionsSteps)
{
    EXPECT_FLOAT_EQ (OrvantixFXComponent::quantize (0.123, 100), 0.12f);
    EXPECT_FLOAT_EQ (OrvantixFXComponent::quantize (0.125, 100), 0.13f);
    EXPECT_FLOAT_EQ (OrvantixFXComponent::quantize (0.1226, 200), 0.125f);
    EXPECT_FLOAT_EQ (OrvantixFXComponent::quantize (0., 100), 0.f);
    EXPECT_FLOAT_EQ (OrvantixFXComponent::quantize (0.4, 0), 0.4f) << "no steps: the value as it is";
}

class OrvantixFXComponentTest : public InterfaceMixerFixture
{
protected:
    /// The value field of the record 157 sets, as floats, with unit and tag.
    struct EffectsSet
    {
        int32_t unit;
        float value;
        int32_t tag;
        bool operator== (const EffectsSet& other) const = default;
    };
    std::vector<EffectsSet> effectsSets ()
    {
        std::vector<EffectsSet> result;
        for (const std::string& hex : setBytes (kRecordEffectsParam))
        {
            uint8_t bytes[16] = {};
            for (size_t i = 0; i < 16 && 2 * i + 1 < hex.size (); i++)
                bytes[i] = uint8_t (std::stoi (hex.substr (2 * i, 2), nullptr, 16));
            EffectsSet set;
            std::memcpy (&set.unit, bytes + 4, 4);
            std::memcpy (&set.value, bytes + 8, 4);
            std::memcpy (&set.tag, bytes + 12, 4);
            result.push_back (set);
        }
        return result;
    }
};

TEST_F (OrvantixFXComponentTest, UnitsStartWithTheirTypeAndTheModelsTypeNames)
{
    openSimulator ("256:1001,258:1002");
    for (auto [id, model, third] : {std::tuple {0x1001u, 256, "Stereo Delay"}, std::tuple {0x1002u, 258, "St Delay"}})
    {
        SCOPED_TRACE (model);
        OrvantixComponent* mixer = makeModelMixer (model, id);
        DeviceComponent* unitA = mixer->getFXComponent (0);
        DeviceComponent* unitB = mixer->getFXComponent (1);
        ASSERT_TRUE (unitA && unitB);
        EXPECT_EQ (value (param (unitA, "fxtype")), 0.);
        EXPECT_EQ (value (param (unitB, "fxtype")), 1.);
        Tyx::UnknownPtr<Tyx::IListParameter> types = param (unitA, "fxtype");
        ASSERT_TRUE (types);
        std::vector<std::string> names;
        for (Tyx::int32 i = 0; i < 3; i++)
        {
            Tyx::String text;
            param (unitA, "fxtype")->toString (text, Tyx::Variant (Tyx::int64 (i)));
            names.push_back (Tyx::MutableCString (text).str ());
        }
        EXPECT_EQ (names, (std::vector<std::string> {"Reverb", "Delay", third}));
        EXPECT_EQ (param (unitA, "fxrevpredelay")->getPrecision (), 200);
        EXPECT_EQ (param (unitA, "fxrevroomsize")->getPrecision (), 100);
        EXPECT_TRUE (param (unitA, "fxenabled")->getState (Tyx::IParameter::kPersisted));
        EXPECT_NE (param (unitA, "showKeshAreaView"), nullptr);
        EXPECT_NE (param (unitA, "showOverview"), nullptr);
    }
}

TEST_F (OrvantixFXComponentTest, ChangesGoToTheDeviceQuantisedAndAliasesStayLocal)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    DeviceComponent* unitB = mixer->getFXComponent (1);
    clearLog ();
    param (unitB, "fxrevroomsize")->setValue (Tyx::Variant (0.123), true);
    param (unitB, "fxrevpredelay")->setValue (Tyx::Variant (0.1226), true);
    param (unitB, "fxtype")->setValue (Tyx::Variant (Tyx::int64 (2)), true);
    param (unitB, "showKeshAreaView")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    const std::vector<EffectsSet> sets = effectsSets ();
    ASSERT_EQ (sets.size (), 3u);
    EXPECT_EQ (sets[0].unit, 1);
    EXPECT_EQ (sets[0].tag, 2);
    EXPECT_FLOAT_EQ (sets[0].value, 0.12f);
    EXPECT_EQ (sets[1].tag, 5);
    EXPECT_FLOAT_EQ (sets[1].value, 0.125f);
    EXPECT_EQ (sets[2].tag, 1);
    EXPECT_FLOAT_EQ (sets[2].value, 2.f);
    EXPECT_EQ (value (param (mixer, "showKeshAreaView")), 1.) << "the alias follows the mixer's switch";
}

TEST_F (OrvantixFXComponentTest, EffectsPresetsAreDroppedFromTheFXFolderOnly)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    auto* unitA = static_cast<OrvantixFXComponent*> (mixer->getFXComponent (0));
    Tyx::AutoPtr<Tyx::IView> panel = Tyx::adopt (unitA->createView ("FXPANEL", Tyx::Variant (), Tyx::Rect ()));
    ASSERT_TRUE (panel);
    EXPECT_EQ (unitA->getPanelView (), panel.get ());

    // The unit looks for "FX" anywhere in the path, so the temporary folder's random name must not hold it.
    if (root.find ("FX") != std::string::npos || root.find ("fx") != std::string::npos)
        GTEST_SKIP () << "the temporary folder's name holds FX: " << root;
    const std::string folder = root + "/Library/FX";
    std::filesystem::create_directories (folder);
    std::ofstream (folder + "/Hall.xml") << R"(<document><PGROUP><PARAM name="fxrevroomsize" value="0.625"/></PGROUP></document>)";
    struct Case
    {
        const char* name;
        std::string path;
        bool accepted;
        bool shown;
    };
    const Case cases[] = {
        {"the library folder", folder + "/Hall.xml", true, true},
        {"FX in the name only", root + "/MyFX.xml", true, false},
        {"small letters", root + "/fx/hall.xml", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({c.path});
        EXPECT_EQ (unitA->canInsertData (drag, drag, panel), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ (drag->getResult (), Tyx::kDropCopy);
        Tyx::IDragHandler* handler = drag->getDragHandler ();
        ASSERT_NE (handler, nullptr);
        Tyx::DragEvent event;
        event.session = drag;
        EXPECT_EQ (handler->dragEnter (event), c.shown);
        EXPECT_EQ (unitA->getDropNesting (), c.shown ? 1 : 0);
        EXPECT_TRUE (handler->dragLeave (event));
        EXPECT_EQ (unitA->getDropNesting (), 0);
    }

    Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({folder + "/Hall.xml"});
    ASSERT_TRUE (unitA->canInsertData (drag, drag, panel));
    Tyx::DragEvent event;
    event.session = drag;
    clearLog ();
    drag->getDragHandler ()->dragEnter (event);
    EXPECT_TRUE (drag->getDragHandler ()->drop (event));
    EXPECT_EQ (unitA->getDropNesting (), 0);
    EXPECT_FLOAT_EQ (value (param (unitA, "fxrevroomsize")), 0.625);
    ASSERT_EQ (effectsSets ().size (), 1u);
    EXPECT_EQ (effectsSets ()[0].unit, 0);
}

TEST_F (OrvantixFXComponentTest, ScenesAreDroppedOnTheMixerFromTheSceneFolderOnly)
{
    openSimulator ("256:1001");
    OrvantixComponent* mixer = makeModelMixer (256, 0x1001);
    mixer->prepareWindow ();
    mixer->openWindow ();
    ASSERT_NE (mixer->getDropTargetView (), nullptr) << "the mixer's form asks for it";
    ASSERT_NE (mixer->getChannelArea (), nullptr);
    Tyx::IView* target = mixer->getDropTargetView ();

    const std::string scene = root + "/Library/Scene/Live.xml";
    std::filesystem::create_directories (root + "/Library/Scene");
    std::ofstream (scene) << R"(<document><PGROUPPARENT name="XParamGroupContainer">
<PGROUP name="in0,0"><PARAM name="level" value="0.375"/></PGROUP></PGROUPPARENT></document>)";

    for (const std::string& refused : {root + "/scene/Live.xml", root + "/Live.xml"})
    {
        Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({refused});
        EXPECT_FALSE (mixer->canInsertData (drag, drag, target)) << refused;
        Tyx::DragEvent event;
        event.session = drag;
        MixerDragHandler handler (mixer->getChannelArea ()->getView (), mixer);
        EXPECT_FALSE (handler.dragEnter (event));
        EXPECT_EQ (target->getSize ().getHeight (), 0);
    }

    Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({scene});
    ASSERT_TRUE (mixer->canInsertData (drag, drag, target));
    Tyx::DragEvent event;
    event.session = drag;
    Tyx::IDragHandler* handler = drag->getDragHandler ();
    ASSERT_NE (handler, nullptr);
    EXPECT_TRUE (handler->dragEnter (event));
    EXPECT_EQ (target->getSize ().getHeight (), YVMMixerComponent::kDropTargetHeight);
    EXPECT_TRUE (handler->drop (event));
    EXPECT_EQ (target->getSize ().getHeight (), 0);
    EXPECT_FLOAT_EQ (value (param (mixer->getChannel (0), "level")), 0.375);

    param (mixer->getChannel (0), "level")->setValue (Tyx::Variant (0.5), true);
    EXPECT_FALSE (mixer->insertData (drag, drag)) << "the answer is false whatever the loads gave";
    EXPECT_FLOAT_EQ (value (param (mixer->getChannel (0), "level")), 0.375);
}

} // namespace
