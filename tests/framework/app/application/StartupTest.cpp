// Start-up and shut-down of an application as the program's module main drives them, each run in a process of
// its own (the kernel's end empties the class registry and the hook lists of the process that runs it).

#include "app/application/Application.h"
#include "app/application/ApplicationSpecifics.h"
#include "app/application/ArgumentList.h"
#include "app/commands/CommandRegistry.h"
#include "app/components/RuntimeEnvironment.h"
#include "app/gui/IdleClient.h"
#include "app/options/UserOptionManager.h"
#include "core/attributes/Attributes.h"
#include "core/kernel/Kernel.h"
#include "core/settings/Settings.h"
#include "platform/gui/GuiTestSupport.h"
#include "support/Catalogue.h"
#include "support/FileTestFolder.h"
#include "support/OutsideTool.h"
#include "support/Printers.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IGUI.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Tyx {
namespace {

/// What happened, in order, and the checks that failed; printed by the child for the parent's message.
std::vector<std::string> events;
std::vector<std::string> failures;
/// The child's own temporary tree (it runs the test again in a fresh process), removed when it ends.
std::string childFolder;

// Failures are collected instead of asserted so that finish can print them to stderr, where the
// parent's EXPECT_EXIT sees the message and the exit code.
void check (bool condition, const std::string& what)
{
    if (!condition)
        failures.push_back (what);
}

// Goes through the UTF-16 units so that events and comparisons can use plain UTF-8 std::string
// values.
std::string text (const String& value)
{
    return Testing::utf8 (Testing::units (value));
}

/// A timer task that runs a job once or repeatedly.
class Job : public Unknown, public IdleClient
{
public:
    using Function = void (*) (Job& job);
    explicit Job (Function function) : function (function) {}

    // Answers ITimerTask itself and leaves every other interface to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ITimerTask> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    // Each timer tick calls the job's function with the job itself, so the function can count
    // runs, stop the timer or release the job.
    void onIdleTimer () override { function (*this); }

    Function function;
    // Counted by the function, not by the job; the refusing run uses it to tell its first tick
    // from later ones.
    int32 runs = 0;
};

/// A child that refuses to terminate while it is told to.
class Refuser : public Component
{
public:
    Refuser () : Component (String ("Refuser")) {}
    // Each call pushes exactly one event, so the expected event lists show how often a quit
    // request asked this child.
    bool canTerminate () override
    {
        events.push_back (refuse ? "refused" : "agreed");
        return !refuse;
    }
    tresult initialize (IUnknown* context) override
    {
        events.push_back ("initialize:Refuser");
        return Component::initialize (context);
    }
    bool refuse = false;
};

class StartupProbeApplication : public Application
{
public:
    StartupProbeApplication () : Application (CString ("ProbeApp"), String ("Veltaron"), String ("Probe Panel"), 1, String ("2.0"))
    {
        // Added in the constructor; in the expected events, its initialize comes after startup and
        // before the command line.
        refuser = new Refuser;
        addComponent (refuser);
    }

    void startupPrepare () override
    {
        events.push_back ("startupPrepare");
        Application::startupPrepare ();
    }
    bool startup () override
    {
        events.push_back ("startup");
        // The built-in children are not yet initialised when the application starts up.
        check (getApplicationSpecifics ()->getContext () == nullptr, "specifics initialised before startup");
        return Application::startup ();
    }
    void processCommandLine (const ArgumentList& arguments) override
    {
        // Logs the argument count and the second argument. With only the program path, at (1) is
        // empty, which gives "commandLine:1:".
        events.push_back ("commandLine:" + std::to_string (arguments.count) + ":" + text (arguments.at (1)));
    }
    void started () override
    {
        events.push_back ("started");
        // Children 0 and 1 are expected to be the built-in specifics and the debug menu.
        auto* specifics = Tyx::unknownCast<Component> (getChild (0));
        auto* debugMenu = Tyx::unknownCast<Component> (getChild (1));
        check (specifics && specifics->getName () == "ApplicationSpecifics" && specifics->getContext (),
               "the application specifics are the first child and initialised");
        check (debugMenu && debugMenu->getName () == "DebugMenu" && debugMenu->getContext (),
               "the debug menu is the second child and initialised");
        // Each child run sets this hook to check its state and schedule the job that quits.
        if (onStarted)
            onStarted (*this);
    }
    void quitting () override { events.push_back ("quitting"); }
    bool shutdown () override
    {
        // The options' terminator has run before the tree ends: the section holds the page selected last.
        String last;
        // The last page is empty when the section or its attribute is missing, as in the refusing
        // run, which writes no settings.
        if (Settings::Section* section = Settings::instance ().findSection (String ("UserOptions")))
            if (Attributes* attributes = section->getAttributes ())
                attributes->getString (CString ("lastSelected"), last);
        events.push_back ("shutdown:lastSelected=" + text (last));
        return Application::shutdown ();
    }

    Refuser* refuser = nullptr;
    void (*onStarted) (StartupProbeApplication& application) = nullptr;
};

/// The module main, as the program's entry runs it: the exit code.
int runModuleMain (StartupProbeApplication* (*make) (), const ArgumentList& arguments)
{
    // Same order as the program's entry: GUI, application, preparation, kernel, command line,
    // started, event loop, then teardown in reverse.
    IGUI* gui = GetGUI ();
    // Without a GUI, nothing else runs and the exit code is 0.
    if (!gui->startup (nullptr))
        return 0;
    AutoPtr<StartupProbeApplication> application = adopt (make ());
    application->startupPrepare ();
    int32 code = 0;
    // The expected events put startup and initialize:Refuser between startupPrepare and the
    // command line, so they run inside this call.
    if (Kernel::instance ().initialize ())
    {
        application->processCommandLine (arguments);
        application->started ();
        code = gui->runEventLoop ();
        events.push_back ("loop ended:" + std::to_string (code));
        Kernel::instance ().terminate ();
    }
    else
        Kernel::instance ().terminate ();
    // The application is dropped before the GUI shuts down.
    application = nullptr;
    gui->shutdown ();
    return code;
}

/// Prints what the child saw and ends it: 0 when every check held.
[[noreturn]] void finish ()
{
    // One line such as "events: [startupPrepare] [startup] ...", so the parent's message shows the
    // whole order.
    std::string report = "events:";
    for (const auto& event : events)
        report += " [" + event + "]";
    std::fprintf (stderr, "%s\n", report.c_str ());
    for (const auto& failure : failures)
        std::fprintf (stderr, "FAILED: %s\n", failure.c_str ());
    // EXPECT_EXIT in the parent matches this text.
    if (failures.empty ())
        std::fprintf (stderr, "ALL CHECKS HELD\n");
    std::fflush (stderr);
    // The child removes its own tree here because _Exit ends the process without running
    // destructors or the fixture's TearDown.
    if (!childFolder.empty ())
    {
        std::error_code error;
        std::filesystem::remove_all (childFolder, error);
    }
    std::_Exit (failures.empty () ? 0 : 1);
}

/// The child of RunsFromPreparationToTheTerminators.
[[noreturn]] void runRunsFromPreparationToTheTerminators ()
{
    Testing::callGuiModuleMain (1);
    // Registers Mixer/Reset Meters. The started hook then expects this command in the table, with
    // the catalogue's titles and the key binding from commands.xml.
    CommandRegistry::add ("Mixer", "Reset Meters", 0);
    const char* argv[] = {"/opt/OXcontrolpanel", "-startup"};
    ArgumentList arguments (2, argv);
    // Captureless lambdas convert to plain function pointers; this is why the hooks and jobs keep
    // their state in globals or in the job itself.
    StartupProbeApplication* (*make) () = [] () -> StartupProbeApplication* {
        auto* application = new StartupProbeApplication;
        application->onStarted = [] (StartupProbeApplication&) {
            // The command table has the file's command, titled from the catalogue with its variables.
            ICommandTable* table = GetCommandTable ();
            bool found = false;
            for (int32 i = 0; i < table->countCommands (); i++)
            {
                CommandDescription command;
                table->getCommand (i, command);
                if (command.name == CString ("Reset Meters"))
                {
                    found = true;
                    // The catalogue's msgstr "$APPNAME: Pegel zurücksetzen" with the application
                    // title "Probe Panel" put in. The literal is split so that the hex escape ends
                    // before the "c".
                    check (text (command.nameTitle) == "Probe Panel: Pegel zur\xc3\xbc" "cksetzen",
                           "translated title: " + text (command.nameTitle));
                    check (text (command.categoryTitle) == "Mischpult", "category title");
                    check (table->countKeyBindings (CString ("Mixer"), CString ("Reset Meters")) == 1,
                           "the file's key binding");
                }
            }
            check (found, "the command file was loaded");
            // The shutdown then has to save AudioOption, which the check on the file's content
            // looks for.
            UserOptionManager::instance ()->getOptionList ().setLastSelected (String ("AudioOption"));
            auto* job = new Job ([] (Job& self) {
                events.push_back ("timer");
                // The Refuser agrees here, so the quit is accepted.
                check (Application::getInstance ()->requestQuit (), "the quit was refused");
                self.release ();
            });
            // With false, the job runs once and releases itself; the refusing run passes true and
            // stops its own timer.
            job->startTimer (20, false);
        };
        return application;
    };
    const int code = runModuleMain (make, arguments);
    check (code == 0, "exit code " + std::to_string (code));
    // What the run left: the settings with the page selected last, readable by xmllint.
    const std::string file = childFolder + "/config/Veltaron/OXcontrolpanel/Probe Panel.settings";
    const std::string content = Testing::TempFolder::readFile (file);
    check (content.find ("lastSelected=\"AudioOption\"") != std::string::npos, "the saved page: " + content);
    if (Testing::isInstalled ("xmllint"))
        check (Testing::xmllintComplaints (file).empty (), "xmllint: " + Testing::xmllintComplaints (file));
    finish ();
}

/// The child of KeepsTheOrderOfItsStepsAndRestoresTheSelectedPage.
[[noreturn]] void runKeepsTheOrderOfItsStepsAndRestoresTheSelectedPage ()
{
    Testing::callGuiModuleMain (1);
    const char* argv[] = {"/opt/OXcontrolpanel", "-hide"};
    ArgumentList arguments (2, argv);
    StartupProbeApplication* (*make) () = [] () -> StartupProbeApplication* {
        auto* application = new StartupProbeApplication;
        application->onStarted = [] (StartupProbeApplication&) {
            // The fixture wrote lastSelected="MidiOption" into the UserOptions section before the
            // child started.
            check (text (UserOptionManager::instance ()->getOptionList ().getLastSelected ()) == "MidiOption",
                   "the page selected last was restored");
            auto* job = new Job ([] (Job& self) {
                Application::getInstance ()->requestQuit ();
                self.release ();
            });
            job->startTimer (5, false);
        };
        return application;
    };
    const int code = runModuleMain (make, arguments);
    check (code == 0, "exit code");
    // "agreed" comes from canTerminate during requestQuit and precedes "quitting". The shutdown
    // reads MidiOption back because nothing changed the selection.
    const std::vector<std::string> expected = {
        "startupPrepare", "startup", "initialize:Refuser", "commandLine:2:-hide", "started", "agreed",
        "quitting", "loop ended:0", "shutdown:lastSelected=MidiOption"};
    check (events == expected, "the order of the steps");
    finish ();
}

/// The child of ARefusingComponentKeepsTheLoopRunning.
[[noreturn]] void runARefusingComponentKeepsTheLoopRunning ()
{
    Testing::callGuiModuleMain (1);
    const char* argv[] = {"/opt/OXcontrolpanel"};
    ArgumentList arguments (1, argv);
    StartupProbeApplication* (*make) () = [] () -> StartupProbeApplication* {
        auto* application = new StartupProbeApplication;
        // Set before the run, so the first quit request is refused.
        application->refuser->refuse = true;
        application->onStarted = [] (StartupProbeApplication&) {
            auto* job = new Job ([] (Job& self) {
                auto* application = static_cast<StartupProbeApplication*> (Application::getInstance ());
                // First tick: the refused quit must answer false and leave the loop running. The
                // second tick then proves that the loop went on.
                if (++self.runs == 1)
                {
                    check (!application->requestQuit (), "a refused quit answered true");
                    return;
                }
                // Still turning: the loop kept running after the refusal.
                events.push_back ("still running");
                application->refuser->refuse = false;
                check (application->requestQuit (), "the second quit was refused");
                // The timer repeats, so it is stopped before the job releases itself.
                self.stopTimer ();
                self.release ();
            });
            job->startTimer (10, true);
        };
        return application;
    };
    const int code = runModuleMain (make, arguments);
    check (code == 0, "exit code");
    // "commandLine:1:" because at (1) lies past the only argument. lastSelected is empty because
    // no settings were written.
    const std::vector<std::string> expected = {
        "startupPrepare", "startup", "initialize:Refuser", "commandLine:1:", "started", "refused",
        "still running", "agreed", "quitting", "loop ended:0", "shutdown:lastSelected="};
    check (events == expected, "the order of the steps");
    finish ();
}

class StartupTest : public Testing::FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // A fresh process for each run: the kernel's kept singletons of earlier tests must not be there.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        // The child's finish removes this tree; the parent's copy of the variable is not used.
        childFolder = root;
        // A German locale, matching the "de" catalogue compiled below.
        setVariable ("LANG", std::string ("de_DE.UTF-8"));
        writeFile (root + "/res/commands.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<CommandTable>\n"
                   "  <Category name=\"Mixer\" title=\"Mixer\">\n"
                   "    <Command name=\"Reset Meters\" title=\"Reset Meters\"><Key code=\"Ctrl+R\"/></Command>\n"
                   "  </Category>\n"
                   "</CommandTable>\n");
        std::string output;
        // Answers false when msgfmt is missing or fails, and its output is printed then. Only the
        // run that checks translated titles skips without it.
        catalogue = Testing::compileCatalogue (root + "/res", "de", "ProbeApp",
                                               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                               "msgid \"[Command]Mixer\"\nmsgstr \"Mischpult\"\n\n"
                                               "msgid \"[Command]Reset Meters\"\nmsgstr \"$APPNAME: Pegel zur\xc3\xbc" "cksetzen\"\n",
                                               output);
        if (!catalogue)
            std::fprintf (stderr, "msgfmt: %s\n", output.c_str ());
    }

    std::string settingsFile () const { return root + "/config/Veltaron/OXcontrolpanel/Probe Panel.settings"; }

    /// A settings file of one section with one list of values, as an earlier run left it.
    void writeSettings (const char* path, const char* values)
    {
        std::filesystem::create_directories (root + "/config/Veltaron/OXcontrolpanel");
        writeFile (settingsFile (), std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<Settings xmlns:x=\"http://www.veltaron.com/xml/tyx\" name=\"Probe Panel\" version=\"1\">\n"
                                                 "\t<Section path=\"")
                                         + path + "\">\n\t\t<Attributes " + values + "/>\n\t</Section>\n</Settings>\n");
    }

    bool catalogue = false;
};

TEST_F (StartupTest, RunsFromPreparationToTheTerminators)
{
    if (!catalogue)
        GTEST_SKIP () << "msgfmt is not installed";
    // An unrelated section from an earlier run, so the run starts from an existing settings file.
    writeSettings ("Mixer", "level=\"3\"");
    // Passes only if the child exits with 0 and its stderr contains "ALL CHECKS HELD", which
    // finish prints when no check failed.
    EXPECT_EXIT (runRunsFromPreparationToTheTerminators (), ::testing::ExitedWithCode (0), "ALL CHECKS HELD");

}

TEST_F (StartupTest, KeepsTheOrderOfItsStepsAndRestoresTheSelectedPage)
{
    writeSettings ("UserOptions", "lastSelected=\"MidiOption\"");
    EXPECT_EXIT (runKeepsTheOrderOfItsStepsAndRestoresTheSelectedPage (), ::testing::ExitedWithCode (0), "ALL CHECKS HELD");
}

TEST_F (StartupTest, ARefusingComponentKeepsTheLoopRunning)
{
    // Needs no catalogue, so it runs even without msgfmt.
    EXPECT_EXIT (runARefusingComponentKeepsTheLoopRunning (), ::testing::ExitedWithCode (0), "ALL CHECKS HELD");
}

} // namespace
} // namespace Tyx
