#include "controlpanel/app/AppPreferences.h"
#include "controlpanel/app/components/ParamDocument.h"

#include "app/components/Component.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/FileTestFolder.h"
#include "tests/support/OutsideTool.h"
#include "tyx/app/params/IParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace Veltaron;

namespace {

std::string formattedText (const Tyx::String& s)
{
    char buffer[256] = {};
    s.toASCII (buffer, sizeof (buffer));
    return buffer;
}

/// A component whose parameters report their changes and re-announcements.
class Owner : public Tyx::Component
{
public:
    Owner ()
    {
        onTop = getParameters ().addParam ("AlwayonTop", 1000);
        onTop->setState (Tyx::IParameter::kPersisted, true);
        level = getParameters ().addFloat ("level", 1001, 0, 1);
        level->setState (Tyx::IParameter::kPersisted, true);
        getParameters ().addString ("version", 1002);       // not persisted
    }
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override
    {
        reports.push_back (parameter->getTag ());
        return Tyx::kResultOk;
    }
    Tyx::IParameter* onTop = nullptr;
    Tyx::IParameter* level = nullptr;
    std::vector<Tyx::int32> reports;
};

class PreferencesTest : public Tyx::Testing::FileTestFolder
{
protected:
    Tyx::Url file (const std::string& name)
    {
        Tyx::Url url;
        url.fromPOSIXPath ((root + "/" + name).c_str (), Tyx::IUrl::kFile);
        return url;
    }
};

} // namespace

TEST (ParamDocumentTest, ValuesAreWrittenAsTheFloatWithEveryDigit)
{
    struct Case
    {
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"one", 1, "1"},
        {"half", 0.5, "0.5"},
        {"61/255", 61.0 / 255.0, "0.23921568691730499267578125"},
        {"a tenth", 0.1, "0.100000001490116119384765625"},
        {"list index", 2, "2"},
        {"negative", -3.25, "-3.25"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (formattedText (ParamDocument::formatValue (c.value)), c.text);
    }
}

TEST (ParamDocumentTest, AStoredValueIsSetWhenItDiffersAndReannouncedWhenEqual)
{
    Owner owner;
    owner.level->setValue (Tyx::Variant (0.5), false);
    owner.reports.clear ();

    EXPECT_TRUE (ParamDocument::applyValue (*owner.level, "0.5"));      // equal: announced again, unchanged
    EXPECT_EQ (owner.reports, std::vector<Tyx::int32> {1001});
    EXPECT_DOUBLE_EQ (owner.level->getValue ().asDouble (), 0.5);

    owner.reports.clear ();
    EXPECT_FALSE (ParamDocument::applyValue (*owner.level, "loud"));    // not a number: nothing at all
    EXPECT_TRUE (owner.reports.empty ());
    EXPECT_DOUBLE_EQ (owner.level->getValue ().asDouble (), 0.5);

    EXPECT_TRUE (ParamDocument::applyValue (*owner.level, "0.25"));      // different: set and announced
    EXPECT_EQ (owner.reports, std::vector<Tyx::int32> {1001});
    EXPECT_EQ (owner.level->getValue ().asDouble (), 0.25);

    owner.level->setValue (Tyx::Variant (0.1), false);
    // What the program wrote always compares equal.
    owner.reports.clear ();
    EXPECT_TRUE (ParamDocument::applyValue (*owner.level, ParamDocument::formatValue (owner.level->getValue ().asDouble ())));
    EXPECT_EQ (owner.reports, std::vector<Tyx::int32> {1001});
}

TEST (ParamDocumentTest, EachReadPolicyTreatsEqualNonFiniteAndTextValuesItsWay)
{
    using Policy = ParamReadPolicy;
    const Policy announce {};
    const Policy preset {.finiteOnly = true, .equal = Policy::kSkipEqual};
    const Policy page {.finiteOnly = true};
    const Policy mixer {.equal = Policy::kSetAgain, .textForStrings = true};
    const Policy strip {.finiteOnly = true, .textForStrings = true};
    struct Case
    {
        const char* name;
        Policy policy;
        const char* parameter;  ///< "level" (a float at 0.5) or "version" (a string at "v1")
        const char* text;
        bool taken;
        bool reported;          ///< the owner heard the parameter (a change or an announcement)
        const char* after;      ///< the value as text afterwards
    };
    const Case cases[] = {
        {"announce: different", announce, "level", "0.25", true, true, "0.25"},
        {"announce: equal is heard again", announce, "level", "0.5", true, true, "0.5"},
        {"announce: more digits of the same float are set, which changes no float", announce, "level", "0.50000000001", true, false, "0.5"},
        {"announce: not a number", announce, "level", "loud", false, false, "0.5"},
        {"announce: infinity is a number", announce, "level", "inf", true, true, "1"},
        {"announce: a string parameter reads a number", announce, "version", "v2", false, false, "v1"},
        {"preset: different", preset, "level", "0.25", true, true, "0.25"},
        {"preset: equal is passed over", preset, "level", "0.5", true, false, "0.5"},
        {"preset: more digits of the same float are equal", preset, "level", "0.50000000001", true, false, "0.5"},
        {"preset: infinity is no value", preset, "level", "inf", false, false, "0.5"},
        {"preset: nan is no value", preset, "level", "nan", false, false, "0.5"},
        {"page: equal is heard again", page, "level", "0.5", true, true, "0.5"},
        {"page: infinity is no value", page, "level", "-inf", false, false, "0.5"},
        {"mixer: a string takes the text", mixer, "version", "v2", true, true, "v2"},
        {"mixer: a number is set", mixer, "level", "0.25", true, true, "0.25"},
        {"mixer: infinity is a number", mixer, "level", "inf", true, true, "1"},
        {"strip: the same text is heard again", strip, "version", "v1", true, true, "v1"},
        {"strip: another text is set", strip, "version", "V1", true, true, "V1"},
        {"strip: infinity is no value", strip, "level", "inf", false, false, "0.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Owner owner;
        Tyx::IParameter* parameter = owner.findParameter (c.parameter);
        ASSERT_NE (parameter, nullptr);
        if (parameter == owner.level)
            owner.level->setValue (Tyx::Variant (0.5), false);
        else
            parameter->setValue (Tyx::Variant (Tyx::String ("v1"), true), false);
        owner.reports.clear ();

        EXPECT_EQ (ParamDocument::applyValue (*parameter, c.text, c.policy), c.taken);
        EXPECT_EQ (!owner.reports.empty (), c.reported);
        Tyx::String shown;
        parameter->getValue ().toString (shown);
        EXPECT_EQ (formattedText (shown), c.after);
    }
}

TEST (ParamDocumentTest, TheReaderLoadsOnlyWhatTheFinderAnswersInDocumentOrder)
{
    Owner owner;
    owner.level->setValue (Tyx::Variant (0.5), false);
    Tyx::XmlNode group ("SETUP_PREFS");
    for (const auto& [element, name, value] : {std::tuple {"PARAM", "level", "0.25"}, {"PARAMS", "level", "0.75"},
                                               {"PARAM", "AlwayonTop", "1"}, {"PARAM", "level", "0.5"}})
        if (Tyx::XmlNode* child = group.addChildNode (element))
        {
            child->setAttribute ("name", name);
            child->setAttribute ("value", value);
        }
    std::vector<std::string> asked;
    owner.reports.clear ();
    ParamDocument::readParams (group, [&] (const Tyx::CString& name) -> Tyx::IParameter* {
        asked.emplace_back (name.str ());
        return name == "level" ? owner.level : nullptr;   // the switch is not this reader's
    }, {.finiteOnly = true, .equal = ParamReadPolicy::kSkipEqual});
    EXPECT_EQ (asked, (std::vector<std::string> {"level", "AlwayonTop", "level"}));
    EXPECT_EQ (owner.reports, (std::vector<Tyx::int32> {1001, 1001}));
    EXPECT_EQ (owner.level->getValue ().asDouble (), 0.5);
    EXPECT_EQ (owner.onTop->getValue ().asDouble (), 0);
}

TEST_F (PreferencesTest, PreferencesRoundTripThroughAWellFormedFile)
{
    Owner written;
    written.onTop->setValue (Tyx::Variant (Tyx::int64 (1)), false);
    written.level->setValue (Tyx::Variant (61.0 / 255.0), false);
    const Tyx::Url url = file ("config/Orvantix YVM.xml");
    ASSERT_TRUE (AppPreferences::save (url, written));
    const std::string path = root + "/config/Orvantix YVM.xml";
    const std::string content = readFile (path);
    EXPECT_NE (content.find ("<document name=\"settings\""), std::string::npos) << content;
    EXPECT_NE (content.find ("<PARAM name=\"AlwayonTop\" value=\"1\""), std::string::npos) << content;
    EXPECT_NE (content.find ("value=\"0.23921568691730499267578125\""), std::string::npos) << content;
    EXPECT_EQ (content.find ("name=\"version\""), std::string::npos) << "a parameter that is not persisted was written";
    if (Tyx::Testing::isInstalled ("xmllint"))
    {
        EXPECT_EQ (Tyx::Testing::xmllintComplaints (path), "");
    }

    Owner read;
    AppPreferences::load (url, read);
    EXPECT_EQ (read.onTop->getValue ().asDouble (), 1);
    EXPECT_FLOAT_EQ (float (read.level->getValue ().asDouble ()), float (61.0 / 255.0));
}

TEST_F (PreferencesTest, ForeignMalformedAndNonNumericContentChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"another root", "<settings><P_APPLICATIONPREFS><PARAM name=\"AlwayonTop\" value=\"1\"/></P_APPLICATIONPREFS></settings>"},
        {"malformed", "<document><P_APPLICATIONPREFS><PARAM name=\"AlwayonTop\" value=\"1\"></document>"},
        {"not a number", "<document><P_APPLICATIONPREFS><PARAM name=\"AlwayonTop\" value=\"on\"/></P_APPLICATIONPREFS></document>"},
        {"another group", "<document><SETUP_PREFS><PARAM name=\"AlwayonTop\" value=\"1\"/></SETUP_PREFS></document>"},
        {"another element", "<document><P_APPLICATIONPREFS><PARAMS name=\"AlwayonTop\" value=\"1\"/></P_APPLICATIONPREFS></document>"},
        {"unknown name", "<document><P_APPLICATIONPREFS><PARAM name=\"alwayontop\" value=\"1\"/></P_APPLICATIONPREFS></document>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeFile (root + "/prefs.xml", c.content);
        Owner owner;
        AppPreferences::load (file ("prefs.xml"), owner);
        EXPECT_EQ (owner.onTop->getValue ().asDouble (), 0);
        EXPECT_TRUE (owner.reports.empty ());
    }
    Owner owner;
    AppPreferences::load (file ("missing.xml"), owner);
    EXPECT_EQ (owner.onTop->getValue ().asDouble (), 0);
}
