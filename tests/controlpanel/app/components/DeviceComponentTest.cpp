// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/MixerFixture.h"

#include "app/dragdrop/IDataTarget.h"
#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/components/FormBasedComponent.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

/// A page that counts what its controller hears and saves its persisted parameters.
class CountingPage : public DeviceComponent
{
public:
    CountingPage ()
    : DeviceComponent (0x1001, Tyx::String ("Page"))
    {
        Tyx::ParamContainer& list = getParameters ();
        level = cacheParam (list.addFloat ("level", 1, 0., 1.));
        level->setState (Tyx::IParameter::kPersisted, true);
        type = cacheParam (list.addInteger (0, 2, "fxtype", 2));
        type->setState (Tyx::IParameter::kPersisted, true);
        hidden = cacheParam (list.addParam ("hidden", 3));
        label = cacheParam (list.addString ("label", 4));
        list.addAlias ("levelAlias", 5);
    }

    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override
    {
        heard.push_back (parameter->getName ().str ());
        return Tyx::kResultTrue;
    }
    bool shouldSaveParam (Tyx::IParameter* parameter) override { return parameter->getState (Tyx::IParameter::kPersisted); }
    bool shouldLoadParam (Tyx::IParameter* parameter) override { return parameter != hidden; }

    void setDropHost (Tyx::IView* view) { dropHost = view; }

    Tyx::IParameter* level;
    Tyx::IParameter* type;
    Tyx::IParameter* hidden;
    Tyx::IParameter* label;
    std::vector<std::string> heard;
};

class DeviceComponentTest : public MixerFixture
{
protected:
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        page = Tyx::makeAuto<CountingPage> ();
    }

    /// A file with the bytes; its url.
    Tyx::Url file (const std::string& name, const std::string& bytes)
    {
        const std::string path = root + "/" + name;
        std::ofstream (path, std::ios::binary) << bytes;
        Tyx::Url url;
        url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
        return url;
    }

    Tyx::AutoPtr<CountingPage> page;
};

} // namespace

TEST_F (DeviceComponentTest, TheDeviceIsFoundOnceAndAnUnknownIdentifierGetsTheEmptyDevice)
{
    EXPECT_EQ (page->getDevice ()->getDeviceID (), 0x1001u);
    EXPECT_TRUE (page->getTitle () == "Page");
    Tyx::AutoPtr<DeviceComponent> unknown = Tyx::makeAuto<DeviceComponent> (0x9999, Tyx::String ("Other"));
    EXPECT_FALSE (unknown->getDevice ()->isConnected ());
    EXPECT_EQ (unknown->getObject ("dropTarget"), static_cast<Tyx::IController*> (unknown.get ()));
    Tyx::UnknownPtr<Tyx::IDataTarget> target = static_cast<Tyx::IController*> (unknown.get ());
    ASSERT_TRUE (target.get ());
    EXPECT_FALSE (target->canInsertData (nullptr, nullptr, nullptr));
    EXPECT_FALSE (target->insertData (nullptr, nullptr));
}

TEST_F (DeviceComponentTest, SavedParamsAreTheFilteredOnesWithoutAliasesInListOrder)
{
    page->level->setValue (Tyx::Variant (61.0 / 255.0), false);
    page->type->setValue (Tyx::Variant (Tyx::int64 (2)), false);
    Tyx::XmlNode group (Tyx::String ("PGROUP"));
    page->saveParams (group);
    std::vector<std::pair<std::string, std::string>> written;
    for (Tyx::int32 i = 0; i < group.countChildren (); i++)
    {
        auto* child = static_cast<Tyx::XmlNode*> (group.getChild (i));
        written.emplace_back (child->getAttributeCString ("name").str (), child->getAttributeCString ("value").str ());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {{"level", "0.23921568691730499267578125"},
                                                                       {"fxtype", "2"}};
    EXPECT_EQ (written, expected);

    Tyx::AutoPtr<DeviceComponent> base = Tyx::makeAuto<DeviceComponent> (0x1001, Tyx::String ("Base"));
    base->getParameters ().addParam ("on", 1)->setState (Tyx::IParameter::kPersisted, true);
    Tyx::XmlNode none (Tyx::String ("PGROUP"));
    base->saveParams (none);
    EXPECT_EQ (none.countChildren (), 0);
}

TEST_F (DeviceComponentTest, LoadingSetsDifferentValuesAndReannouncesEqualOnes)
{
    page->level->setValue (Tyx::Variant (0.5), false);
    Tyx::XmlNode group (Tyx::String ("PGROUP"));
    auto add = [&group] (const char* name, const char* value) {
        Tyx::XmlNode* child = group.addChildNode (name[0] == '!' ? "param" : "PARAM");
        child->setAttribute ("name", name[0] == '!' ? name + 1 : name);
        child->setAttribute ("value", value);
    };
    add ("level", "0.5");          // equal: re-announced
    add ("fxtype", "1");           // different: set
    add ("hidden", "1");           // refused by the page's filter
    add ("label", "text");         // not a number
    add ("unknown", "1");
    add ("!fxtype", "2");          // not a "PARAM"
    page->loadParams (group);
    EXPECT_EQ (page->heard, (std::vector<std::string> {"level", "fxtype"}));
    EXPECT_EQ (page->type->getValue ().asDouble (), 1);
    EXPECT_EQ (page->hidden->getValue ().asDouble (), 0);
}

TEST_F (DeviceComponentTest, UpdateParamsReannouncesThePersistedOnes)
{
    page->updateParams ();
    EXPECT_EQ (page->heard, (std::vector<std::string> {"level", "fxtype"}));
}

TEST_F (DeviceComponentTest, PresetFilesLoadTheFirstGroupInAnyLineEndWithOrWithoutAByteOrderMark)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document name=\"x\">\n<PGROUP name=\"keshpreset\">\n"
                             "<PARAM name=\"fxtype\" value=\"2\"/>\n</PGROUP>\n<PGROUP name=\"second\">\n"
                             "<PARAM name=\"level\" value=\"0.25\"/>\n</PGROUP>\n</document>\n";
    auto withEnds = [&body] (const std::string& end) {
        std::string text;
        for (char c : body)
            text += c == '\n' ? end : std::string (1, c);
        return text;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"LF", body},
                          {"CR", withEnds ("\r")},
                          {"CRLF", withEnds ("\r\n")},
                          {"BOM and CRLF", "\xEF\xBB\xBF" + withEnds ("\r\n")},
                          {"BOM and CR", "\xEF\xBB\xBF" + withEnds ("\r")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        page->type->setValue (Tyx::Variant (Tyx::int64 (0)), false);
        page->level->setValue (Tyx::Variant (0.5), false);
        EXPECT_TRUE (page->loadPresetFile (file ("preset.xml", c.bytes)));
        EXPECT_EQ (page->type->getValue ().asDouble (), 2);
        EXPECT_EQ (page->level->getValue ().asDouble (), 0.5);    // the second group is not read
    }
}

TEST_F (DeviceComponentTest, PresetFilesOfAnotherShapeChangeNothing)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not XML", "<document><PGROUP>"},
        {"another root", "<Document><PGROUP><PARAM name=\"fxtype\" value=\"2\"/></PGROUP></Document>"},
        {"no group", "<document><PARAM name=\"fxtype\" value=\"2\"/></document>"},
        {"group in another case", "<document><pgroup><PARAM name=\"fxtype\" value=\"2\"/></pgroup></document>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (page->loadPresetFile (file ("bad.xml", c.bytes)));
        EXPECT_EQ (page->type->getValue ().asDouble (), 0);
    }
    Tyx::Url missing;
    missing.fromPOSIXPath ((root + "/missing.xml").c_str (), Tyx::IUrl::kFile);
    EXPECT_FALSE (page->loadPresetFile (missing));
    EXPECT_TRUE (page->heard.empty ());
}

TEST_F (DeviceComponentTest, TheOverlayStaysUntilTheLastOfNestedDragsLeaves)
{
    loadTheme ();
    page->showDropTarget ();                        // no host view yet: nothing
    EXPECT_EQ (page->getDropOverlay (), nullptr);
    EXPECT_EQ (page->getDropNesting (), 0);

    Tyx::AutoPtr<Tyx::IView> host = Tyx::adopt (theme->createView ("StripForm", static_cast<Tyx::IController*> (page.get ()), 0));
    ASSERT_TRUE (host);
    page->setDropHost (host);
    page->showDropTarget ();
    page->showDropTarget ();
    Tyx::IView* overlay = page->getDropOverlay ();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getParent (), host.get ());
    EXPECT_EQ (host->getChildren ().count (), 1);   // added once
    EXPECT_EQ (overlay->getSize (), Tyx::Rect (0, 0, 60, 300));
    EXPECT_EQ (page->getDropNesting (), 2);

    page->hideDropTarget ();
    EXPECT_EQ (page->getDropOverlay (), overlay);
    EXPECT_EQ (overlay->getParent (), host.get ());
    page->hideDropTarget ();
    EXPECT_EQ (page->getDropOverlay (), nullptr);
    EXPECT_EQ (host->getChildren ().count (), 0);
    EXPECT_EQ (page->getDropNesting (), 0);
    page->setDropHost (nullptr);
}

TEST_F (DeviceComponentTest, TheFormViewComesFromTheFormElseTheAlternateForm)
{
    loadTheme ();
    Tyx::AutoPtr<FormBasedComponent> component = Tyx::makeAuto<FormBasedComponent> (Tyx::String ("NoSuchForm"));
    EXPECT_STREQ (component->getFormName ().str (), "NoSuchForm");
    EXPECT_EQ (Tyx::AutoPtr<Tyx::IView> (Tyx::adopt (component->createFormView ())), nullptr);
    component->setFormNames ("NoSuchForm", "StripForm");
    Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (component->createFormView ());
    ASSERT_TRUE (view);
    EXPECT_EQ (view->getSize ().getWidth (), 60);
}
