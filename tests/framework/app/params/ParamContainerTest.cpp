/*
 * Exercises ParamContainer on a fixture that connects it to the recording controller from the
 * shared support header. The tests cover script calls that create or adopt parameters, saving and
 * loading persisted values through attribute lists, resets, the container acting as a controller
 * and being cloned, and storing into an XML settings file. Script calls go through a Message built
 * by the call helper and passed to invokeMethod; the boolean it returns tells whether the method
 * name was known. take drains the event log, so each event check sees only what happened since the
 * previous take.
 */
#include "ParamTestSupport.h"
#include "support/FileTestFolder.h"

#include "app/params/FloatParam.h"
#include "app/params/ParamContainer.h"
#include "app/params/StringParam.h"
#include "core/objects/Message.h"
#include "core/settings/XmlSettings.h"
#include "core/attributes/PersistentAttributes.h"
#include "core/attributes/Storage.h"

#include <cstdlib>

namespace Tyx {
namespace {

using namespace Testing;

/// Calls a script method with up to three arguments; answers whether it was handled.
bool call (ParamContainer& container, Variant& result, const char* method, std::vector<Variant> args = {})
{
    AutoPtr<Message> message = makeAuto<Message> (CString (method), args.data (), int32 (args.size ()));
    // False only when the container does not know the method name; a known method that adds
    // nothing still answers true, as the add test shows.
    return container.invokeMethod (result, *message);
}

// Reduces a script result to the IParameter it holds, or null when it holds no object or one
// without that interface; the pointer is borrowed, kept alive by the result or the container.
IParameter* parameterOf (const Variant& result)
{
    UnknownPtr<IParameter> param (result.getObject ());
    return param.get ();
}

class ParamContainerTest : public ParamFixture
{
protected:
    ParamContainer container;

    void SetUp () override
    {
        ParamFixture::SetUp ();
        // Parameters the tests add report through this controller into the shared log.
        container.setController (controller);
    }
};

TEST_F (ParamContainerTest, ScriptAddsArePersistentScriptMadeAndTaggedAfterTheCount)
{
    // Three parameters with tag zero exist before the script adds one.
    for (const char* name : {"one", "two", "three"})
        container.addParam (CString (name), 0);
    Variant result;
    // The arguments are minimum, maximum and name, and the new parameter comes back in the result
    // as an object.
    ASSERT_TRUE (call (container, result, "addFloat", {Variant (int32 (0)), Variant (int32 (1)), Variant (String ("gain"))}));
    IParameter* gain = parameterOf (result);
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->getType (), IParameter::kFloat);
    // With three parameters already present, the script-made parameter is expected to get tag 104.
    EXPECT_EQ (gain->getTag (), 104);
    EXPECT_TRUE (gain->getState (IParameter::kPersisted));
    EXPECT_TRUE (gain->getState (IParameter::kScripted));
    EXPECT_EQ (gain->getMax ().asDouble (), 1.0);
    EXPECT_EQ (container.lookup (CString ("gain")), gain);

    // Here the name slot holds an integer, and the minimum 2.9 is expected to become 2.
    ASSERT_TRUE (call (container, result, "addInteger", {Variant (2.9), Variant (int32 (7)), Variant (int32 (3))}));
    IParameter* unnamed = parameterOf (result);
    ASSERT_NE (unnamed, nullptr);
    EXPECT_EQ (unnamed->getName (), "");             // a name that is no text counts as empty
    EXPECT_EQ (textOf (unnamed->getMin ()), "2");    // doubles truncated

    ASSERT_TRUE (call (container, result, "lookup", {Variant (String ("gain"))}));
    EXPECT_EQ (parameterOf (result), gain);
}

TEST_F (ParamContainerTest, ScriptAddOfAParameterMadeElsewhereConnectsItWithTagZero)
{
    AutoPtr<Parameter> outside = makeAuto<Parameter> (CString ("outside"));
    outside->setState (IParameter::kPersisted, true);
    Variant result;
    // Adding a parameter made elsewhere takes a reference to that same object, so the result holds
    // the same pointer.
    ASSERT_TRUE (call (container, result, "add", {Variant (outside->asUnknown ())}));
    EXPECT_EQ (parameterOf (result), static_cast<IParameter*> (outside));
    EXPECT_EQ (outside->getTag (), 0);
    EXPECT_EQ (outside->getController (), static_cast<IParamObserver*> (controller));
    EXPECT_TRUE (outside->getState (IParameter::kScripted));
    // Two references: the test's AutoPtr and the container's.
    EXPECT_EQ (countOf (outside->asUnknown ()), 2u);

    // Not a parameter: nothing added, still handled.
    AutoPtr<Object> plain = makeAuto<Object> ();
    EXPECT_TRUE (call (container, result, "add", {Variant (plain->asUnknown ())}));
    EXPECT_EQ (parameterOf (result), nullptr);
    EXPECT_EQ (container.count (), 1);

    // An unknown method name is the only case here that answers false.
    EXPECT_FALSE (call (container, result, "addFoo", {Variant (String ("x"))}));
    EXPECT_EQ (container.count (), 1);
}

TEST_F (ParamContainerTest, SavesPersistedValuesAndLoadsThemBackWithUpdate)
{
    IParameter* title = container.addString (CString ("title"), 1);
    title->setState (IParameter::kPersisted, true);
    title->fromString (String ("two words"), false);
    // The colon in this name is what the two attribute list kinds store differently.
    IParameter* level = container.addInteger (0, 10, CString ("Out:Level"), 2);
    level->setState (IParameter::kPersisted, true);
    level->setValue (Variant (int32 (7)), false);
    container.addInteger (0, 10, CString ("transient"), 3)->setValue (Variant (int32 (4)), false);

    // Each case saves into a fresh list of one kind, and the level's expected id shows how that
    // kind stores a name with a colon: a plain Attributes list gets "Out_Level", while
    // PersistentAttributes keeps "Out:Level".
    struct IdCase { const char* name; AutoPtr<Attributes> list; const char* levelId; };
    IdCase cases[] = {
        {"plain list", makeAuto<Attributes> (), "Out_Level"},
        {"persistent list", makeAuto<PersistentAttributes> (), "Out:Level"},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Storage storage (*c.list);
        ASSERT_TRUE (container.save (storage));
        Variant value;
        ASSERT_TRUE (c.list->getAttribute (value, CString (c.levelId)));
        EXPECT_EQ (textOf (value), "7");
        ASSERT_TRUE (c.list->getAttribute (value, CString ("title")));
        EXPECT_EQ (textOf (value), "two words");
        // Parameters without kPersisted are not saved.
        EXPECT_FALSE (c.list->contains (CString ("transient")));
    }

    title->fromString (String ("changed"), false);
    level->setValue (Variant (int32 (1)), false);
    // Clears the log so the events checked below come from load alone.
    take ();
    // Loads from the plain list, so the stored "Out_Level" id has to lead back to the "Out:Level"
    // parameter.
    Storage storage (*cases[0].list);
    ASSERT_TRUE (container.load (storage));
    EXPECT_EQ (valueOf (title), "two words");
    EXPECT_EQ (valueOf (level), "7");
    const EventLog events = take ();
    // Loading reports each restored value as an update; find is used because the test does not fix
    // the order of the two events.
    EXPECT_NE (std::find (events.begin (), events.end (), "update:two words"), events.end ());
    EXPECT_NE (std::find (events.begin (), events.end (), "update:7"), events.end ());
}

TEST_F (ParamContainerTest, ResetsToDefaultsOnlyPersistedOnesWhenAsked)
{
    IParameter* kept = container.addInteger (2, 10, CString ("kept"), 1);
    IParameter* persisted = container.addInteger (3, 10, CString ("persisted"), 2);
    persisted->setState (IParameter::kPersisted, true);
    kept->setValue (Variant (int32 (9)), false);
    persisted->setValue (Variant (int32 (9)), false);
    // As the tests use it, the first argument limits the reset to persisted parameters and the
    // second asks for updates; "kept" is not persisted and stays at 9, while "persisted" returns
    // to its default, the minimum 3.
    container.reset (true, false);
    EXPECT_EQ (valueOf (kept), "9");
    EXPECT_EQ (valueOf (persisted), "3");
    container.reset (false, false);
    // Without the restriction every parameter returns to its default, here the minimum 2.
    EXPECT_EQ (valueOf (kept), "2");
}

/// A controller that takes the parameter out of the container when it reports a change.
class RemovingController : public RecordingController
{
public:
    RemovingController (EventLog& log, ParamContainer& container) : RecordingController (log), container (container) {}

    tresult paramChanged (IParameter* parameter) override
    {
        RecordingController::paramChanged (parameter);
        // remove hands back the removed parameter with a reference the caller now owns, hence the
        // release.
        if (IParameter* removed = container.remove (parameter))
            removed->release ();
        return kResultOk;
    }

private:
    ParamContainer& container;
};

TEST_F (ParamContainerTest, ResetReachesEveryParameterWhenAnUpdateRemovesOne)
{
    AutoPtr<RemovingController> remover = makeAuto<RemovingController> (log, container);
    container.setController (remover);
    container.addInteger (1, 10, CString ("first"), 1);
    container.addInteger (2, 10, CString ("second"), 2);
    container.addInteger (3, 10, CString ("third"), 3);
    // Every parameter is moved off its default so the reset changes each one and each reports an
    // update.
    for (int32 i = 0; i < container.count (); i++)
        container.at (i)->setValue (Variant (int32 (9)), false);
    take ();
    // Each update removes the parameter being reset while the reset is still walking the
    // container; the expected log shows all three are still reached in order, and the container
    // ends empty.
    container.reset (false, true);
    EXPECT_EQ (take (), (EventLog {"update:1", "update:2", "update:3"}));
    EXPECT_EQ (container.count (), 0);
    // Puts the fixture's controller back so the remover is no longer attached once the test ends.
    container.setController (controller);
}

TEST_F (ParamContainerTest, AnswersAsControllerAndClonesItsOwnEntries)
{
    container.addParam (CString ("a"), 1);
    // The element goes into a named array kept apart from the plain list, so countParameters below
    // counts only "a".
    container.addToArray (CString ("arr"), makeAuto<Parameter> (CString ("e")), 2);
    UnknownPtr<IController> asController (container.asUnknown ());
    ASSERT_TRUE (asController);
    EXPECT_EQ (asController->countParameters (), 1);
    // An array element is addressed as "@" plus the array name and index.
    EXPECT_EQ (asController->findParameter (CString ("@arr[0]"))->getTag (), 2);
    // getObject answers objects, not parameters, so a parameter's name gives null.
    EXPECT_EQ (asController->getObject (CString ("a")), nullptr);

    // clone returns a new object with one reference, which adopt takes over.
    AutoPtr<Object> copy = adopt (container.clone ());
    auto* cloned = Tyx::unknownCast<ParamContainer> (copy->asUnknown ());
    ASSERT_NE (cloned, nullptr);
    // The clone holds the same parameter objects and the same controller, not copies of them.
    EXPECT_EQ (cloned->at (0), container.at (0));
    EXPECT_EQ (cloned->getController (), container.getController ());
    cloned->removeArray (CString ("arr"));
    EXPECT_NE (container.findArray (CString ("arr")), nullptr);     // the copy's arrays are its own

    // Neither the copy's removed array nor its end cuts the original's parameters from their controller.
    IParameter* element = container.getArrayParam (CString ("arr"), 0);
    EXPECT_EQ (element->getController (), controller.get ());
    // Dropping the copy must not disconnect parameters that the original still holds.
    copy = nullptr;
    EXPECT_EQ (container.at (0)->getController (), controller.get ());
    EXPECT_EQ (element->getController (), controller.get ());
    take ();
    container.at (0)->setValue (Variant (int32 (1)), true);
    element->setValue (Variant (int32 (1)), true);
    EXPECT_EQ (take (), (EventLog {"update:1", "update:1"}));

    // Once no list holds a parameter for the controller, it is cut loose as before.
    AutoPtr<IParameter> taken = adopt (container.remove (element));
    EXPECT_EQ (taken->getController (), nullptr);
}

class ParamContainerSettings : public FileTestFolder
{
};

TEST_F (ParamContainerSettings, StoresIntoASettingsFileAndRestoresFromIt)
{
    ParamContainer container;
    IParameter* name = container.addString (CString ("Device:Name"), 1);
    name->setState (IParameter::kPersisted, true);
    // The angle brackets and ampersand must be escaped in the file, or the xmllint check below
    // fails.
    name->fromString (String ("Studio <A> & B"), false);
    IParameter* gain = container.addFloat (CString ("gain"), 2, 0.0, 10.0);
    gain->setState (IParameter::kPersisted, true);
    gain->setValue (Variant (2.5), false);

    AutoPtr<XmlSettings> settings = makeAuto<XmlSettings> (String ("Panel"), 1);
    // Writes the persisted values under a "Mixer" section, and flush then writes the file.
    container.storeSettings (CString ("Mixer"), *settings);
    ASSERT_TRUE (settings->flush ());
    // The file is expected under the test folder's config directory; a listing of that directory
    // is printed if it is missing.
    const std::string path = root + "/config/Veltaron/OXcontrolpanel/Panel.settings";
    ASSERT_TRUE (present (path)) << listing (root + "/config");
    // xmllint with --noout exits with zero only for well-formed XML, and the file is printed on
    // failure; this needs xmllint on the path.
    EXPECT_EQ (std::system (("xmllint --noout '" + path + "'").c_str ()), 0) << readFile (path);

    name->fromString (String ("other"), false);
    gain->setValue (Variant (1.0), false);
    // A second settings object with the same name and version reads the file back through restore,
    // apart from the one that wrote it.
    AutoPtr<XmlSettings> reader = makeAuto<XmlSettings> (String ("Panel"), 1);
    ASSERT_TRUE (reader->restore ());
    container.restoreSettings (CString ("Mixer"), *reader);
    EXPECT_EQ (valueOf (name), "Studio <A> & B");
    EXPECT_EQ (gain->getValue ().asDouble (), 2.5);

    // A section without "params" and an empty container leave everything alone.
    container.restoreSettings (CString ("Missing"), *reader);
    EXPECT_EQ (valueOf (name), "Studio <A> & B");
    ParamContainer empty;
    // An empty container writes no section at all.
    empty.storeSettings (CString ("Empty"), *settings);
    EXPECT_EQ (settings->findSection (String ("Empty")), nullptr);
}

} // namespace
} // namespace Tyx
