/*
 * Tests Component's default answers and how it drives its children. A Probe child logs its
 * initialize, terminate and command calls into a vector held by the fixture, so the order in which
 * the parent forwards them can be compared as a list of strings. The fixture's parent is a plain
 * Component, and each probe is made with new and handed to its addComponent. Other tests cover
 * named objects, titles, parameters and their controller, UIDs of clones, saving children by name,
 * context menus, the singleton made under the root, and the root's application info.
 */
#include "app/components/Component.h"
#include "app/components/RuntimeEnvironment.h"
#include "core/objects/Message.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IMenu.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

using Calls = std::vector<std::string>;

/// A component that logs its life cycle and answers what it is told to.
class Probe : public Component
{
public:
    // initResult is what initialize reports. handles decides both the command-category answer,
    // which is given only for "Edit", and interpretCommand's answer.
    Probe (const char* name, Calls& calls, tresult initResult = kResultOk, bool handles = false)
        : Component (String (name)), calls (calls), initResult (initResult), handles (handles), name (name)
    {
    }

    tresult initialize (IUnknown* newContext) override
    {
        calls.push_back (name + ":initialize");
        // The base initialize runs whatever initResult is, so the context is stored even when a
        // failure is reported.
        Component::initialize (newContext);
        return initResult;
    }
    tresult terminate () override
    {
        calls.push_back (name + ":terminate");
        return Component::terminate ();
    }
    bool checkCommandCategory (const CString& category) override { return handles && category == "Edit"; }
    bool interpretCommand (const CommandMsg& message) override
    {
        // Every command the probe is asked is logged, including those it then refuses.
        calls.push_back (name + ":" + message.name.str ());
        return handles;
    }

private:
    Calls& calls;
    tresult initResult;
    bool handles;
    std::string name;
};

struct ComponentTest : ::testing::Test
{
    Calls calls;
    // Declared after calls, so the parent and its children are destroyed while the log still
    // exists.
    AutoPtr<Component> parent = makeAuto<Component> (String ("parent"));

    Probe* add (const char* name, tresult initResult = kResultOk, bool handles = false)
    {
        auto* probe = new Probe (name, calls, initResult, handles);
        EXPECT_TRUE (parent->addComponent (probe));
        return probe;
    }
};

TEST_F (ComponentTest, WithoutChildrenInitializeStoresTheContextAndCommandsAreRefused)
{
    AutoPtr<Object> context = makeAuto<Object> ();
    EXPECT_EQ (parent->initialize (context->asUnknown ()), kResultOk);
    EXPECT_EQ (parent->getContext (), context->asUnknown ());
    CommandMsg command;
    command.category = "Edit";
    command.name = "Copy";
    EXPECT_FALSE (parent->checkCommandCategory (command.category));
    EXPECT_FALSE (parent->interpretCommand (command));
    // With no children there is nothing to refuse termination.
    EXPECT_TRUE (parent->canTerminate ());
    UnknownPtr<IViewFactory> factory (parent->asUnknown ());
    ASSERT_TRUE (factory);
    // A view name nothing provides gives no view.
    EXPECT_EQ (factory->createView (CString ("Meter"), Variant (), Rect ()), nullptr);
    EXPECT_EQ (parent->terminate (), kResultOk);
    // terminate clears the stored context.
    EXPECT_EQ (parent->getContext (), nullptr);
}

TEST_F (ComponentTest, InitializeStopsAtTheFirstFailureAndTerminateRunsBackwards)
{
    // The 5 is a failing result; initialize returns it unchanged and never starts the second
    // child.
    add ("first", 5);
    add ("second");
    EXPECT_EQ (parent->initialize (nullptr), 5);
    EXPECT_EQ (calls, (Calls {"first:initialize"}));
    calls.clear ();
    // A child added after the failed start is still terminated. terminate visits every child,
    // newest first, whether or not it was initialized.
    add ("third");
    parent->terminate ();
    EXPECT_EQ (calls, (Calls {"third:terminate", "second:terminate", "first:terminate"}));
}

TEST_F (ComponentTest, CommandsTravelToTheFirstChildThatTakesThem)
{
    // This child answers false for every category, so it is never asked to interpret. The "later"
    // child is not reached once "takes" accepts.
    add ("refuses");
    add ("takes", kResultOk, true);
    add ("later", kResultOk, true);
    CommandMsg command;
    command.category = "Edit";
    command.name = "Copy";
    EXPECT_TRUE (parent->checkCommandCategory (command.category));
    EXPECT_TRUE (parent->interpretCommand (command));
    EXPECT_EQ (calls, (Calls {"takes:Copy"}));
    // No child checks "File", so no child is asked at all.
    command.category = "File";
    calls.clear ();
    EXPECT_FALSE (parent->interpretCommand (command));
    EXPECT_TRUE (calls.empty ());
}

TEST_F (ComponentTest, NamedObjectsTitlesAndChildren)
{
    AutoPtr<Object> one = makeAuto<Object> ();
    AutoPtr<Object> two = makeAuto<Object> ();
    parent->addObject (CString ("view"), one->asUnknown ());
    // A second object under the same name does not replace the first for lookup.
    parent->addObject (CString ("view"), two->asUnknown ());
    EXPECT_EQ (parent->getObject (CString ("view")), one->asUnknown ());     // the first added wins
    EXPECT_EQ (parent->getObject (CString ("other")), nullptr);

    EXPECT_EQ (parent->getTitle (), String ("parent"));
    parent->setTitle (String ("Mixer"));
    EXPECT_EQ (parent->getTitle (), String ("Mixer"));

    Probe* child = add ("child");
    EXPECT_EQ (parent->findChildComponent (String ("child")), child);
    EXPECT_EQ (parent->findChildComponent (String ("none")), nullptr);
    Variant name;
    // The component's name is also readable as the property "name".
    ASSERT_TRUE (child->getProperty (name, MemberID ("name")));
    String text;
    name.toString (text);
    EXPECT_EQ (text, String ("child"));
}

TEST_F (ComponentTest, ParametersReportToTheComponentAndPersistOnlyWhenThereAreAny)
{
    // A component with no parameters saves successfully and writes nothing into the attributes.
    Attributes untouched;
    Storage storage (untouched);
    EXPECT_TRUE (parent->save (storage));
    EXPECT_TRUE (untouched.isEmpty ());

    // The last argument is the tag, as findParameterByTag (1) shows. Adding a parameter makes the
    // component its controller.
    IParameter* level = parent->getParameters ().addInteger (0, 10, CString ("level"), 1);
    EXPECT_EQ (level->getController (), static_cast<IParamObserver*> (parent.get ()));
    EXPECT_EQ (parent->findParameter (CString ("level")), level);
    EXPECT_EQ (parent->findParameterByTag (1), level);
    EXPECT_EQ (parent->countParameters (), 1);
}

TEST_F (ComponentTest, TheUIDIsMadeOnFirstRequestAndACopyGetsItsOwn)
{
    // The UID is created on the first request and returned unchanged afterwards.
    const UID first = parent->getUID ();
    EXPECT_FALSE (first.isNull ());
    EXPECT_TRUE (parent->getUID () == first);            // kept
    // The clone comes with one reference, taken over by adopt. It gets a UID distinct from the
    // original's.
    AutoPtr<Component> copy = adopt (static_cast<Component*> (parent->clone ()));
    EXPECT_FALSE (copy->getUID ().isNull ());
    EXPECT_FALSE (copy->getUID () == first);
}

// A copy shares its parameters; when the original goes, they must not call the freed component.
TEST_F (ComponentTest, SharedParametersOutlivingTheirComponentNoLongerCallIt)
{
    AutoPtr<Component> original = makeAuto<Component> (String ("original"));
    original->getParameters ().addInteger (0, 10, CString ("level"), 1);
    AutoPtr<Component> copy = adopt (static_cast<Component*> (original->clone ()));
    IParameter* level = copy->findParameter (CString ("level"));
    ASSERT_NE (level, nullptr);
    // The clone shares the original's parameter, which still names the original as its controller.
    EXPECT_EQ (level->getController (), static_cast<IParamObserver*> (original.get ()));
    original = nullptr;
    // Dropping the last reference to the original clears the controller of the shared parameter.
    EXPECT_EQ (level->getController (), nullptr);
    // Setting the value with the second argument true still stores it, with no controller to call.
    level->setValue (Variant (int32 (4)), true);
    EXPECT_EQ (level->getValue ().getInt (), 4);
}

TEST_F (ComponentTest, ChildrenSaveAndLoadUnderTheirNames)
{
    Probe* child = add ("strip");
    IParameter* gain = child->getParameters ().addInteger (0, 10, CString ("gain"), 1);
    // The gain is marked persisted before its value is set and the children are saved.
    gain->setState (IParameter::kPersisted, true);
    gain->setValue (Variant (int32 (6)), false);
    Attributes values;
    Storage storage (values);
    // The child's data is stored under its name, "strip".
    EXPECT_TRUE (parent->saveChildren (storage));
    EXPECT_TRUE (values.contains (CString ("strip")));
    // Changed after saving, so that loading has to bring back the 6.
    gain->setValue (Variant (int32 (1)), false);
    EXPECT_TRUE (parent->loadChildren (storage));
    EXPECT_EQ (gain->getValue ().getInt (), 6);
}

/// A context menu opened for a channel: "category|name" for a command, "-" for a separator.
class ChannelMenu : public Testing::RecordingMenu
{
public:
    // Each addition to the menu is logged through this formatter.
    ChannelMenu ()
    : RecordingMenu ([] (const Addition& added) { return added.separator ? std::string ("-") : added.category + "|" + added.name; })
    {
        contextName = String ("Channel");
    }
};

/// A component with a context menu item of its own.
class Strip : public Component
{
public:
    tresult appendContextMenu (IMenu& menu) override
    {
        // The single item this component adds, under the "Channel" category.
        menu.addCommandItem (String ("Reset"), CString ("Channel"), CString ("Reset"));
        return kResultOk;
    }
};

TEST_F (ComponentTest, ContextMenusTakeOnlyTheItemsAComponentAdds)
{
    auto menu = makeAuto<ChannelMenu> ();
    UnknownPtr<IContextMenuHandler> plain (parent->asUnknown ());
    ASSERT_TRUE (plain);
    // A plain Component adds no items and reports kNotImplemented.
    EXPECT_EQ (plain->appendContextMenu (*menu), kNotImplemented);
    EXPECT_TRUE (menu->entries.empty ());

    AutoPtr<Component> strip = makeAuto<Strip> ();
    UnknownPtr<IContextMenuHandler> handler (strip->asUnknown ());
    ASSERT_TRUE (handler);
    EXPECT_EQ (handler->appendContextMenu (*menu), kResultOk);
    EXPECT_EQ (menu->entries, (std::vector<std::string> {"Channel|Reset"}));
}

class Preferences : public Component, public ComponentSingleton<Preferences>
{
public:
    Preferences () : Component (String ("Preferences")) {}
};

TEST (ComponentSingletonTest, IsMadeOnceAsAChildOfTheRoot)
{
    RuntimeEnvironment& root = RuntimeEnvironment::root ();
    EXPECT_EQ (root.getName (), String ("root"));
    // Created on the first call and added as a child of the root; later calls return the same
    // object.
    Preferences& preferences = Preferences::instance ();
    EXPECT_EQ (&Preferences::instance (), &preferences);
    EXPECT_EQ (root.findChildComponent (String ("Preferences")), &preferences);
    {
        // Another object of the class is not the instance: its end leaves the instance known.
        auto other = makeAuto<Preferences> ();
    }
    EXPECT_EQ (Preferences::peekInstance (), &preferences);
    // Once removed from the root and released, the instance is no longer reported.
    EXPECT_TRUE (root.removeChild (&preferences));
    preferences.release ();
    EXPECT_EQ (Preferences::peekInstance (), nullptr);
}

TEST (RuntimeEnvironmentTest, AnswersTheApplicationInfo)
{
    RuntimeEnvironment root;
    root.setApplicationID (CString ("OXcontrolpanel"));
    root.setTitle (String ("Control Panel"));
    root.setVersion (String ("1.5"));
    root.setCompany (String ("Orvantix"));
    UnknownPtr<IRootComponent> asRoot (root.asUnknown ());
    ASSERT_TRUE (asRoot);
    String info[4];
    // Filled in this order: application ID, title, version and company.
    asRoot->getApplicationInfo (info);
    EXPECT_EQ (info[0], String ("OXcontrolpanel"));
    EXPECT_EQ (info[1], String ("Control Panel"));
    EXPECT_EQ (info[2], String ("1.5"));
    EXPECT_EQ (info[3], String ("Orvantix"));
    // The generator name is the title and the version joined by "/".
    EXPECT_EQ (root.getGeneratorName (), String ("Control Panel/1.5"));
}

} // namespace
} // namespace Tyx
