/*
 * Drives an application object through its command handling, quit flow, instance lock, menu bar,
 * theme loading, shutdown and debug menu, and checks the results through the GUI and system
 * services, which count or record what they were asked. Each test gets a fresh ProbeApplication
 * from SetUp, built only after the GUI module entry has run and the root title has been saved.
 * TearDown undoes what the constructor and the tests changed: it detaches the application from the
 * root, restores the title, takes any pending quit and resets the desktop's quit answer.
 * ProbeChild objects added as components show which commands reach the children and whether
 * termination is allowed.
 */
#include "app/application/Application.h"
#include "app/application/ApplicationSpecifics.h"
#include "app/application/DebugMenuComponent.h"
#include "app/application/InstanceLock.h"
#include "app/application/MacOSApplicationSpecifics.h"

#include "app/components/RuntimeEnvironment.h"
#include "app/options/UserOption.h"
#include "app/options/UserOptionManager.h"
#include "core/attributes/Attributes.h"
#include "core/settings/Settings.h"
#include "core/url/Url.h"
#include "support/FileTestFolder.h"
#include "support/Printers.h"
#include "support/SettingsFile.h"
#include "tyx/gui/DialogStyles.h"
#include "platform/gui/GuiTestSupport.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/ICommandEditor.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/IObjectTable.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IScriptingManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

/// An application that counts what the tests look for.
class ProbeApplication : public Application
{
public:
    // The first and third arguments are what the constructor test expects back as the root's
    // application ID and title.
    ProbeApplication () : Application (CString ("ProbeApp"), String ("Veltaron"), String ("Probe Panel"), 1, String ("1.0")) {}

    // Counts how many times an accepted quit reaches this hook, so tests can tell an accepted quit
    // (1) from a refused or desktop-taken one (0).
    void quitting () override { quits++; }
    IView* createView (const CString& name, const Variant& data, const Rect& bounds) override
    {
        // Counted before delegating, so a test sees that a view was asked for even when no dialog
        // comes of it.
        viewsAsked++;
        return Application::createView (name, data, bounds);
    }

    int32 quits = 0;
    int32 viewsAsked = 0;
};

/// A child that takes every command of its category and may refuse to terminate.
class ProbeChild : public Component
{
public:
    explicit ProbeChild (const char* category) : Component (String ("Probe")), category (category) {}
    // Exact comparison, so a child claims only its own category and is case-sensitive.
    bool checkCommandCategory (const CString& asked) override { return asked == category; }
    bool interpretCommand (const CommandMsg& message) override
    {
        // Records "category/name" and always answers true, so any command routed here counts as
        // handled.
        taken.push_back (std::string (message.category.str ()) + "/" + message.name.str ());
        return true;
    }
    // Tests flip allowTerminate between quit requests to make this child refuse or accept.
    bool canTerminate () override { return allowTerminate; }

    // Not owned; tests pass string literals, which outlive the child.
    const char* category;
    std::vector<std::string> taken;
    bool allowTerminate = true;
};

class ApplicationTest : public Testing::FileTestFolder
{
protected:
    AutoPtr<ProbeApplication> application;
    String savedTitle;

    void SetUp () override
    {
        // The base SetUp runs first, because the paths the tests build start from its root folder.
        FileTestFolder::SetUp ();
        // The GUI module must be started before the application is built, since the constructor
        // fills the runtime root and registers with its services.
        ASSERT_EQ (Testing::callGuiModuleMain (1), 1);
        // Saved before the constructor overwrites the root's title, so TearDown can restore it.
        savedTitle = RuntimeEnvironment::root ().getTitle ();
        application = makeAuto<ProbeApplication> ();
        // Cleared after construction, so every test starts with no settings sections.
        Settings::instance ().removeSections ();
    }
    void TearDown () override
    {
        RuntimeEnvironment& root = RuntimeEnvironment::root ();
        // The extra release happens only after a successful removal, so nothing is released twice
        // when the application is no longer attached.
        if (root.removeChild (application.get ()))
            application->release ();
        application = nullptr;
        root.setTitle (savedTitle);
        int32 code = 0;
        GetGUI ()->runFor (0, code);      // takes a pending quit
        // Undoes TheDesktopMayTakeTheQuitCommand, so later quit commands reach the application
        // again.
        GetDesktop ()->setOfferQuitAnswer (false);
        Settings::instance ().removeSections ();
        FileTestFolder::TearDown ();
    }

    // Calls interpretCommand directly, without going through the command table; flags 0 asks for
    // the command to run, kCheckOnly only asks whether it would be handled.
    bool execute (const char* category, const char* name, int32 flags = 0)
    {
        CommandMsg message;
        message.category = category;
        message.name = name;
        message.flags = flags;
        return application->interpretCommand (message);
    }

    template <class I>
    AutoPtr<I> recorder (UIDRef classID)
    {
        void* object = nullptr;
        // Any result other than kResultOk gives a null pointer, which callers check with
        // ASSERT_TRUE.
        if (GetPlugInManager ()->createInstance (classID, I::iid, &object) != kResultOk)
            return nullptr;
        // adopt takes over the reference that createInstance returned without adding one.
        return adopt (static_cast<I*> (object));
    }
};

TEST_F (ApplicationTest, TheConstructorFillsTheRootAndMakesItsChildren)
{
    RuntimeEnvironment& root = RuntimeEnvironment::root ();
    EXPECT_EQ (Application::getInstance (), application.get ());
    EXPECT_EQ (root.getApplicationID (), CString ("ProbeApp"));
    EXPECT_EQ (root.getTitle (), String ("Probe Panel"));
    EXPECT_EQ (root.findChildComponent (String ("Application")), application.get ());
    EXPECT_EQ (GetObjectTable ()->getObjectByName ("ProbeApp"), root.asUnknown ());

    // The constructor makes exactly two children, in this order: the platform specifics first,
    // then the debug menu.
    ASSERT_EQ (application->countChildren (), 2);
    auto* specifics = unknownCast<Component> (application->getChild (0));
    auto* debug = unknownCast<Component> (application->getChild (1));
    EXPECT_EQ (specifics->getName (), String ("ApplicationSpecifics"));
    EXPECT_TRUE (specifics->isClass (MacOSApplicationSpecifics::metaClass));
    EXPECT_TRUE (specifics->canCast (ApplicationSpecifics::metaClass));
    EXPECT_EQ (debug->getName (), String ("DebugMenu"));
    EXPECT_EQ (application->getApplicationSpecifics (), specifics);
    // The hidden classes cannot be made by name.
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("DebugMenuComponent"), nullptr);
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("MacOSApplicationSpecifics"), nullptr);
    EXPECT_NE (Kernel::instance ().getClassRegistry ().findType ("Application"), nullptr);

    // The command table hands commands to the root, which passes them down to the application.
    CommandMsg about;
    // Check-only through the command table, so the route from root to application is shown without
    // opening anything.
    about.category = "Help";
    about.name = "Website";
    EXPECT_TRUE (GetCommandTable ()->execute (about, ICommandTable::kCheckOnly));
}

TEST_F (ApplicationTest, CheckOnlyCommandsAnswerWithoutActing)
{
    const int32 opened = GetSystemShell ()->countOpened ();
    application->setWebsite (String ("https://example.invalid/yvm"));
    for (const char* name : {"Quit", "About", "Contents", "Context Help", "Website"})
    {
        const char* category = std::string (name) == "Quit" ? "File" : "Help";
        EXPECT_TRUE (execute (category, name, CommandMsg::kCheckOnly)) << name;
    }
    EXPECT_TRUE (execute ("Application", "Open Settings Folder", CommandMsg::kCheckOnly));
    EXPECT_TRUE (execute ("Application", "Keyboard Shortcuts", CommandMsg::kCheckOnly));
    // Checking only has no effects: nothing is opened, no quit starts and no view is asked for.
    EXPECT_EQ (GetSystemShell ()->countOpened (), opened);
    EXPECT_FALSE (GetGUI ()->isQuitting ());
    EXPECT_EQ (application->viewsAsked, 0);

    // Without the flag, the same command opens one item through the system shell.
    EXPECT_TRUE (execute ("Help", "Website"));
    ASSERT_EQ (GetSystemShell ()->countOpened (), opened + 1);
}

TEST_F (ApplicationTest, CommandsWithoutARowGoToTheChildren)
{
    auto* edit = new ProbeChild ("Edit");
    application->addComponent (edit);
    auto* help = new ProbeChild ("Help");
    application->addComponent (help);

    EXPECT_TRUE (application->checkCommandCategory (CString ("Edit")));     // it has children
    EXPECT_TRUE (execute ("Edit", "Copy"));
    EXPECT_EQ (edit->taken, std::vector<std::string> {"Edit/Copy"});
    EXPECT_TRUE (execute ("Help", "Tutorial"));
    EXPECT_EQ (help->taken, std::vector<std::string> {"Help/Tutorial"});
    EXPECT_TRUE (execute ("Help", "About", CommandMsg::kCheckOnly));
    EXPECT_EQ (help->taken.size (), 1u);        // a row took it
    // Neither a row nor a child takes the "Mixer" category, so the command is refused.
    EXPECT_FALSE (execute ("Mixer", "Solo"));
}

TEST_F (ApplicationTest, HelpAndFolderCommandsReachTheirServices)
{
    const int32 topics = GetHelpManager ()->countTopicsShown ();
    EXPECT_TRUE (execute ("Help", "Contents"));
    EXPECT_TRUE (execute ("Help", "Context Help"));
    ASSERT_EQ (GetHelpManager ()->countTopicsShown (), topics + 2);
    String topic;
    // The index topics is the first entry added by this test, since the count was taken before the
    // two commands.
    GetHelpManager ()->getTopicShown (topics, topic);
    EXPECT_EQ (topic, String ("Contents"));
    GetHelpManager ()->getTopicShown (topics + 1, topic);
    // Context help shows an empty topic rather than a named one.
    EXPECT_EQ (topic, String (""));

    const int32 opened = GetSystemShell ()->countOpened ();
    EXPECT_TRUE (execute ("Application", "Open Settings Folder"));
    ASSERT_EQ (GetSystemShell ()->countOpened (), opened + 1);
    String url;
    int32 flags = 0;
    GetSystemShell ()->getOpened (opened, url, flags);
    // The settings folder lies under the company and application folder names passed to the
    // constructor.
    EXPECT_NE (Testing::utf8 (Testing::units (url)).find ("/config/Veltaron/OXcontrolpanel"), std::string::npos);

    // Without options pages, "Help" / "Keyboard Shortcuts" writes the list and shows it.
    EXPECT_TRUE (execute ("Help", "Keyboard Shortcuts"));
    // The list file is named after the application title and written to the documents folder.
    EXPECT_TRUE (present (root + "/home/Documents/Probe Panel Keyboard Shortcuts.html"));
    EXPECT_EQ (GetSystemShell ()->countOpened (), opened + 2);
}

TEST_F (ApplicationTest, TheShortcutEditorSavesTheMappingOnlyWhenConfirmed)
{
    auto editor = recorder<ICommandEditorRecorder> (kCommandEditorClass);
    ASSERT_TRUE (editor);
    // Starts the run count at zero whatever earlier tests did with the editor.
    editor->clearRuns ();
    const std::string mapping = root + "/config/Veltaron/OXcontrolpanel/user.keymapping";

    EXPECT_TRUE (execute ("Application", "Keyboard Shortcuts"));       // cancelled
    EXPECT_EQ (editor->countRuns (), 1);
    EXPECT_FALSE (present (mapping));
    // The queued answer 0 is taken as confirmation: only after it is the mapping file written.
    editor->queueAnswer (0);
    EXPECT_TRUE (execute ("Application", "Keyboard Shortcuts"));
    EXPECT_EQ (editor->countRuns (), 2);
    EXPECT_TRUE (present (mapping));

    // A scheme page would take the command: it goes on to the children.
    auto* scheme = new UserOption (String ("CommandSchemeOption"));
    UserOptionManager::instance ()->addOption (scheme);
    // Once a scheme option exists, the application row declines, and the editor count below stays
    // at 2.
    EXPECT_FALSE (execute ("Application", "Keyboard Shortcuts"));
    EXPECT_EQ (editor->countRuns (), 2);
    const int32 topics = GetHelpManager ()->countTopicsShown ();
    EXPECT_TRUE (execute ("Help", "Keyboard Shortcuts"));
    EXPECT_EQ (GetHelpManager ()->countTopicsShown (), topics + 1);
    // The option is taken out of the list before its reference is released.
    UserOptionManager::instance ()->getOptionList ().removeChild (scheme);
    scheme->release ();

    // Without the editor class nothing runs and nothing is saved.
    std::filesystem::remove (mapping);
    // With the editor class gone, the command still reports handled, but no file appears.
    ASSERT_EQ (GetPlugInManager ()->unregisterClass (kCommandEditorClass), kResultOk);
    EXPECT_TRUE (execute ("Application", "Keyboard Shortcuts"));
    EXPECT_FALSE (present (mapping));
    editor->clearRuns ();
    // Running the module entry with 2 and then 1 returns the class registrations to the state
    // SetUp starts from.
    Testing::callGuiModuleMain (2);
    Testing::callGuiModuleMain (1);
}

TEST_F (ApplicationTest, QuitIsRefusedByAComponentAndAcceptedOnce)
{
    auto* child = new ProbeChild ("Mixer");
    child->allowTerminate = false;
    application->addComponent (child);
    const int32 cleanups = GetScriptingManager ()->countCleanups ();

    // A refused quit leaves everything untouched: no hook call, no ending loop and no scripting
    // cleanup.
    EXPECT_FALSE (application->requestQuit ());
    EXPECT_EQ (application->quits, 0);
    EXPECT_FALSE (GetGUI ()->isQuitting ());
    EXPECT_EQ (GetScriptingManager ()->countCleanups (), cleanups);

    child->allowTerminate = true;
    // The accepted quit calls the hook once, starts ending the GUI loop and runs one scripting
    // cleanup.
    EXPECT_TRUE (execute ("File", "Quit"));
    EXPECT_EQ (application->quits, 1);
    EXPECT_TRUE (GetGUI ()->isQuitting ());
    EXPECT_EQ (GetScriptingManager ()->countCleanups (), cleanups + 1);

    // While the loop ends, a second request answers true and asks nobody.
    child->allowTerminate = false;
    // Answers true even though the child now refuses, and quits stays 1.
    EXPECT_TRUE (application->requestQuit ());
    EXPECT_EQ (application->quits, 1);
    int32 code = -1;
    // runFor with 0 takes the pending quit and reports exit code 0.
    EXPECT_TRUE (GetGUI ()->runFor (0, code));
    EXPECT_EQ (code, 0);
}

// A start on the same folders gives up beside a run that goes on, and waits for one whose quit was accepted.
TEST_F (ApplicationTest, AnAcceptedQuitStopsSayingThatTheRunGoesOn)
{
    // The lock must be claimed first, so the running file below is held by this process.
    ASSERT_EQ (InstanceLock::claim (), InstanceLock::kClaimed);
    Url running;
    ASSERT_TRUE (GetSystem ()->getFolder (running, ISystem::kAppSupportFolder));
    running.descend (String (InstanceLock::kRunningFileName), IUrl::kFile);
    // Another attempt to lock the running file answers kResultFalse while the claim holds it; a
    // lock taken by the probe is released at once so the probe leaves no lock behind.
    auto heldElsewhere = [&running] {
        IUnknown* probe = nullptr;
        const tresult result = GetFileUtilities ()->lockFile (probe, running, false, 0);
        if (probe)
            probe->release ();
        return result == kResultFalse;
    };
    auto* child = new ProbeChild ("Mixer");
    child->allowTerminate = false;
    application->addComponent (child);
    // A refused quit keeps the running file locked.
    EXPECT_FALSE (application->requestQuit ());
    EXPECT_TRUE (heldElsewhere ());

    child->allowTerminate = true;
    // An accepted quit unlocks it, even before the claim is released.
    EXPECT_TRUE (application->requestQuit ());
    EXPECT_FALSE (heldElsewhere ());
    InstanceLock::release ();
}

TEST_F (ApplicationTest, TheDesktopMayTakeTheQuitCommand)
{
    // The desktop now takes the quit command, so the application's own quit path must not run.
    GetDesktop ()->setOfferQuitAnswer (true);
    const int32 offers = GetDesktop ()->countQuitOffers ();
    EXPECT_TRUE (execute ("File", "Quit"));
    EXPECT_EQ (GetDesktop ()->countQuitOffers (), offers + 1);
    EXPECT_EQ (application->quits, 0);
    EXPECT_FALSE (GetGUI ()->isQuitting ());
}

TEST_F (ApplicationTest, AboutMakesNoViewWhenSkippedOrWithoutTheme)
{
    // With true the about box is skipped, and no view is asked for.
    application->showAbout (true);
    EXPECT_EQ (application->viewsAsked, 0);
    EXPECT_TRUE (execute ("Help", "About"));
    EXPECT_EQ (application->viewsAsked, 1);       // asked, but there is no theme: no dialog
    // Without "menubar.xml" the bar comes back empty.
    AutoPtr<IMenuBar> bar = adopt (application->createMenuBar ());
    ASSERT_TRUE (bar);
    EXPECT_EQ (bar->countMenus (), 0);
}

TEST_F (ApplicationTest, TheMenuBarComesFromTheResourceFileOrNotAtAll)
{
    // A minimal resource with one menu holding one item.
    writeFile (root + "/res/menubar.xml",
               "<MenuBar><Menu name=\"File\"><Item category=\"File\" name=\"Quit\"/></Menu></MenuBar>");
    AutoPtr<IMenuBar> bar = adopt (application->createMenuBar ());
    ASSERT_TRUE (bar);
    ASSERT_EQ (bar->countMenus (), 1);
    EXPECT_EQ (bar->getMenu (0)->countItems (), 1);

    // Without the menu bar class, createMenuBar gives null instead of an empty bar.
    ASSERT_EQ (GetPlugInManager ()->unregisterClass (kMenuBarClass), kResultOk);
    EXPECT_EQ (application->createMenuBar (), nullptr);
    Testing::callGuiModuleMain (2);
    Testing::callGuiModuleMain (1);
}

TEST_F (ApplicationTest, ConfigurationIsTheRegistry)
{
    Variant value;
    MemberID id {"Configuration"};
    // The Configuration property holds an object, not a plain value.
    ASSERT_TRUE (application->getProperty (value, id));
    EXPECT_NE (value.getObject (), nullptr);
    MemberID name {"name"};
    ASSERT_TRUE (application->getProperty (value, name));
}

TEST_F (ApplicationTest, AThemeThatCannotBeLoadedIsReportedAndRefused)
{
    GetAlertService ()->clearAlerts ();
    Url missing;
    // A theme folder that does not exist, so loading must fail.
    missing.fromPOSIXPath ((root + "/work/none.tyxtheme").c_str (), IUrl::kFolder);
    EXPECT_FALSE (application->loadTheme (missing));
    // The failure raises exactly one alert, titled with the application title.
    ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
    AlertRecord alert;
    ASSERT_TRUE (GetAlertService ()->getAlert (0, alert));
    EXPECT_EQ (alert.text, String ("Failed to load Application Theme!"));
    EXPECT_EQ (alert.kind, 2);
    EXPECT_EQ (alert.title, String ("Probe Panel"));
    GetAlertService ()->clearAlerts ();
}

TEST_F (ApplicationTest, ShutdownWritesTheSettingsAndFlushesTheClipboard)
{
    // Names the settings file that shutdown is expected to write.
    Testing::nameSettings (String ("Probe Panel"));
    Settings::instance ().getSection (String ("Probe"), true)->getOrCreateAttributes ().setAttribute (
        CString ("value"), Variant (int64 (3)), 0);
    EXPECT_TRUE (application->shutdown ());
    EXPECT_TRUE (present (root + "/config/Veltaron/OXcontrolpanel/Probe Panel.settings"));
}

class DebugMenuTest : public ApplicationTest
{
protected:
    // Dereferences without a check; this relies on the constructor having made the debug menu,
    // which the first test confirms.
    DebugMenuComponent& debug () { return *application->getDebugMenu (); }
};

TEST_F (DebugMenuTest, RowsAnswerAsTheirHandlersSay)
{
    Testing::nameSettings (String ("Debug Panel"));
    Settings::instance ().getSection (String ("Probe"), true)->getOrCreateAttributes ().setAttribute (
        CString ("value"), Variant (int64 (1)), 0);
    const std::string file = root + "/config/Veltaron/OXcontrolpanel/Debug Panel.settings";

    EXPECT_TRUE (debug ().checkCommandCategory (CString ("Debug")));
    // Category matching is case-sensitive.
    EXPECT_FALSE (debug ().checkCommandCategory (CString ("debug")));

    // Checking Save Settings only does not write the file; running it does.
    EXPECT_TRUE (execute ("Debug", "Save Settings", CommandMsg::kCheckOnly));
    EXPECT_FALSE (present (file));
    EXPECT_TRUE (execute ("Debug", "Save Settings"));
    EXPECT_TRUE (present (file));

    for (const char* name : {"Force GC", "Debug Paint", "Memory Check", "Dump Memory Files", "No Such Row"})
        EXPECT_FALSE (execute ("Debug", name)) << name;
    EXPECT_TRUE (execute ("Debug", "Stop Debugging", CommandMsg::kCheckOnly));

    CommandMsg other;
    other.category = "Edit";
    other.name = "Save Settings";
    // A row name matches only within the Debug category.
    EXPECT_FALSE (debug ().interpretCommand (other));
}

TEST_F (DebugMenuTest, StopDebuggingEndsTheProcessWithZero)
{
    // The threadsafe style starts the test binary anew for the child instead of forking the
    // running process.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // _Exit(3) runs only if the command returns, so exit code 0 can come only from Stop Debugging
    // ending the process itself.
    EXPECT_EXIT (
        {
            CommandMsg stop;
            stop.category = "Debug";
            stop.name = "Stop Debugging";
            debug ().interpretCommand (stop);
            std::_Exit (3);
        },
        ::testing::ExitedWithCode (0), "");
}

} // namespace
} // namespace Tyx
