/*
 * Checks how Settings keeps sections, asks its savers, accepts or refuses what it loads, clones
 * itself, encodes ids, and how XmlSettings writes and reads its file on disk. Most tests fill
 * sections through setValue, save either into an Attributes list through a Storage or to a file
 * under the fixture's folder, then read the result back with a second instance and compare it
 * through pathsOf and settingText. Savers are asked to restore when added and to flush when
 * removed, so each test removes the savers it added before its Settings goes away. The auto-save
 * tests share one process-wide channel, so each leaves no Settings enabled on it that outlives the
 * test.
 */
#include "support/FileTestFolder.h"
#include "support/GeneratedTexts.h"

#include "core/configuration/Registry.h"
#include "core/settings/ConfigurationSaver.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsIds.h"
#include "core/settings/XmlSettings.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/PersistentAttributes.h"
#include "core/attributes/Storage.h"
#include "tyx/base/Variant.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Records what the settings asked of it, in order.
class RecordingSaver : public SettingsSaver
{
public:
    // Each restore or flush appends its name here, so a test can compare the exact order of calls
    // with one vector.
    std::vector<std::string> calls;
    void restore (Settings&) override { calls.push_back ("restore"); }
    void flush (Settings&) override { calls.push_back ("flush"); }
};

/// Logs its calls under its name, and runs an action once, from the first call of the kind it waits for.
class ActingSaver : public SettingsSaver
{
public:
    // The log is held by reference so several savers write into one vector and their calls
    // interleave in the order the settings made them; that vector must outlive the saver.
    ActingSaver (const char* name, std::vector<std::string>& log) : name (name), log (log) {}

    // An empty value never matches, because called only ever passes "flush" or "restore", so
    // without it the action never runs.
    std::string waitFor;                    ///< "flush" or "restore"
    std::function<void ()> action;

    void restore (Settings&) override { called ("restore"); }
    void flush (Settings&) override { called ("flush"); }

private:
    std::string name;
    std::vector<std::string>& log;

    // The action is cleared before it runs, so it runs at most once even when it causes another
    // call on this saver: when "b" removes itself, the removal flushes "b" again, which logs a
    // second "b:flush" without running the action again.
    void called (const std::string& what)
    {
        log.push_back (name + ":" + what);
        if (what == waitFor && action)
            std::exchange (action, nullptr) ();
    }
};

/// Settings whose flush only counts, to see what the settings channel reaches.
class CountingSettings : public Settings
{
public:
    int flushes = 0;
    // Counts the call and reports success without writing anything, so a test can tell how many
    // auto-save signals reached this object.
    bool flush () override
    {
        flushes++;
        return true;
    }
};

/// An object that cannot save itself: whatever holds it cannot be written.
class Unsaveable : public Object
{
public:
    // Returning false makes any Storage write that reaches this object fail, which lets a test
    // break an XmlSettings flush half-way.
    bool save (const Storage&) const override { return false; }
};

// Walks the section list from head to tail, so the result is the list's own order, which the tests
// expect to be the byte order of the paths.
std::vector<std::string> pathsOf (const Settings& settings)
{
    std::vector<std::string> paths;
    for (auto* node = settings.getSections ().getHead (); node; node = node->next)
    {
        char buffer[256] = {};
        static_cast<Settings::Section*> (node->item)->getPath ().toASCII (buffer, sizeof (buffer));
        paths.push_back (buffer);
    }
    return paths;
}

// Creates the section when it is missing; the ASSERT_NE only returns from this helper, so a
// failure here is reported but the calling test goes on.
void setValue (Settings& settings, const char* path, const char* id, const Variant& value)
{
    Settings::Section* section = settings.getSection (path, true);
    ASSERT_NE (section, nullptr);
    section->getOrCreateAttributes ().setAttribute (id, value, IAttributeList::kClone);
}

// Gives "<absent>" for a missing section, a section with no attribute list, or an id that cannot
// be read as text, so an empty stored text stays distinguishable.
std::string settingText (Settings& settings, const char* path, const char* id)
{
    Settings::Section* section = settings.findSection (path);
    MutableCString text;
    if (!section || !section->getAttributes () || !section->getAttributes ()->getCString (id, text))
        return "<absent>";
    return text.str ();
}

TEST (Settings, SectionsStayInByteOrderOfTheirPaths)
{
    AutoPtr<Settings> settings (new Settings ("App", 1));
    // Created as "b", "a", "B", yet listed as "B", "a", "b": the list is sorted by bytes, so an
    // uppercase letter comes before every lowercase one.
    settings->getSection ("b", true);
    settings->getSection ("a", true);
    settings->getSection ("B", true);
    EXPECT_EQ (pathsOf (*settings), (std::vector<std::string> {"B", "a", "b"}));
    EXPECT_EQ (settings->getSection ("c", false), nullptr);
    // Asking with create set for a path that exists returns the section already there.
    EXPECT_EQ (settings->getSection ("a", true), settings->findSection ("a"));   // no second "a"
    EXPECT_EQ (settings->getSections ().count (), 3);

    // Emptiness counts values, not sections: three sections that hold nothing still make the
    // settings empty.
    EXPECT_TRUE (settings->isEmpty ());             // sections without values count as empty
    setValue (*settings, "a", "x", Variant (1));
    EXPECT_FALSE (settings->isEmpty ());
    EXPECT_FALSE (settings->isSectionEmpty ("a"));
    EXPECT_TRUE (settings->isSectionEmpty ("b"));
    // A path with no section counts as empty rather than failing.
    EXPECT_TRUE (settings->isSectionEmpty ("missing"));

    settings->removeSection ("a");
    EXPECT_EQ (pathsOf (*settings), (std::vector<std::string> {"B", "b"}));
    settings->removeSections ();
    EXPECT_TRUE (pathsOf (*settings).empty ());
}

TEST (Settings, AddingASaverRestoresItRemovingItFlushesItFirst)
{
    AutoPtr<Settings> settings (new Settings ("App", 1));
    AutoPtr<RecordingSaver> saver (new RecordingSaver);
    // A null saver is ignored, which the count of 1 below shows.
    settings->addSaver (nullptr);
    settings->addSaver (saver);
    EXPECT_EQ (saver->calls, (std::vector<std::string> {"restore"}));
    EXPECT_EQ (settings->countSavers (), 1);
    // Removing a saver first flushes it, so its state reaches the settings before it is dropped;
    // removing null below must be harmless.
    settings->removeSaver (saver);
    EXPECT_EQ (saver->calls, (std::vector<std::string> {"restore", "flush"}));
    EXPECT_EQ (settings->countSavers (), 0);
    settings->removeSaver (nullptr);
}

// One Settings writes the stored name and version, a reader named "App" at version 2 loads it with
// the given flags, and the last three fields say what the reader reports afterwards.
struct LoadCase
{
    const char* label;
    const char* storedName;
    int32 storedVersion;
    int32 flags;
    bool accepted;
    const char* nameAfter;
    int32 versionAfter;
};

TEST (Settings, LoadRefusesAnotherNameOrVersionAndKeepsTheSections)
{
    // When a check is off, the reader takes the stored value: with the name unchecked it becomes
    // "Other", with the version unchecked it becomes 7.
    const LoadCase cases[] = {
        {"same name and version", "App", 2, Settings::kCheckName | Settings::kCheckVersion, true, "App", 2},
        {"older version", "App", 1, Settings::kCheckName | Settings::kCheckVersion, false, "App", 2},
        {"other name", "Other", 2, Settings::kCheckName | Settings::kCheckVersion, false, "App", 2},
        {"name not checked", "Other", 2, Settings::kCheckVersion, true, "Other", 2},
        {"version not checked", "App", 7, Settings::kCheckName, true, "App", 7},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Settings> written (new Settings (c.storedName, c.storedVersion));
        setValue (*written, "stored", "v", Variant (5));
        AutoPtr<Attributes> list (new Attributes);
        ASSERT_TRUE (written->save (Storage (*list))) << c.label;

        AutoPtr<Settings> reader (new Settings ("App", 2));
        reader->setFlags (c.flags);
        // The "kept" section shows whether load replaced the sections: an accepted load leaves
        // only "stored", a refused one leaves only "kept".
        setValue (*reader, "kept", "v", Variant (1));
        EXPECT_EQ (reader->load (Storage (*list)), c.accepted) << c.label;
        EXPECT_EQ (pathsOf (*reader), std::vector<std::string> {c.accepted ? "stored" : "kept"}) << c.label;
        EXPECT_EQ (reader->getName (), String (c.nameAfter)) << c.label;
        EXPECT_EQ (reader->getVersion (), c.versionAfter) << c.label;
    }
}

TEST (Settings, LanguageIsWrittenAndCheckedOnlyWhenAsked)
{
    AutoPtr<Settings> written (new Settings ("App", 1));
    AutoPtr<Attributes> plain (new Attributes);
    // Without kCheckLanguage no "language" attribute is written.
    ASSERT_TRUE (written->save (Storage (*plain)));
    EXPECT_FALSE (plain->contains ("language"));

    written->setFlags (Settings::kCheckName | Settings::kCheckVersion | Settings::kCheckLanguage);
    AutoPtr<Attributes> withLanguage (new Attributes);
    ASSERT_TRUE (written->save (Storage (*withLanguage)));
    MutableCString language;
    ASSERT_TRUE (withLanguage->getCString ("language", language));
    EXPECT_STREQ (language.str (), Settings::getCurrentLanguage ());

    AutoPtr<Settings> reader (new Settings ("App", 1));
    reader->setFlags (written->getFlags ());
    // A reader that checks the language refuses a file that holds none.
    EXPECT_FALSE (reader->load (Storage (*plain)));     // the file says nothing of its language
    EXPECT_TRUE (reader->load (Storage (*withLanguage)));
    // Any language other than the current one is refused as well.
    withLanguage->setAttribute ("language", Variant (String ("xx")), 0);
    EXPECT_FALSE (reader->load (Storage (*withLanguage)));
}

TEST (Settings, CloneCopiesSectionsButNotSavers)
{
    AutoPtr<Settings> settings (new Settings ("App", 3));
    settings->setLocation ("one", "two", "App", 3);
    setValue (*settings, "s", "v", Variant (String ("text")));
    AutoPtr<RecordingSaver> saver (new RecordingSaver);
    settings->addSaver (saver);

    // clone returns the base type, so the copy is cast back to Settings.
    AutoPtr<Settings> copy (static_cast<Settings*> (settings->clone ()));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getFolder1 (), String ("one"));
    EXPECT_EQ (copy->getFolder2 (), String ("two"));
    EXPECT_EQ (copy->getVersion (), 3);
    // The clone keeps the location, version and values, but no savers.
    EXPECT_EQ (copy->countSavers (), 0);
    EXPECT_EQ (settingText (*copy, "s", "v"), "text");

    // The values are the copy's own.
    setValue (*copy, "s", "v", Variant (String ("changed")));
    EXPECT_EQ (settingText (*settings, "s", "v"), "text");
    settings->removeSaver (saver);
}

// An id that isStoredAsIs accepts is written literally; any other is written by encode as "_."
// followed by the id with bytes it may not hold escaped as "_" and two hex digits. decode returns
// true and writes the id only for that encoded form.
TEST (SettingsIds, EncodesOnlyIdsAFileCannotHoldAndReadsBackOnlyItsOwnForm)
{
    struct Case
    {
        const char* id;
        bool object;
        const char* stored;
    };
    // "a:b" and "xmlns:x" stay literal but "x:id" is encoded because the archive uses it itself;
    // an empty id is "_." except for an object; "_.x" has its own "_" and "." escaped, so a
    // literal id can never read back as an encoded one.
    const Case cases[] = {
        {"width", false, "width"},              // names are stored exactly as before
        {"Audio.Engine-rate_2", false, "Audio.Engine-rate_2"},
        {"a:b", false, "a:b"},
        {"xmlns:x", false, "xmlns:x"},
        {"my key", false, "_.my_20key"},
        {"1abc", false, "_.1abc"},
        {"x:id", false, "_.x_3Aid"},            // the archive's own attribute
        {"", false, "_."},
        {"", true, ""},                         // anonymous objects are queued as they are
        {"_.x", false, "_._5F_2Ex"},            // a name that looks encoded is encoded itself
        {"\xC3\xA9t\xC3\xA9", false, "_._C3_A9t_C3_A9"},
        {"tab\there", true, "_.tab_09here"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const bool asIs = SettingsIds::isStoredAsIs (c.id, c.object);
        // Literal ids are taken as they are, so only encoded ids go through encode.
        const MutableCString stored = asIs ? MutableCString (c.id) : SettingsIds::encode (c.id);
        EXPECT_STREQ (stored.str (), c.stored);
        MutableCString id ("untouched");
        // decode must report whether the stored text was encoded and must leave the target
        // untouched when it was not.
        EXPECT_EQ (SettingsIds::decode (id, stored, c.object), !asIs);
        EXPECT_STREQ (id.str (), asIs ? "untouched" : c.id);
    }

    // What an older file holds literally, and what no encoder writes, reads as it stands.
    for (const char* literal : {"_.abc", "_.", "_.a_2e", "_._41", "_.a_0", "_.a b", "_._00x"})
    {
        // Each literal is a form encode never writes for an object, such as "_.a_2e", which uses
        // lowercase hex where encode writes "_2E"; decode refuses it and leaves the target
        // unchanged.
        MutableCString id ("untouched");
        EXPECT_FALSE (SettingsIds::decode (id, literal, true)) << literal;
        EXPECT_STREQ (id.str (), "untouched");
    }
    MutableCString id;
    // "_.abc" is refused for a value id too, since "abc" is stored literally and never encoded.
    EXPECT_FALSE (SettingsIds::decode (id, "_.abc", false));
}

//------------------------------------------------------------------------------------------------------------------
// Settings files
//------------------------------------------------------------------------------------------------------------------

struct VersionCase
{
    const char* label;
    // The stored version may be any Variant, to cover doubles and 64-bit integers.
    Variant stored;
    bool accepted;          ///< with the version checked against 2
    // Zero marks a file that is refused even when the version is not checked.
    int32 versionAfter;     ///< without the check
};

TEST (Settings, AStoredVersionNoIntegerCanHoldIsRefused)
{
    // 2.75 reads as 2, but 1e300, NaN and (1 << 32) | 2 are refused; the last would become 2 if
    // cut to 32 bits and so would pass the check wrongly.
    const VersionCase cases[] = {
        {"integer", Variant (int32 (2)), true, 2},
        {"whole double", Variant (2.0), true, 2},
        {"fraction", Variant (2.75), true, 2},
        {"huge", Variant (1e300), false, 0},
        {"huge negative", Variant (-1e300), false, 0},
        {"not a number", Variant (std::nan ("")), false, 0},
        {"beyond 32 bits", Variant (int64 (1) << 32 | 2), false, 0},  // would wrap to 2
    };
    for (const auto& c : cases)
        for (bool checked : {true, false})
        {
            SCOPED_TRACE (std::string (c.label) + (checked ? ", checked" : ", not checked"));
            auto list = makeAuto<Attributes> ();
            // The name is set so kCheckName passes and only the version decides.
            ASSERT_TRUE (list->setAttribute ("name", Variant (String ("App")), IAttributeList::kShare));
            ASSERT_TRUE (list->setAttribute ("version", c.stored, 0));
            auto reader = makeAuto<Settings> ("App", 2);
            reader->setFlags (checked ? Settings::kCheckName | Settings::kCheckVersion : Settings::kCheckName);
            setValue (*reader, "kept", "v", Variant (1));
            // When unchecked, acceptance follows versionAfter: every case with 0 must still be
            // refused.
            const bool accepted = checked ? c.accepted : c.versionAfter != 0;
            EXPECT_EQ (reader->load (Storage (*list)), accepted);
            // A refused load keeps the reader's own version 2.
            EXPECT_EQ (reader->getVersion (), accepted ? c.versionAfter : 2);
            // The list holds no sections, so an accepted load leaves none, while a refused one
            // keeps "kept".
            EXPECT_EQ (pathsOf (*reader).size (), accepted ? 0u : 1u);     // a refused file changes nothing
        }
}

class SettingsFile : public FileTestFolder
{
protected:
    // The folder where the files written by these tests land, below the fixture's root.
    std::string appsFolder () const { return root + "/config/Veltaron/OXcontrolpanel"; }

    // Runs xmllint on the file and returns the status from std::system, which is 0 only when the
    // file parses; the path is quoted because names such as "Panel 1.5" contain spaces.
    static int xmllint (const std::string& path)
    {
        std::string command = "xmllint --noout '" + path + "' 2>&1";
        return std::system (command.c_str ());
    }
};

TEST_F (SettingsFile, FlushWritesAValidFileThatRestoreReadsBack)
{
    // The name's space and dot are kept in the file name, as the path below shows.
    AutoPtr<XmlSettings> settings (new XmlSettings ("Panel 1.5", 4));
    setValue (*settings, "Window", "width", Variant (640));
    setValue (*settings, "Window", "scale", Variant (1.25));
    // "007" must come back as a text, not turn into the number 7.
    setValue (*settings, "Window", "title", Variant (String ("007")));     // digits that are still a text
    setValue (*settings, "Empty", "x", Variant (1));
    // Emptying the list after creating it leaves a section with an empty attribute list.
    settings->findSection ("Empty")->getAttributes ()->removeAll ();
    ASSERT_TRUE (settings->flush ());

    const std::string path = appsFolder () + "/Panel 1.5.settings";
    ASSERT_TRUE (present (path)) << listing (appsFolder ());
    // The listing holds only the settings file, so the write left no temporary file beside it.
    EXPECT_EQ (listing (appsFolder ()), "Panel 1.5.settings");     // no temporary file left behind
    EXPECT_EQ (xmllint (path), 0) << readFile (path);
    const std::string content = readFile (path);
    EXPECT_NE (content.find ("<Settings xmlns:x="), std::string::npos) << content;
    EXPECT_NE (content.find ("name=\"Panel 1.5\""), std::string::npos) << content;
    EXPECT_NE (content.find ("version=\"4\""), std::string::npos) << content;
    EXPECT_NE (content.find ("<Section path=\"Window\""), std::string::npos) << content;

    AutoPtr<XmlSettings> reader (new XmlSettings ("Panel 1.5", 4));
    AutoPtr<RecordingSaver> saver (new RecordingSaver);
    reader->addSaver (saver);
    ASSERT_TRUE (reader->restore ());
    // One restore comes from addSaver, the second from restore reading the file.
    EXPECT_EQ (saver->calls, (std::vector<std::string> {"restore", "restore"}));
    // The section with no values is still written and read back.
    EXPECT_EQ (pathsOf (*reader), (std::vector<std::string> {"Empty", "Window"}));
    EXPECT_TRUE (reader->isSectionEmpty ("Empty"));
    Attributes* window = reader->findSection ("Window")->getAttributes ();
    ASSERT_NE (window, nullptr);
    Variant value;
    ASSERT_TRUE (window->getAttribute (value, "width"));
    EXPECT_TRUE (value.isInt () && value.getInt () == 640);
    ASSERT_TRUE (window->getAttribute (value, "scale"));
    EXPECT_TRUE (value.isFloat () && value.getFloat () == 1.25);
    ASSERT_TRUE (window->getAttribute (value, "title"));
    EXPECT_TRUE (value.isString ());
    EXPECT_EQ (settingText (*reader, "Window", "title"), "007");
    reader->removeSaver (saver);
}

TEST_F (SettingsFile, EveryIdAndEveryTextIsSavedAndRestored)
{
    // Ids that are no XML names once made the whole flush fail; "x:id" was lost on reading.
    const char* const ids[] = {"width", "my key", "1abc", "x:id", "", "_.x", "a:b", "\xC3\xA9t\xC3\xA9", "tab\there"};
    const auto texts = Testing::generatedTexts ();
    AutoPtr<XmlSettings> settings = makeAuto<XmlSettings> ("App", 1);
    Attributes& values = settings->getSection ("Window", true)->getOrCreateAttributes ();
    // Each id gets its own index as value, so the read-back below can tell the ids apart.
    for (size_t i = 0; i < std::size (ids); i++)
        values.setAttribute (ids[i], Variant (int64 (i)), 0);
    // Lists among the values, directly and queued, have their ids encoded too.
    auto nested = makeAuto<Attributes> ();
    nested->setAttribute ("2nd key", Variant (int64 (2)), 0);
    // A shared list as a value and a queued list both contain ids that are no XML names, so
    // encoding must reach into nested lists too.
    values.setAttribute ("nested list", Variant (nested->asUnknown ()), IAttributeList::kShare);
    auto queued = makeAuto<Attributes> ();
    queued->setAttribute ("x:id", Variant (String ("queued"), true), 0);
    values.queueAttribute ("queue", Variant (queued->asUnknown ()), IAttributeList::kShare);

    ASSERT_TRUE (settings->flush ());
    const std::string path = appsFolder () + "/App.settings";
    const std::string content = readFile (path);
    EXPECT_EQ (xmllint (path), 0) << content;       // an outside reader takes every stored id as a name
    // "width" is written literally and "my key" in its encoded form "_.my_20key".
    EXPECT_NE (content.find (" width=\"0\""), std::string::npos) << content;
    EXPECT_NE (content.find (" _.my_20key=\"1\""), std::string::npos) << content;
    // Encoding happens only while writing; the section's own list still holds "my key".
    EXPECT_NE (values.findEntry ("my key"), nullptr) << "the section's own list is left as it was";

    // The texts under ids that are no names either.
    for (const auto& text : texts)
        values.setAttribute (text.name.c_str (), Variant (Testing::toString (text.units), true), 0);
    // Taken after the texts were added, so the read-back must hold every value, nested and queued
    // ones included.
    const int32 count = values.count ();
    ASSERT_TRUE (settings->flush ());

    AutoPtr<XmlSettings> reader = makeAuto<XmlSettings> ("App", 1);
    ASSERT_TRUE (reader->restore ());
    Attributes* read = reader->findSection ("Window")->getAttributes ();
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->count (), count);
    for (size_t i = 0; i < std::size (ids); i++)
    {
        Variant value;
        EXPECT_TRUE (read->getAttribute (value, ids[i]) && value.isInt () && value.getInt () == int64 (i)) << ids[i];
    }
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.name);
        String value;
        EXPECT_TRUE (read->getString (text.name.c_str (), value));
        // Compared as hex units against what Testing::asXmlKeepsIt gives for the original units,
        // so any difference in a single unit shows.
        EXPECT_EQ (Testing::hexUnits (Testing::unitsOf (value)), Testing::hexUnits (Testing::asXmlKeepsIt (text.units)));
    }
    auto* nestedRead = read->getObject<Attributes> ("nested list");
    ASSERT_NE (nestedRead, nullptr);
    Variant two;
    EXPECT_TRUE (nestedRead->getAttribute (two, "2nd key") && two.getInt () == 2);
    // unqueueObject hands over a reference, which adopt takes so it is released at the end of the
    // test.
    AutoPtr<Attributes> queuedRead = adopt (read->unqueueObject<Attributes> ("queue"));
    ASSERT_TRUE (queuedRead);
    String queuedText;
    EXPECT_TRUE (queuedRead->getString ("x:id", queuedText));
    EXPECT_EQ (queuedText, String ("queued"));
}

TEST_F (SettingsFile, IdsThatOlderFilesHoldLiterallyReadAsTheyStand)
{
    std::filesystem::create_directories (appsFolder ());
    // A file written by hand with "\r" line ends and one literal "_.abc" beside an encoded
    // "_.my_20key".
    writeFile (appsFolder () + "/App.settings",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<Settings xmlns:x=\"urn:x\" name=\"App\" version=\"1\">\r"
               "<Section path=\"s\"><Attributes _.abc=\"1\" plain=\"2\" _.my_20key=\"3\"/></Section></Settings>\r");
    AutoPtr<XmlSettings> reader = makeAuto<XmlSettings> ("App", 1);
    ASSERT_TRUE (reader->restore ());
    Attributes* read = reader->findSection ("s")->getAttributes ();
    ASSERT_NE (read, nullptr);
    auto numberOf = [&] (const char* id) {
        Variant value;
        return read->getAttribute (value, id) && value.isInt () ? value.getInt () : -1;
    };
    EXPECT_EQ (numberOf ("_.abc"), 1);
    EXPECT_EQ (numberOf ("plain"), 2);
    // Only the form encode would write is decoded; "_.abc" stays as it stands.
    EXPECT_EQ (numberOf ("my key"), 3);     // the one literal form that reads as an encoded id
}

TEST_F (SettingsFile, AVersionMismatchIsRefusedAndTheSavesAreNotAsked)
{
    AutoPtr<XmlSettings> old (new XmlSettings ("App", 1));
    setValue (*old, "s", "v", Variant (1));
    // The file on disk holds version 1, while the reader below expects version 2.
    ASSERT_TRUE (old->flush ());

    AutoPtr<XmlSettings> reader (new XmlSettings ("App", 2));
    setValue (*reader, "mine", "v", Variant (2));
    AutoPtr<RecordingSaver> saver (new RecordingSaver);
    reader->addSaver (saver);
    EXPECT_FALSE (reader->restore ());
    // The refused file asks no saver, and the reader's own "mine" section survives.
    EXPECT_EQ (saver->calls, (std::vector<std::string> {"restore"}));     // only the one of addSaver
    EXPECT_EQ (pathsOf (*reader), (std::vector<std::string> {"mine"}));
    reader->removeSaver (saver);
}

TEST_F (SettingsFile, AFileWithAHugeVersionIsRefused)
{
    auto settings = makeAuto<XmlSettings> ("App", 1);
    ASSERT_TRUE (settings->flush ());
    const std::string path = appsFolder () + "/App.settings";
    std::string content = readFile (path);
    const size_t at = content.find ("version=\"1\"");
    ASSERT_NE (at, std::string::npos) << content;
    // 11 is the length of version="1": seven letters, "=", two quotes and the digit.
    writeFile (path, content.replace (at, 11, "version=\"1e300\""));

    setValue (*settings, "kept", "v", Variant (1));
    // The huge version is refused and "kept", set after the flush, survives.
    EXPECT_FALSE (settings->restore ());
    EXPECT_EQ (pathsOf (*settings), (std::vector<std::string> {"kept"}));
}

TEST_F (SettingsFile, AMissingFileIsNoErrorAndABrokenOneIsRefused)
{
    AutoPtr<XmlSettings> settings (new XmlSettings ("App", 1));
    AutoPtr<RecordingSaver> saver (new RecordingSaver);
    settings->addSaver (saver);
    // A missing file counts as success, but the saver is not asked again: only the call from
    // addSaver is logged.
    EXPECT_TRUE (settings->restore ());
    EXPECT_EQ (saver->calls.size (), 1u);

    std::filesystem::create_directories (appsFolder ());
    // An unclosed element, a wrong root element and an empty file are each refused without asking
    // the saver.
    for (const char* content : {"<Settings name=\"App\" version=\"1\">", "<Other name=\"App\" version=\"1\"/>", ""})
    {
        writeFile (appsFolder () + "/App.settings", content);
        EXPECT_FALSE (settings->restore ()) << content;
        EXPECT_EQ (saver->calls.size (), 1u) << content;
    }
    settings->removeSaver (saver);
}

TEST_F (SettingsFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    AutoPtr<XmlSettings> settings (new XmlSettings ("App", 1));
    setValue (*settings, "s", "v", Variant (1));
    ASSERT_TRUE (settings->flush ());
    const std::string path = appsFolder () + "/App.settings";
    const std::string before = readFile (path);

    // A value that cannot save itself fails the write half-way.
    AutoPtr<Unsaveable> broken (new Unsaveable);
    // The shared object fails its own save, so the flush fails after it has started writing.
    settings->findSection ("s")->getAttributes ()->setAttribute ("broken", Variant (broken->asUnknown ()),
                                                                 IAttributeList::kShare);
    EXPECT_FALSE (settings->flush ());
    // The old file is unchanged byte for byte, and no temporary file is left beside it.
    EXPECT_EQ (readFile (path), before);
    EXPECT_EQ (listing (appsFolder ()), "App.settings");
}

TEST_F (SettingsFile, AFailedRenameLeavesWhatWasThereAndNoTemporaryFile)
{
    // A folder in the file's place cannot be replaced by the written file.
    std::filesystem::create_directories (appsFolder () + "/App.settings");
    writeFile (appsFolder () + "/App.settings/inside", "kept");
    AutoPtr<XmlSettings> settings (new XmlSettings ("App", 1));
    setValue (*settings, "s", "v", Variant (1));
    EXPECT_FALSE (settings->flush ());
    // The folder and its content are left as they were, and no temporary file remains.
    EXPECT_EQ (readFile (appsFolder () + "/App.settings/inside"), "kept");
    EXPECT_EQ (listing (appsFolder ()), "App.settings");
}

TEST_F (SettingsFile, FolderNamesMoveTheFileToTheSettingsFolder)
{
    AutoPtr<XmlSettings> settings (new XmlSettings);
    // The two folder names become nested folders below the settings folder; the "/" in the name
    // becomes "_" in the file name.
    settings->setLocation ("Models", "YVM 4", "Mixer/Main", 1);
    setValue (*settings, "s", "v", Variant (1));
    ASSERT_TRUE (settings->flush ());
    // The name is made legal as a file name: its "/" does not make a folder.
    EXPECT_EQ (listing (appsFolder () + "/Models/YVM 4"), "Mixer_Main.settings");
    EXPECT_EQ (listing (appsFolder () + "/Models"), "YVM 4");

    // A later rename keeps the location that was worked out.
    settings->setName ("Elsewhere", 1);
    ASSERT_TRUE (settings->flush ());
    EXPECT_FALSE (present (appsFolder () + "/Elsewhere.settings"));

    // Without a name, the file is called "UserSettings.settings".
    AutoPtr<XmlSettings> unnamed (new XmlSettings);
    ASSERT_TRUE (unnamed->flush ());
    EXPECT_TRUE (present (appsFolder () + "/UserSettings.settings"));
}

struct SaverRemovalCase
{
    const char* name;
    // Index 0, 1 or 2 among "a", "b", "c"; 1 means "b" removes itself.
    int removed;                            ///< which saver the second one removes (and frees when not itself)
    std::vector<std::string> flushed;       ///< what a flush asks
    std::vector<std::string> restored;      ///< what a restore asks
};

// "b" removes one saver while the settings are asking all three; the removal flushes the removed
// one, and afterwards the loop must neither ask a saver it no longer holds nor skip one it still
// holds. With "the one after it", "c" logs one flush from its removal and is not asked again.
TEST_F (SettingsFile, SaversMayRemoveAnySaverWhileTheyAreAsked)
{
    // Under the address sanitizer a removed saver that is asked, or a node read after it was freed, shows.
    const SaverRemovalCase cases[] = {
        {"itself", 1, {"a:flush", "b:flush", "b:flush", "c:flush"}, {"a:restore", "b:restore", "b:flush", "c:restore"}},
        {"the one after it", 2, {"a:flush", "b:flush", "c:flush"}, {"a:restore", "b:restore", "c:flush"}},
        {"the one before it", 0, {"a:flush", "b:flush", "a:flush", "c:flush"},
         {"a:restore", "b:restore", "a:flush", "c:restore"}},
    };
    for (const auto& c : cases)
        for (const char* kind : {"flush", "restore"})
        {
            SCOPED_TRACE (std::string (c.name) + ", " + kind);
            auto settings = makeAuto<XmlSettings> ("Savers", 1);
            // A file must exist, since restoring a missing file asks no saver.
            ASSERT_TRUE (settings->flush ());       // a file for restore to read
            std::vector<std::string> log;
            AutoPtr<ActingSaver> savers[3] = {makeAuto<ActingSaver> ("a", log), makeAuto<ActingSaver> ("b", log),
                                              makeAuto<ActingSaver> ("c", log)};
            for (auto& saver : savers)
                settings->addSaver (saver);
            // Drops the restore calls that addSaver made, so the log holds only the flush or
            // restore under test.
            log.clear ();

            savers[1]->waitFor = kind;
            savers[1]->action = [&settings, &savers, removed = c.removed] {
                settings->removeSaver (savers[removed]);
                // "b" keeps the test's reference, because the action runs inside b's own call; the
                // others lose it, so they can be freed in the middle of the loop.
                if (removed != 1)
                    savers[removed].release ();
            };
            if (std::string (kind) == "flush")
                EXPECT_TRUE (settings->flush ());
            else
                EXPECT_TRUE (settings->restore ());
            EXPECT_EQ (log, std::string (kind) == "flush" ? c.flushed : c.restored);
            EXPECT_EQ (settings->countSavers (), 2);

            // Removes the savers still held, skipping the released one and the one already
            // removed.
            for (auto& saver : savers)
                if (saver && saver != savers[c.removed])
                    settings->removeSaver (saver);
        }
}

TEST_F (SettingsFile, AutoSaveFlushesOnTheSettingsChannelWhileOn)
{
    AutoPtr<CountingSettings> settings (new CountingSettings);
    // Before enabling, the signal does not reach this object.
    Settings::signalAutoSave ();
    EXPECT_EQ (settings->flushes, 0);
    settings->enableAutoSave (true);
    // Enabling twice still gives one flush per signal.
    settings->enableAutoSave (true);
    Settings::signalAutoSave ();
    EXPECT_EQ (settings->flushes, 1);
    settings->enableAutoSave (false);
    Settings::signalAutoSave ();
    EXPECT_EQ (settings->flushes, 1);
    // Left on so that the destructor has to take the object off the channel.
    settings->enableAutoSave (true);    // the destructor turns it off: nothing reaches a freed object
}

TEST_F (SettingsFile, TheProcessWideSettingsAreOneAutoSavingFile)
{
    Settings& settings = Settings::instance ();
    // Every call returns the same object, which is an XmlSettings with auto-save on.
    EXPECT_EQ (&Settings::instance (), &settings);
    EXPECT_TRUE (settings.canCast (XmlSettings::metaClass));
    EXPECT_TRUE (settings.isAutoSaveEnabled ());
    // The instance outlives this test's folders: it must not write anywhere once the test is over.
    settings.enableAutoSave (false);
}

TEST_F (SettingsFile, AutoSaveRequestWritesTheFile)
{
    AutoPtr<XmlSettings> settings (new XmlSettings ("Auto", 1));
    settings->enableAutoSave (true);
    // The file is present right after the signal, so the signal writes it before returning.
    Settings::signalAutoSave ();
    EXPECT_TRUE (present (appsFolder () + "/Auto.settings"));
}

TEST_F (SettingsFile, RemoveFileTakesTheLanguageVariantsOnly)
{
    std::filesystem::create_directories (appsFolder ());
    for (const char* name : {"App.settings", "App-en.settings", "App-jp.settings", "App-it.settings", "App-de.txt"})
        writeFile (appsFolder () + "/" + name, "x");
    // With true, "App-en" and "App-jp" go, while "App-it", "App.settings" and the ".txt" stay;
    // with false, "App.settings" goes too.
    Settings::removeFile ("App", true);
    EXPECT_EQ (listing (appsFolder ()), "App-de.txt App-it.settings App.settings");
    Settings::removeFile ("App", false);
    EXPECT_EQ (listing (appsFolder ()), "App-de.txt App-it.settings");
    setVariable ("LANG", std::string ("de_DE.UTF-8"));
    // With LANG "de_DE.UTF-8" the name gets the language part "de" as suffix.
    EXPECT_EQ (Settings::makeLanguageName ("App"), String ("App-de"));
}

TEST_F (SettingsFile, ConfigurationValuesTravelThroughTheSettingsFile)
{
    AutoPtr<Configuration::Registry> registry (new Configuration::Registry);
    registry->setValue ("Audio.Engine", "rate", Variant (48000));

    AutoPtr<XmlSettings> settings (new XmlSettings ("App", 1));
    AutoPtr<ConfigurationSaver> saver (new ConfigurationSaver ("Audio.Engine", "rate", registry));
    // A key that was never set: its saver must write nothing, so "absent" is missing from the
    // file.
    AutoPtr<ConfigurationSaver> unset (new ConfigurationSaver ("Audio", "absent", registry));
    settings->addSaver (saver);
    settings->addSaver (unset);
    ASSERT_TRUE (settings->flush ());
    settings->removeSaver (unset);
    settings->removeSaver (saver);

    const std::string content = readFile (appsFolder () + "/App.settings");
    EXPECT_NE (content.find ("<Section path=\"Configuration\""), std::string::npos) << content;
    // The registry values are written as a PersistentAttributes object with the id "values" in the
    // "Configuration" section.
    EXPECT_NE (content.find ("<PersistentAttributes x:id=\"values\""), std::string::npos) << content;
    EXPECT_EQ (content.find ("absent"), std::string::npos) << content;

    AutoPtr<Configuration::Registry> fresh (new Configuration::Registry);
    AutoPtr<XmlSettings> reader (new XmlSettings ("App", 1));
    ASSERT_TRUE (reader->restore ());
    AutoPtr<ConfigurationSaver> restorer (new ConfigurationSaver ("Audio.Engine", "rate", fresh));
    // The file is read first; adding the saver then restores it at once, which moves the value
    // into the fresh registry without another restore.
    reader->addSaver (restorer);
    int32 rate = 0;
    EXPECT_TRUE (fresh->getInt (rate, "Audio.Engine", "rate"));
    EXPECT_EQ (rate, 48000);
    reader->removeSaver (restorer);
}

} // namespace
