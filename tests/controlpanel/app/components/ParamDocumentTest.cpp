#include "controlpanel/app/AppPreferences.h"
#include "controlpanel/app/components/ParamDocument.h"

#include "app/components/Component.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "core/streams/MemoryStream.h"
#include "core/url/Url.h"
#include "core/xml/XmlTreeParser.h"
#include "core/xml/XmlTreeWriter.h"
#include "core/xml/XmlNode.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/FileTestFolder.h"
#include "tests/support/OutsideTool.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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

/// A component with every kind of parameter a document meets: persisted numbers and text, one not persisted,
/// an alias in front of a persisted float, and a persisted parameter without a name.
class WrittenOwner : public Tyx::Component
{
public:
    WrittenOwner ()
    {
        Tyx::ParamContainer& list = getParameters ();
        Tyx::IParameter* level = list.addFloat ("level", 1, 0, 1);
        level->setValue (Tyx::Variant (0.1), false);
        Tyx::IParameter* type = list.addInteger (0, 2, "fxtype", 2);
        type->setValue (Tyx::Variant (Tyx::int64 (2)), false);
        Tyx::IParameter* label = list.addString ("label", 3);
        label->setValue (Tyx::Variant (Tyx::String ("Kick <in> & \"snare\""), true), false);
        list.addParam ("hidden", 4)->setValue (Tyx::Variant (Tyx::int64 (1)), false);
        Tyx::IParameter* target = list.addFloat ("", 5, 0, 1);
        target->setValue (Tyx::Variant (61.0 / 255.0), false);
        list.addAlias ("aux", 3005)->setTarget (target);
        for (Tyx::IParameter* persisted : {level, type, label, target})
            persisted->setState (Tyx::IParameter::kPersisted, true);
    }
};

/// The bytes of the document whose one group the writer filled.
std::string writtenDocument (const std::function<void (Tyx::XmlNode& group)>& write)
{
    Tyx::XmlNode root (Tyx::String ("document"));
    root.setAttribute ("name", "settings");
    Tyx::XmlNode* group = root.addChildNode ("PGROUP");
    if (!group)
        return "";
    write (*group);
    auto stream = Tyx::makeAuto<Tyx::MemoryStream> ();
    if (!Tyx::XmlTreeWriter ().writeStream (stream, &root))
        return "";
    std::string bytes (stream->getSize (), '\0');
    stream->seek (0, Tyx::IStream::kSeekSet);
    bytes.resize (size_t (std::max (stream->read (bytes.data (), Tyx::int32 (bytes.size ())), 0)));
    return bytes;
}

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

TEST (ParamDocumentTest, EachWriterKeepsTheBytesOfItsDocuments)
{
    // The bytes the program's documents have always had: the preferences write every persisted value as a
    // number and pass aliases over; the mixer's, the strips' and the setup page's documents write a text as
    // its text and every persisted, named parameter (an alias under its own name).
    WrittenOwner owner;
    const std::string head = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<document name=\"settings\">\r\t<PGROUP>\r";
    const std::string tail = "\t</PGROUP>\r</document>\r";
    struct Case
    {
        const char* name;
        std::function<void (Tyx::XmlNode& group)> write;
        std::string params;
    };
    const Case cases[] = {
        {"numbers, as the preferences",
         [&owner] (Tyx::XmlNode& group) { ParamDocument::writeNumericParams (group, owner); },
         "\t\t<PARAM name=\"level\" value=\"0.100000001490116119384765625\"/>\r"
         "\t\t<PARAM name=\"fxtype\" value=\"2\"/>\r"
         "\t\t<PARAM name=\"label\" value=\"0\"/>\r"
         "\t\t<PARAM name=\"\" value=\"0.23921568691730499267578125\"/>\r"},
        {"texts, as the mixer and the strips",
         [&owner] (Tyx::XmlNode& group) {
             ParamDocument::writeParams (group, owner, ParamDocument::isPersistedAndNamed, {.textForStrings = true});
         },
         "\t\t<PARAM name=\"level\" value=\"0.100000001490116119384765625\"/>\r"
         "\t\t<PARAM name=\"fxtype\" value=\"2\"/>\r"
         "\t\t<PARAM name=\"label\" value=\"Kick &lt;in&gt; &amp; &quot;snare&quot;\"/>\r"
         "\t\t<PARAM name=\"aux\" value=\"0.23921568691730499267578125\"/>\r"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (writtenDocument (c.write), head + c.params + tail);
    }

    // Read back as the mixer reads its documents, the text form gives a component the same bytes again.
    const std::string texts = writtenDocument (cases[1].write);
    auto stream = Tyx::makeAuto<Tyx::MemoryStream> ();
    ASSERT_EQ (stream->write (texts.data (), Tyx::int32 (texts.size ())), Tyx::int32 (texts.size ()));
    stream->seek (0, Tyx::IStream::kSeekSet);
    Tyx::XmlTreeParser parser;
    ASSERT_TRUE (parser.parse (*stream));
    ASSERT_NE (parser.getRoot (), nullptr);
    Tyx::XmlNode* group = static_cast<Tyx::XmlNode*> (parser.getRoot ()->getChild (0));
    ASSERT_NE (group, nullptr);
    WrittenOwner read;
    for (Tyx::int32 i = 0; i < read.countParameters (); i++)
        if (Tyx::IParameter* parameter = read.getParameterAt (i); parameter && parameter->getType () != Tyx::IParameter::kString)
            parameter->setValue (Tyx::Variant (0.0), false);
    read.findParameter ("label")->setValue (Tyx::Variant (Tyx::String ("other"), true), false);
    ParamDocument::readParams (*group, [&read] (const Tyx::CString& name) { return read.findParameter (name); },
                               {.equal = ParamReadPolicy::kSetAgain, .textForStrings = true});
    EXPECT_EQ (writtenDocument ([&read] (Tyx::XmlNode& written) {
                   ParamDocument::writeParams (written, read, ParamDocument::isPersistedAndNamed, {.textForStrings = true});
               }),
               texts);
}
