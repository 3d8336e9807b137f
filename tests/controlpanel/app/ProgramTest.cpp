// The built program run as a process, in temporary folders, with the build's simulated plug-in; its module entries.

#include "tests/controlpanel/app/DeviceHostFixture.h"
#include "controlpanel/app/ProgramEntry.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/DynamicSymbols.h"
#include "tests/support/OutsideTool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// posix_spawn is handed this process's current environment, so the child sees what the fixture and
// the tests set before each start.
extern char** environ;

namespace {

/// A file the build made, from its path relative to this test executable's folder.
std::string builtPath (const char* relative)
{
    std::error_code error;
    // /proc/self/exe names the running test executable; on failure the error code leaves the path
    // empty and the result is just the normalised relative path. Example: "/b/tests/t" with
    // "../bin/x" gives "/b/bin/x".
    std::filesystem::path executable = std::filesystem::read_symlink ("/proc/self/exe", error);
    return (executable.parent_path () / relative).lexically_normal ().string ();
}

using ModuleCalls = std::vector<std::pair<std::string, int>>;

std::string moduleIdentifier (const char* module)
{
    return Veltaron::getBundleIdentifier (module);
}

std::string programPath ()
{
    // The program's location relative to the test executable comes from the build as a macro.
    return builtPath (OXCONTROLPANEL_RELATIVE_PATH);
}

/// The program started with its output streams on pipes.
class Program
{
public:
    /// With interruptIgnored the program inherits SIGINT ignored, as a job started in the background does.
    explicit Program (const std::vector<std::string>& arguments, bool interruptIgnored = false)
    {
        int out[2], err[2];
        // On a failed pipe the constructor returns with pid, outFd and errFd all still -1, which
        // the tests' ASSERT_GT on pid catches.
        if (pipe (out) != 0 || pipe (err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // In the child, descriptors 1 and 2 become the write ends, and the read ends are closed,
        // so only the parent reads.
        posix_spawn_file_actions_adddup2 (&actions, out[1], 1);
        posix_spawn_file_actions_adddup2 (&actions, err[1], 2);
        posix_spawn_file_actions_addclose (&actions, out[0]);
        posix_spawn_file_actions_addclose (&actions, err[0]);
        std::vector<std::string> all {programPath ()};
        all.insert (all.end (), arguments.begin (), arguments.end ());
        // argv points into the strings of all, which must outlive posix_spawn; argv[0] is the
        // program's full path, and the list ends with the required null.
        std::vector<char*> argv;
        for (auto& argument : all)
            argv.push_back (argument.data ());
        argv.push_back (nullptr);
        struct sigaction previous {};
        // POSIX keeps a signal that the parent ignores ignored in the spawned child, so SIGINT is
        // ignored here only for the spawn and restored at once after it.
        if (interruptIgnored)
        {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigaction (SIGINT, &ignore, &previous);
        }
        // argv[0] is used as the path itself, with no search of PATH.
        if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data (), environ) != 0)
            pid = -1;
        if (interruptIgnored)
            sigaction (SIGINT, &previous, nullptr);
        posix_spawn_file_actions_destroy (&actions);
        // The parent drops its write ends so a read end reports end-of-file once the child's
        // copies close; readSome relies on that to see the end.
        close (out[1]);
        close (err[1]);
        outFd = out[0];
        errFd = err[0];
    }
    ~Program ()
    {
        // A child not yet reaped by wait is killed and reaped here, so no test leaves a running
        // program or a zombie behind.
        if (pid > 0 && !ended)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
        close (outFd);
        close (errFd);
    }

    /// Reads both streams until the standard output holds the text or the time is up; true when it came.
    bool waitForOutput (const std::string& text, int seconds = 20)
    {
        // Only the standard output is searched, but both streams are drained so a full error pipe
        // cannot stall the child. readSome turning false means both streams closed, and the text
        // is checked a last time.
        const auto end = std::chrono::steady_clock::now () + std::chrono::seconds (seconds);
        while (out.find (text) == std::string::npos)
        {
            if (std::chrono::steady_clock::now () > end || !readSome (100))
                return out.find (text) != std::string::npos;
        }
        return true;
    }

    /// Waits for the end (reading what remains); the exit code, -1 for a signal or a timeout.
    int wait (int seconds = 20)
    {
        const auto end = std::chrono::steady_clock::now () + std::chrono::seconds (seconds);
        // First drains the streams until both close or the time is up; the loop body is empty
        // because readSome does the work.
        while (readSome (100) && std::chrono::steady_clock::now () < end)
        {
        }
        // A program that did not end in time is ended here, so a test that waits for its end never hangs.
        int status = 0;
        pid_t waited = 0;
        // Then polls for the child's end without blocking, reading in 10 ms steps meanwhile.
        while ((waited = waitpid (pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now () < end)
            readSome (10);
        if (waited == 0)
        {
            kill (pid, SIGKILL);
            waitpid (pid, &status, 0);
            ended = true;
            return -1;
        }
        // ended is set only when this child was reaped. A normal exit returns its status, while an
        // end by signal returns -1 and leaves the signal in signalled.
        ended = waited == pid;
        if (!ended)
            return -1;
        signalled = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

    pid_t pid = -1;
    int signalled = 0;      ///< the signal that ended it
    // Everything read from standard output and standard error so far, appended in arrival order.
    std::string out;
    std::string err;

private:
    // Each is -1 before the spawn succeeds and after its stream is closed; poll skips negative
    // descriptors.
    int outFd = -1;
    int errFd = -1;
    // Set once the child is reaped, so the destructor neither kills nor waits again.
    bool ended = false;

    /// False once both streams are closed.
    bool readSome (int milliseconds)
    {
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        // A failing poll counts as both streams closed, which ends the waits in waitForOutput and
        // wait.
        if (poll (fds, 2, milliseconds) < 0)
            return false;
        bool open = false;
        for (int i = 0; i < 2; i++)
        {
            if (fds[i].fd < 0)
                continue;
            char block[4096];
            // POLLHUP is read as well, because the last output may still be waiting in the pipe
            // after the child closed it.
            if (fds[i].revents & (POLLIN | POLLHUP))
            {
                const ssize_t count = read (fds[i].fd, block, sizeof (block));
                // A read of 0 (end-of-file) or -1 closes that stream for good. Example: after the
                // child exits, one call reads the rest and a later call finds both at end and
                // returns false.
                if (count > 0)
                    (i == 0 ? out : err).append (block, size_t (count));
                else
                {
                    close (fds[i].fd);
                    (i == 0 ? outFd : errFd) = -1;
                    continue;
                }
            }
            // A stream counts as open even when nothing came this round, so a quiet program keeps
            // the loops going.
            open = true;
        }
        return open;
    }
};

class ProgramTest : public Veltaron::Testing::DeviceHostFixture
{
protected:
    void SetUp () override
    {
        DeviceHostFixture::SetUp ();
        setVariable ("VELTARON_RESOURCE_FOLDER", std::nullopt);     // the build's own share/OXcontrolpanel
    }

    // The program's preferences file under the fixture's temporary config folder.
    std::string preferences () const { return root + "/config/Veltaron/OXcontrolpanel/Orvantix YVM.xml"; }
};

} // namespace

TEST_F (ProgramTest, RunsUntilSigtermAndSavesItsPreferences)
{
    addBundle ("orvantix-simulator.bundle");
    Program program ({});
    ASSERT_GT (program.pid, 0);
    ASSERT_TRUE (program.waitForOutput ("Running. Stop with Ctrl+C or SIGTERM.\n")) << program.out << program.err;
    kill (program.pid, SIGTERM);
    EXPECT_EQ (program.wait (), 0) << program.err;

    // The remote-control line names the free ports the system chose.
    const std::regex remoteLine ("Remote control: TCP 127\\.0\\.0\\.1:[1-9][0-9]*, announcements to 127\\.0\\.0\\.1:0, "
                                 "discovery on port [1-9][0-9]*\n");
    std::smatch found;
    // The ports differ per run, so that line is matched by pattern and cut out, leaving the rest
    // comparable as exact text.
    ASSERT_TRUE (std::regex_search (program.out, found, remoteLine)) << program.out;
    program.out.erase (size_t (found.position (0)), size_t (found.length (0)));
    const std::string expected = "Orvantix YVM 1.3.5735: device plug-ins from " + devices + "\n"
                                 "Device plug-in orvantix-simulator: driver 1.4.2.17\n"
                                 "Settings: " + preferences () + "; per-model settings in " + root +
                                 "/config/Veltaron/Orvantix YVM\n"
                                 "Running. Stop with Ctrl+C or SIGTERM.\n"
                                 "Stopped; preferences saved to " + preferences () + ".\n";
    EXPECT_EQ (program.out, expected);
    ASSERT_TRUE (present (preferences ()));
    // The XML is checked only where xmllint exists; an empty string means it found no complaint.
    if (Tyx::Testing::isInstalled ("xmllint"))
    {
        EXPECT_EQ (Tyx::Testing::xmllintComplaints (preferences ()), "");
    }
}

TEST_F (ProgramTest, ANormalStartOfAnOX2WarnsOfNothing)
{
    addBundle ("orvantix-simulator.bundle");
    setVariable ("VELTARON_SIM_DEVICES", "256:1001");
    Program program ({});
    ASSERT_TRUE (program.waitForOutput ("Running.")) << program.out << program.err;
    ASSERT_TRUE (program.waitForOutput ("Device connected: ")) << program.out << program.err;
    kill (program.pid, SIGTERM);
    EXPECT_EQ (program.wait (), 0) << program.err;
    EXPECT_NE (program.out.find ("Stopped; preferences saved to"), std::string::npos) << program.out;
    EXPECT_EQ (program.err.find ("[warning]"), std::string::npos) << program.err;
}

TEST_F (ProgramTest, WhatCouldNotBeSavedAtTheStopIsSaidWithItsReason)
{
    addBundle ("orvantix-simulator.bundle");
    setVariable ("VELTARON_SIM_DEVICES", "256:1001");
    // Folders where the preferences and the OX 2's settings belong.
    const std::string settings = root + "/config/Veltaron/Orvantix YVM/OX 2.xml";
    // Making directories at the very paths of the two files makes both writes fail at the stop.
    std::filesystem::create_directories (preferences ());
    std::filesystem::create_directories (settings);
    Program program ({});
    ASSERT_TRUE (program.waitForOutput ("Running.")) << program.out << program.err;
    ASSERT_TRUE (program.waitForOutput ("Device connected: ")) << program.out << program.err;
    kill (program.pid, SIGTERM);
    EXPECT_EQ (program.wait (), 0) << program.err;

    EXPECT_NE (program.out.find ("Stopped; preferences not saved; settings of OX 2 not saved.\n"), std::string::npos)
        << program.out;
    for (const std::string& said : {"The preferences could not be written to " + preferences () + ": ",
                                    "The settings of OX 2 could not be written to " + settings + ": "})
    {
        // Each reason must be said, and said once: a search from just past the first hit must find
        // nothing.
        const size_t first = program.err.find (said);
        EXPECT_NE (first, std::string::npos) << said << "\n" << program.err;
        EXPECT_EQ (program.err.find (said, first + 1), std::string::npos) << said << "\n" << program.err;
    }
}

// A stop killed while it saved leaves a temporary file beside a settings file. The next stop finds the same bytes
// on disk and writes nothing, so it is the next start that removes what the killed one left.
TEST_F (ProgramTest, TheTemporariesOfAStopKilledWhileItSavedGoAtTheNextStart)
{
    addBundle ("orvantix-simulator.bundle");
    setVariable ("VELTARON_SIM_DEVICES", "256:1001");
    // An ASSERT inside the lambda returns only from the lambda, hence the HasFatalFailure check
    // after the first run.
    auto runOnce = [] {
        Program program ({});
        ASSERT_TRUE (program.waitForOutput ("Running.")) << program.out << program.err;
        ASSERT_TRUE (program.waitForOutput ("Device connected: ")) << program.out << program.err;
        kill (program.pid, SIGTERM);
        EXPECT_EQ (program.wait (), 0) << program.err;
    };
    runOnce ();
    if (HasFatalFailure ())
        return;

    // Beside every file the stop saves (the preferences, the framework's settings, the OX 2's settings): what a
    // kill during its save leaves.
    const std::string config = root + "/config/Veltaron";
    const std::vector<std::string> saved = {preferences (), config + "/OXcontrolpanel/Orvantix YVM.settings",
                                            config + "/Orvantix YVM/OX 2.xml"};
    std::vector<std::string> left;
    for (const std::string& file : saved)
    {
        const std::filesystem::path path (file);
        // Example: "OX 2.xml" gets ".OX 2.xml.0123456789abcdef.tmp" beside it.
        left.push_back ((path.parent_path () / ("." + path.filename ().string () + ".0123456789abcdef.tmp")).string ());
        writeFile (left.back (), "cut short");
        // Both access and modification times are set an hour back, as a leftover of an earlier run
        // would be dated.
        const timespec anHourAgo[2] = {{time (nullptr) - 3600, 0}, {time (nullptr) - 3600, 0}};
        ASSERT_EQ (utimensat (AT_FDCWD, left.back ().c_str (), anHourAgo, 0), 0);
    }
    // The first run must have saved all three files, or the leftovers would not sit beside real
    // settings.
    for (const std::string& file : saved)
        ASSERT_TRUE (present (file)) << file;

    runOnce ();
    // After the second run the real files remain and every leftover is gone.
    for (const std::string& file : saved)
        EXPECT_TRUE (present (file)) << file;
    for (const std::string& file : left)
        EXPECT_FALSE (present (file)) << file;
}

TEST_F (ProgramTest, EveryQuitSignalQuitsInOrderAndLaterOnesChangeNothing)
{
    addBundle ("orvantix-simulator.bundle");
    // The first signal begins the orderly quit; the others come while it runs.
    const std::vector<std::vector<int>> cases = {
        {SIGINT}, {SIGTERM}, {SIGHUP}, {SIGINT, SIGTERM}, {SIGINT, SIGHUP}, {SIGTERM, SIGHUP, SIGINT}};
    for (const std::vector<int>& signals : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (signals));
        Program program ({});
        ASSERT_TRUE (program.waitForOutput ("Running.")) << program.err;
        for (int signal : signals)
            kill (program.pid, signal);
        // A quit by signal must still end with exit code 0 rather than death by that signal; the
        // message names the signal if it did die.
        EXPECT_EQ (program.wait (), 0) << "ended by signal " << program.signalled << "\n" << program.err;
        EXPECT_NE (program.out.find ("Stopped; preferences saved to"), std::string::npos) << program.out;
    }
}

TEST_F (ProgramTest, ASignalWhileItStartsQuitsOnceTheLoopRuns)
{
    addBundle ("orvantix-simulator.bundle");
    // The preloaded library sends the signals from its initialiser, before the program's own initialisers and
    // main; a SIGINT that the program inherited as ignored counts as well.
    setVariable ("LD_PRELOAD", builtPath (EARLY_SIGNAL_SENDER_RELATIVE_PATH));
    // A sanitizer build's runtime is a shared library that wants to come first; it still does its work second.
    const char* sanitizerOptions = std::getenv ("ASAN_OPTIONS");
    // Any sanitizer options already set are kept and the link-order check is appended.
    setVariable ("ASAN_OPTIONS", std::string (sanitizerOptions ? sanitizerOptions : "") + ":verify_asan_link_order=0");
    struct Case
    {
        const char* signals;
        bool interruptIgnored;
    };
    // The signal numbers are passed as comma-separated text; on Linux 15, 1 and 2 are SIGTERM,
    // SIGHUP and SIGINT.
    const Case cases[] = {{"15", false}, {"1", false}, {"2", true}, {"2,15", true}};
    for (const Case& early : cases)
    {
        SCOPED_TRACE (std::string ("signals ") + early.signals + (early.interruptIgnored ? ", SIGINT ignored" : ""));
        setVariable ("VELTARON_TEST_EARLY_SIGNALS", early.signals);
        // Nothing is sent from here: the early signals alone must end the program. It must still
        // reach the running line and save its preferences.
        Program program ({}, early.interruptIgnored);
        ASSERT_GT (program.pid, 0);
        EXPECT_EQ (program.wait (), 0) << "ended by signal " << program.signalled << "\n" << program.err;
        EXPECT_NE (program.out.find ("Running."), std::string::npos) << program.out;
        EXPECT_NE (program.out.find ("Stopped; preferences saved to"), std::string::npos) << program.out;
        EXPECT_TRUE (present (preferences ()));
    }
}

TEST_F (ProgramTest, WithoutPlugInsItAlertsAndEnds)
{
    // No bundle was added, so no device plug-in is found; the program alerts and ends by itself
    // with 0.
    Program program ({});
    EXPECT_EQ (program.wait (), 0);
    EXPECT_NE (program.err.find ("Device DLLs not found"), std::string::npos) << program.err;
    EXPECT_EQ (program.out.find ("Device plug-in "), std::string::npos);
}

TEST_F (ProgramTest, WarnsOnceWithoutSSE2AndRunsOn)
{
    addBundle ("orvantix-simulator.bundle");
    setVariable ("TYX_PROCESSOR_FEATURES", "0x3");
    const std::string warning = "The processor on this machine does not support SSE2.";
    {
        Program program ({});
        ASSERT_TRUE (program.waitForOutput ("Running.")) << program.err;
        kill (program.pid, SIGTERM);
        EXPECT_EQ (program.wait (), 0) << program.err;
        const size_t first = program.err.find (warning);
        EXPECT_NE (first, std::string::npos) << program.err;
        EXPECT_EQ (program.err.find (warning, first + 1), std::string::npos) << program.err;
    }
    {
        Program program ({"-quit"});
        EXPECT_EQ (program.wait (), 0);
        EXPECT_EQ (program.err.find (warning), std::string::npos) << program.err;
    }
}

TEST_F (ProgramTest, QuitOnTheCommandLineOpensNothing)
{
    addBundle ("orvantix-simulator.bundle");
    // Both arguments end the program by themselves before any plug-in is loaded, without an alert
    // on standard error.
    for (const char* argument : {"-quit", "-exitall"})
    {
        SCOPED_TRACE (argument);
        Program program ({argument});
        EXPECT_EQ (program.wait (), 0);
        EXPECT_EQ (program.out.find ("device plug-ins from"), std::string::npos) << program.out;
        EXPECT_TRUE (program.err.find ("[alert]") == std::string::npos) << program.err;
    }
}

TEST (ProgramModulesTest, ModuleEntriesStartInListOrderAndEndInReverse)
{
    ModuleCalls calls;
    // The recorder returns true, so every entry counts as started.
    const auto record = [&calls] (const std::string& bundle, int reason) {
        calls.emplace_back (bundle, reason);
        return true;
    };
    // Reason 1 goes through the five modules in list order, reason 2 goes in reverse.
    Veltaron::callModuleEntries (1, record);
    Veltaron::callModuleEntries (2, record);
    ModuleCalls expected;
    for (const char* module : {"tyxtext", "tyxsystem", "tyxsecurity", "tyxgui", "tyxnet"})
        expected.emplace_back (moduleIdentifier (module), 1);
    for (const char* module : {"tyxnet", "tyxgui", "tyxsecurity", "tyxsystem", "tyxtext"})
        expected.emplace_back (moduleIdentifier (module), 2);
    EXPECT_EQ (calls, expected);
    // A reverse-domain prefix, a dot and the module's name.
    EXPECT_NE (moduleIdentifier ("tyxnet").find ('.'), 0u);
    // ".tyxnet" has 7 characters, so the identifier's last 7 must be exactly that.
    EXPECT_EQ (moduleIdentifier ("tyxnet").substr (moduleIdentifier ("tyxnet").size () - 7), ".tyxnet");
}

TEST (ProgramModulesTest, AMissingModuleIsSkippedAndTheOthersStillStart)
{
    ModuleCalls calls;
    Veltaron::callModuleEntries (1, [&calls] (const std::string& bundle, int reason) {
        calls.emplace_back (bundle, reason);
        // Only tyxsecurity fails, yet all five are called, the last being tyxnet with reason 1, so
        // one failure does not stop the rest.
        return bundle != moduleIdentifier ("tyxsecurity");     // as when its library is not installed
    });
    ASSERT_EQ (calls.size (), 5u);
    EXPECT_EQ (calls.back (), (std::pair<std::string, int> {moduleIdentifier ("tyxnet"), 1}));

    // An identifier whose module cannot be found makes callModuleEntry return false for both
    // reasons.
    EXPECT_FALSE (Veltaron::callModuleEntry (moduleIdentifier ("tyxnosuchmodule"), 1));
    EXPECT_FALSE (Veltaron::callModuleEntry (moduleIdentifier ("tyxnosuchmodule"), 2));
}

TEST (ProgramModulesTest, TheSecurityModuleIsFoundInTheLibraryFolderAndExportsOnlyItsEntry)
{
    // Not linked by anything: the lookup finds it beside the other modules, and its entry runs for both reasons.
    EXPECT_TRUE (Veltaron::callModuleEntry (Veltaron::getBundleIdentifier ("tyxsecurity"), 1));
    EXPECT_TRUE (Veltaron::callModuleEntry (Veltaron::getBundleIdentifier ("tyxsecurity"), 2));

    // The library's dynamic symbol table defines TyxModuleMain and nothing else.
    EXPECT_EQ (Tyx::Testing::definedDynamicSymbols (builtPath (TYXSECURITY_RELATIVE_PATH)), (std::set<std::string> {"TyxModuleMain"}));
}

TEST_F (ProgramTest, AnEmptyResourceFileIsRefusedWithTheReadersError)
{
    addBundle ("orvantix-simulator.bundle");
    // The shipped resources are two folders up from the program, in share/OXcontrolpanel.
    const std::filesystem::path shipped =
        std::filesystem::path (programPath ()).parent_path ().parent_path () / "share" / "OXcontrolpanel";
    struct Case
    {
        const char* file;
        const char* reported;
        bool runs;              ///< the program runs on without it; else it alerts and ends
    };
    const Case cases[] = {
        {"commands.xml", "Command file not loaded: ", true},
        {"skin/theme.xml", "Theme not loaded: ", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const std::string resources = root + "/resources";
        // Each case starts from a fresh copy of the shipped resources with one file cut to 0
        // bytes.
        std::filesystem::remove_all (resources);
        std::filesystem::copy (shipped, resources, std::filesystem::copy_options::recursive);
        std::filesystem::resize_file (resources + "/" + c.file, 0);
        setVariable ("VELTARON_RESOURCE_FOLDER", resources);

        Program program ({});
        // Only a case that runs on needs SIGTERM; the theme case alerts and ends by itself, and
        // both must exit with 0.
        if (c.runs)
        {
            ASSERT_TRUE (program.waitForOutput ("Running.")) << program.out << program.err;
            kill (program.pid, SIGTERM);
        }
        EXPECT_EQ (program.wait (), 0) << program.err;
        // The reader's error names the file by its base name only, for example "theme.xml" for
        // "skin/theme.xml", and is looked for after the reported prefix.
        const std::string file = std::filesystem::path (c.file).filename ().string ();
        const size_t reported = program.err.find (std::string (c.reported));
        ASSERT_NE (reported, std::string::npos) << program.err;
        EXPECT_NE (program.err.find (file + ": An XML Reading Error occured in Line 1, Column 0", reported),
                   std::string::npos) << program.err;
        // Neither an undefined-behaviour report nor a sanitizer report may appear while the empty
        // file is refused.
        EXPECT_EQ (program.err.find ("runtime error"), std::string::npos) << program.err;
        EXPECT_EQ (program.err.find ("Sanitizer"), std::string::npos) << program.err;
    }
}

TEST (ProgramExportsTest, TheProgramExportsTheModuleReferenceAndTheHash)
{
    // The program's own defined dynamic symbols must include each of the two names exactly once.
    const std::set<std::string> names = Tyx::Testing::definedDynamicSymbols (programPath ());
    EXPECT_EQ (names.count ("GetCurrentModuleRef"), 1u);
    EXPECT_EQ (names.count ("Hash"), 1u);
}
