/*
 * Exercises a configuration store that keeps values under a section and a key, checking what it
 * stores, how its typed readers convert, and what it announces to observers. A Recorder observer
 * turns each message into text such as "changed(S,k)", so each test compares the announced
 * sequence as a list of strings. Value objects follow one section and key of a registry and
 * re-announce its changes; one test frees followers in the middle of an announcement to show that
 * the remaining ones are still served. The loader tests fill the shared Registry::instance from
 * saved attributes and from an XML file, splitting each entry name at its last dot into section
 * and key.
 */
#include "platform/system/files/FileTestFolder.h"

#include "core/configuration/Registry.h"
#include "core/objects/Message.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/PersistentAttributes.h"
#include "core/attributes/Storage.h"
#include "core/url/Url.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Tyx;
using namespace Tyx::Configuration;

namespace {

// Gives the text of a string variant as ASCII, or an empty string for any other kind; the buffer
// starts zeroed so it is terminated even when nothing is written, and toASCII gets its size as the
// limit.
std::string ascii (const Variant& value)
{
    char buffer[256] = {};
    if (value.isString ())
        String (value.getString ()).toASCII (buffer, sizeof (buffer));
    return buffer;
}

/// Records every message as "id(arg1,arg2)".
class Recorder : public Object
{
public:
    // Messages in arrival order; a change of key "k" in section "S" reads "changed(S,k)", and a
    // message without arguments is just its ID.
    std::vector<std::string> heard;
    ~Recorder () override { detachSignals (); }
    // The argument list in parentheses is added only when there is at least one argument;
    // non-string arguments appear as empty text through ascii.
    void notify (ISubject*, IMessage& message) override
    {
        std::string text = message.getID ().str ();
        if (message.getArgCount () > 0)
        {
            text += "(";
            // The conditional puts a comma before every argument except the first.
            for (int32 i = 0; i < message.getArgCount (); i++)
                text += (i ? "," : "") + ascii (message.getArg (i));
            text += ")";
        }
        heard.push_back (text);
    }
};

// One setValue must both store the value and send exactly one "changed" message that carries the
// section and the key as its two arguments.
TEST (ConfigurationRegistry, SetValueStoresAndAnnouncesSectionAndKey)
{
    AutoPtr<Registry> registry (new Registry);
    AutoPtr<Recorder> recorder (new Recorder);
    registry->addObserver (recorder);

    registry->setValue ("XML.Parsers", "definitions", Variant (String ("linux x86_64")));
    String text;
    EXPECT_TRUE (registry->getString (text, "XML.Parsers", "definitions"));
    EXPECT_EQ (text, String ("linux x86_64"));
    EXPECT_EQ (recorder->heard, (std::vector<std::string> {"changed(XML.Parsers,definitions)"}));

    // The interface reaches the same store.
    UnknownPtr<IRegistry> asInterface (registry->asUnknown ());
    // Stops the test before a null interface could be dereferenced.
    ASSERT_TRUE (asInterface);
    Variant value;
    EXPECT_TRUE (asInterface->getValue (value, "XML.Parsers", "definitions"));
    EXPECT_EQ (ascii (value), "linux x86_64");
    // The recorder is detached before either object goes out of scope.
    registry->removeObserver (recorder);
}

// A miss returns false. getValue clears its output (7 becomes empty), while the typed readers
// leave their outputs untouched, so a caller can preload a fallback.
TEST (ConfigurationRegistry, AbsentKeysAnswerFalseAndLeaveTheOutputAlone)
{
    AutoPtr<Registry> registry (new Registry);
    Variant value (7);
    EXPECT_FALSE (registry->getValue (value, "Nowhere", "key"));
    EXPECT_TRUE (value.isEmpty ());

    int32 number = 3;
    bool flag = true;
    double real = 2.5;
    String text ("kept");
    EXPECT_FALSE (registry->getInt (number, "Nowhere", "key"));
    EXPECT_FALSE (registry->getBool (flag, "Nowhere", "key"));
    EXPECT_FALSE (registry->getDouble (real, "Nowhere", "key"));
    EXPECT_FALSE (registry->getString (text, "Nowhere", "key"));
    EXPECT_EQ (number, 3);
    EXPECT_TRUE (flag);
    EXPECT_EQ (real, 2.5);
    EXPECT_EQ (text, String ("kept"));
}

// One stored variant and what each typed reader should give for it; asText is the expected string,
// empty where the stored value is not text.
struct ConversionCase
{
    const char* label;
    Variant stored;
    int32 asInt;
    bool asBool;
    double asDouble;
    const char* asText;
};

TEST (ConfigurationRegistry, TypedReadersConvertWhatTheyCan)
{
    // Worked cases: -2.75 reads as int -2 and bool true; 1e12 does not fit an int32 and reads as
    // 2147483647; the text "12" reads as 0 and false for the numeric readers, yet every reader
    // still reports success.
    const ConversionCase cases[] = {
        {"integer", Variant (42), 42, true, 42.0, ""},
        {"zero", Variant (0), 0, false, 0.0, ""},
        {"double", Variant (-2.75), -2, true, -2.75, ""},         // truncated towards zero
        {"huge double", Variant (1e12), 2147483647, true, 1e12, ""},
        {"text", Variant (String ("12"), true), 0, false, 0.0, "12"},     // a text is no number here
    };
    for (const auto& c : cases)
    {
        // A fresh registry per case, so no value carries over from the previous case.
        AutoPtr<Registry> registry (new Registry);
        registry->setValue ("S", "k", c.stored);
        // Start values differ from every expected result (flag starts as the opposite of the
        // expected bool), so a reader that returns true without writing is caught.
        int32 number = -1;
        bool flag = !c.asBool;
        double real = -1;
        String text ("unset");
        EXPECT_TRUE (registry->getInt (number, "S", "k")) << c.label;
        EXPECT_TRUE (registry->getBool (flag, "S", "k")) << c.label;
        EXPECT_TRUE (registry->getDouble (real, "S", "k")) << c.label;
        EXPECT_TRUE (registry->getString (text, "S", "k")) << c.label;
        EXPECT_EQ (number, c.asInt) << c.label;
        EXPECT_EQ (flag, c.asBool) << c.label;
        EXPECT_EQ (real, c.asDouble) << c.label;
        EXPECT_EQ (ascii (Variant (text)), c.asText) << c.label;
    }
}

// setDefault writes only keys that have no value and sends no message: "set" keeps 1 rather than
// 5, while the four new keys take their defaults.
TEST (ConfigurationRegistry, SetDefaultFillsOnlyAbsentKeysAndAnnouncesNothing)
{
    AutoPtr<Registry> registry (new Registry);
    AutoPtr<Recorder> recorder (new Recorder);
    registry->setValue ("S", "set", Variant (1));
    // The observer is attached after the setValue, so only messages caused by setDefault could be
    // recorded.
    registry->addObserver (recorder);

    registry->setDefault ("S", "set", 5);
    registry->setDefault ("S", "count", 5);
    registry->setDefault ("S", "on", true);
    registry->setDefault ("S", "gain", 0.5);
    registry->setDefault ("S", "name", String ("default"));
    EXPECT_TRUE (recorder->heard.empty ());

    int32 number = 0;
    bool flag = false;
    double real = 0;
    String text;
    EXPECT_TRUE (registry->getInt (number, "S", "set"));
    EXPECT_EQ (number, 1);
    EXPECT_TRUE (registry->getInt (number, "S", "count"));
    EXPECT_EQ (number, 5);
    EXPECT_TRUE (registry->getBool (flag, "S", "on"));
    EXPECT_TRUE (flag);
    EXPECT_TRUE (registry->getDouble (real, "S", "gain"));
    EXPECT_EQ (real, 0.5);
    EXPECT_TRUE (registry->getString (text, "S", "name"));
    EXPECT_EQ (text, String ("default"));
    registry->removeObserver (recorder);
}

// The registry keeps a clone of an object value: after the original's "a" changes to 2, the stored
// object is a different pointer and still holds 1.
TEST (ConfigurationRegistry, ObjectValuesAreStoredAsClones)
{
    AutoPtr<Registry> registry (new Registry);
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("a", Variant (1), 0);
    registry->setValue ("S", "list", Variant (list->asUnknown ()));
    list->setAttribute ("a", Variant (2), 0);

    Variant value;
    ASSERT_TRUE (registry->getValue (value, "S", "list"));
    Attributes* stored = unknownCast<Attributes> (value.getObject ());
    ASSERT_NE (stored, nullptr);
    EXPECT_NE (stored, list.get ());
    Variant entry;
    ASSERT_TRUE (stored->getAttribute (entry, "a"));
    EXPECT_EQ (entry.getInt (), 1);
}

// A cloned registry starts with the same entries, but writing to the copy leaves the source at 1.
TEST (ConfigurationRegistry, CloneHasValuesOfItsOwn)
{
    AutoPtr<Registry> registry (new Registry);
    registry->setValue ("S", "k", Variant (1));
    AutoPtr<Registry> copy (static_cast<Registry*> (registry->clone ()));
    ASSERT_NE (copy, nullptr);
    int32 number = 0;
    EXPECT_TRUE (copy->getInt (number, "S", "k"));
    EXPECT_EQ (number, 1);
    copy->setValue ("S", "k", Variant (2));
    EXPECT_TRUE (registry->getInt (number, "S", "k"));
    EXPECT_EQ (number, 1);
}

// Scripts call getValue by name with the section and the key as string arguments. The call
// succeeds even for a missing key and then yields an empty result, while a name not offered to
// scripts, setValue here, makes invokeMethod return false.
TEST (ConfigurationRegistry, ScriptsReadValuesByName)
{
    AutoPtr<Registry> registry (new Registry);
    registry->setValue ("Audio", "rate", Variant (44100));
    AutoPtr<Message> call (new Message ("getValue", Variant (String ("Audio")), Variant (String ("rate"))));
    Variant result;
    EXPECT_TRUE (registry->invokeMethod (result, *call));
    EXPECT_EQ (result.getInt (), 44100);

    AutoPtr<Message> absent (new Message ("getValue", Variant (String ("Audio")), Variant (String ("none"))));
    EXPECT_TRUE (registry->invokeMethod (result, *absent));
    EXPECT_TRUE (result.isEmpty ());
    AutoPtr<Message> unknown (new Message ("setValue"));
    EXPECT_FALSE (registry->invokeMethod (result, *unknown));
}

// A Value bound to "Audio"/"rate" re-announces only changes of that exact pair, as a bare
// "changed", so a near miss in the key ("rates") or the section ("Audi") stays silent.
TEST (ConfigurationValue, ReannouncesOnlyItsOwnKeyAndLetsGoOfADestroyedRegistry)
{
    AutoPtr<Registry> registry (new Registry);
    AutoPtr<Value> value (new Value ("Audio", "rate", registry));
    AutoPtr<Recorder> recorder (new Recorder);
    value->addObserver (recorder);

    registry->setValue ("Audio", "rate", Variant (48000));
    registry->setValue ("Audio", "rates", Variant (1));
    registry->setValue ("Audi", "rate", Variant (1));
    EXPECT_EQ (recorder->heard, (std::vector<std::string> {"changed"}));

    registry = nullptr;                 // announces "destroyed": the value stops observing
    value = nullptr;                    // and so has nothing left to unregister from
    // Neither release made the value announce anything more.
    EXPECT_EQ (recorder->heard.size (), 1u);
}

/// Runs an action when it hears its first "changed".
class Reacting : public Object
{
public:
    // Run at most once: notify clears it before calling it.
    std::function<void ()> action;
    ~Reacting () override { detachSignals (); }
    void notify (ISubject*, IMessage& message) override
    {
        // std::exchange moves the action out and nulls the member before the call, so the action
        // runs once even if it triggers further notifications, and it may free the object being
        // announced.
        if (isMessage (message, kChanged) && action)
            std::exchange (action, nullptr) ();
    }
};

// Case for the follower test; freed indexes the follower that the observer on follower 1 (b)
// releases.
struct FollowerCase
{
    const char* name;
    int freed;                              ///< the follower that the second one's observer frees
    std::vector<std::string> heard;         ///< the followers that announced, by name
};

TEST (ConfigurationValue, AnObserverMayFreeAnyFollowerWhileTheyAreAnnounced)
{
    // A follower touched after it was freed shows under the address sanitizer.
    const FollowerCase cases[] = {
        {"itself", 1, {"a", "b", "c"}},
        {"the one after it", 2, {"a", "b"}},
        {"the one before it", 0, {"a", "b", "c"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto registry = makeAuto<Registry> ();
        AutoPtr<Value> followers[3];
        AutoPtr<Recorder> recorders[3];
        for (int i = 0; i < 3; i++)
        {
            followers[i] = makeAuto<Value> ("Audio", "rate", registry);
            recorders[i] = makeAuto<Recorder> ();
            followers[i]->addObserver (recorders[i]);
        }
        auto reacting = makeAuto<Reacting> ();
        followers[1]->addObserver (reacting);
        // The lambda captures the array by reference, so it releases the live AutoPtr slot and
        // drops the test's reference to that follower.
        reacting->action = [&followers, freed = c.freed] { followers[freed].release (); };

        registry->setValue ("Audio", "rate", Variant (48000));
        std::vector<std::string> heard;
        for (int i = 0; i < 3; i++)
            if (!recorders[i]->heard.empty ())
                heard.push_back (std::string (1, static_cast<char> ('a' + i)));
        EXPECT_EQ (heard, c.heard);

        registry->setValue ("Audio", "rate", Variant (44100));      // the one that went hears nothing more
        // The freed follower's recorder keeps what it heard in the first round (1 for a or b, 0
        // for c) and gains nothing in the second.
        EXPECT_EQ (recorders[c.freed]->heard.size (), c.freed == 2 ? 0u : 1u);
    }
}

// The shared instance must give the same pointer on every call. Entries are split at the last dot:
// "Loader.Test.Section.key" becomes section "Loader.Test.Section", key "key"; "nodot" has no dot
// and is not announced, and the two messages follow the order of the entries.
TEST (ConfigurationLoader, PutsEveryEntryIntoTheRegistrySplitAtTheLastDot)
{
    AutoPtr<Recorder> recorder (new Recorder);
    Registry* registry = Registry::instance ();
    ASSERT_NE (registry, nullptr);
    EXPECT_EQ (Registry::instance (), registry);
    registry->addObserver (recorder);

    AutoPtr<PersistentAttributes> file (new PersistentAttributes);
    file->setAttribute ("Loader.Test.Section.key", Variant (3), 0);
    file->setAttribute ("nodot", Variant (4), 0);
    file->setAttribute ("Loader.plain", Variant (String ("text")), 0);
    AutoPtr<Attributes> saved (new Attributes);
    // The attributes are saved into an in-memory Attributes storage, which the loader then reads
    // back.
    ASSERT_TRUE (file->save (Storage (*saved)));

    AutoPtr<Loader> loader (new Loader);
    EXPECT_TRUE (loader->load (Storage (*saved)));
    EXPECT_EQ (recorder->heard,
               (std::vector<std::string> {"changed(Loader.Test.Section,key)", "changed(Loader,plain)"}));
    int32 number = 0;
    EXPECT_TRUE (registry->getInt (number, "Loader.Test.Section", "key"));
    EXPECT_EQ (number, 3);
    registry->removeObserver (recorder);
}

// Gives the file test a scratch folder, in which work builds paths and writeFile writes files.
class ConfigurationFile : public Testing::FileTestFolder
{};

// loadFromFile reads a Configuration document of Attribute elements into the shared registry; the
// entry "broken", which has no dot, does not make the load fail. It returns false for a missing
// file and for a document whose root is not Configuration.
TEST_F (ConfigurationFile, LoadFromFileReadsAConfigurationArchive)
{
    const std::string path = work ("test.config");
    writeFile (path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Configuration>\n"
                     "  <Attribute id=\"LoaderFile.Engine.rate\" value=\"96000\"/>\n"
                     "  <Attribute id=\"broken\" value=\"1\"/>\n"
                     "</Configuration>\n");
    Url url;
    // kFile marks the url as a file path.
    url.fromPOSIXPath (path.c_str (), IUrl::kFile);
    EXPECT_TRUE (Loader::loadFromFile (url));
    int32 rate = 0;
    EXPECT_TRUE (Registry::instance ()->getInt (rate, "LoaderFile.Engine", "rate"));
    EXPECT_EQ (rate, 96000);

    Url missing;
    missing.fromPOSIXPath (work ("missing.config").c_str (), IUrl::kFile);
    EXPECT_FALSE (Loader::loadFromFile (missing));
    writeFile (path, "<Other/>");
    EXPECT_FALSE (Loader::loadFromFile (url));
}

} // namespace
