// The program's own threads (signal watcher, the plug-in's): TYX_THREADED_TEST
#include "tests/controlpanel/app/library/LibraryFixture.h"

#include "controlpanel/app/ControlPanelApp.h"
#include "tests/controlpanel/app/InProcessProgram.h"
#include "controlpanel/app/mixer/MixerRegistry.h"
#include "controlpanel/app/SignalWatcher.h"
#include "controlpanel/app/library/CMFileRenamer.h"
#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/mixer/mixers/YVMMixerComponent.h"

#include "app/gui/IdleClient.h"
#include "core/kernel/Kernel.h"
#include "tests/support/DraggedFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace Veltaron::Testing {
namespace {

constexpr uint64_t kScriptDevice = 0x1001;

/// The log line of a channel-parameter set of the device, as the simulator writes it.
std::string stripSetLine (const ChannelComponent& strip, Tyx::int32 paramID, float value)
{
    ChannelParamRecord record;
    record.number = strip.getNumber ();
    record.channelType = strip.getChannelType ();
    record.value = value;
    record.paramID = paramID;
    char line[128];
    int at = std::snprintf (line, sizeof (line), "set %016llx 109 %d ", static_cast<unsigned long long> (kScriptDevice),
                            int (sizeof (record)));
    for (size_t i = 0; i < sizeof (record); i++)
        at += std::snprintf (line + at, sizeof (line) - size_t (at), "%02x", reinterpret_cast<const unsigned char*> (&record)[i]);
    return line;
}

Tyx::AutoPtr<Tyx::XmlNode> readDocumentRoot (const std::string& path)
{
    Tyx::Url url;
    url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
    Tyx::AutoPtr<Tyx::XmlNode> root;
    MixerDocuments::readDocument (url, root);
    return root;
}

/// What a user does in the running program, one step per turn of its loop: save a scene from the library
/// panel, rename it "Live", move the faders, drop "Live.xml" on the mixer, and find the saved faders back on
/// the device. Ends the program with SIGTERM when done or failed.
class LibraryScript : public Tyx::Unknown, public Tyx::IdleClient
{
public:
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<Tyx::ITimerTask> (this, iid, object))
            return Tyx::kResultOk;
        return Tyx::Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Tyx::Unknown::retain (); }
    Tyx::uint32 release () override { return Tyx::Unknown::release (); }

    std::string logPath;
    std::string failure = "the script never ran";
    static LibraryScript* active;

    static bool start ()
    {
        if (active)
            active->startTimer (50, true);
        return true;
    }

    void onIdleTimer () override
    {
        using namespace std::chrono;
        if (!begun)
        {
            begun = true;
            deadline = steady_clock::now () + seconds (20);
            failure = "no mixer with its window and library";
        }
        if (steady_clock::now () > deadline)
            return finish ();
        if (!mixer)
            return findMixer ();
        if (!checked)
            return checkDevice ();
    }

private:
    bool begun = false;
    bool checked = false;
    std::chrono::steady_clock::time_point deadline;
    YVMMixerComponent* mixer = nullptr;
    size_t mark = 0;
    std::vector<std::string> wanted;
    std::vector<Tyx::IParameter*> faders;
    const double saved[2] = {0.3, 0.6};

    void finish ()
    {
        stopTimer ();
        kill (getpid (), SIGTERM);
    }

    std::vector<std::string> logLines () const
    {
        std::ifstream in (logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
        return lines;
    }

    void findMixer ()
    {
        ControlPanelApp* application = ControlPanelApp::instance ();
        MixerComponent* found = application ? application->getMixers ().findMixer (kScriptDevice) : nullptr;
        if (!found || !found->getWindow () || !found->canCast (YVMMixerComponent::metaClass))
            return;
        auto* candidate = static_cast<YVMMixerComponent*> (found);
        YVMBrowserComponent* library = candidate->getLibrary ();
        if (!library || !library->getBrowser () || !candidate->getChannel (1))
            return;
        mixer = candidate;
        failure = act (*library);
        if (!failure.empty ())
            finish ();
        else
            failure = "the device never got the saved faders";
    }

    /// Saves, renames, moves and drops; the first failure, or empty.
    std::string act (YVMBrowserComponent& library)
    {
        for (Tyx::int32 i = 0; i < 2; i++)
        {
            faders.push_back (mixer->getChannel (i)->findParameter ("level"));
            if (!faders.back ())
                return "a strip without a fader";
            faders.back ()->setValue (Tyx::Variant (saved[i]), true);
        }
        // The first device change shows the channel presets; the user picks the scenes.
        library.findParameter ("browserTab")->setValue (Tyx::Variant (Tyx::int64 (YVMBrowserComponentBase::kScenes)), true);
        library.findParameter ("localadd")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
        const Tyx::Url& folder = library.getFolder (YVMBrowserComponentBase::kScenes);
        const std::string scene = FolderList::pathOf (folder) + "/scene.xml";
        if (!std::filesystem::exists (scene))
            return "no scene.xml after the save";

        Tyx::Url sceneUrl;
        sceneUrl.fromPOSIXPath (scene.c_str (), Tyx::IUrl::kFile);
        CMFileRenamer renamer (sceneUrl, library.getBrowser ());
        if (!renamer.performRename (Tyx::String ("Live")))
            return "the rename failed";
        const std::string live = FolderList::pathOf (folder) + "/Live.xml";
        Tyx::AutoPtr<Tyx::XmlNode> root = readDocumentRoot (live);
        if (!root || root->getAttributeCString ("name") != "Live")
            return "Live.xml is not the document \"Live\"";

        for (Tyx::int32 i = 0; i < 2; i++)
        {
            faders[size_t (i)]->setValue (Tyx::Variant (0.9 - 0.8 * i), true);
            wanted.push_back (stripSetLine (*mixer->getChannel (i),
                                            ChannelComponent::channelParamId (faders[size_t (i)]->getTag ()), float (saved[i])));
        }
        mark = logLines ().size ();
        Tyx::AutoPtr<Tyx::IDragOperation> drag = Tyx::Testing::dragOfFiles ({live});
        if (!mixer->canInsertData (drag, drag, nullptr))
            return "the mixer refused the scene";
        mixer->insertData (drag, drag);
        for (Tyx::int32 i = 0; i < 2; i++)
            if (float (faders[size_t (i)]->getValue ().asDouble ()) != float (saved[i]))
                return "a fader is not back at its saved value";
        return std::string ();
    }

    void checkDevice ()
    {
        const std::vector<std::string> lines = logLines ();
        for (const std::string& line : wanted)
            if (std::find (lines.begin () + Tyx::int64 (std::min (mark, lines.size ())), lines.end (), line) == lines.end ())
                return;     // not yet
        checked = true;
        failure.clear ();
        finish ();
    }
};

LibraryScript* LibraryScript::active = nullptr;

// After the application's start-up ("Runtime" and the presets), and only when a test asks for it.
const Tyx::KernelInitializer libraryScriptInitializer (&LibraryScript::start, 5000, "LibraryEndToEndScript");

/// Runs the program in this process with the script; exits 0 with "library end to end: passed" on success.
void runLibraryEndToEnd (const std::string& logPath)
{
    SignalWatcher::blockSignals ();
    SignalWatcher::instance ().start ();
    // As the program's main: the GUI module's classes (list views, drags) are there before the run.
    if (Tyx::Testing::callGuiModuleMain (1) != 1)
        _exit (2);
    YVMBrowserComponent::setBrowserCreator (nullptr);      // the program's own file browser
    // Held here for the whole run: the loop only borrows its timer tasks.
    Tyx::AutoPtr<LibraryScript> held = Tyx::makeAuto<LibraryScript> ();
    LibraryScript& script = *held;
    script.logPath = logPath;
    LibraryScript::active = &script;
    const int result = runProgramInProcess ();
    LibraryScript::active = nullptr;
    leaveInProcessRun ("library end to end", runFailuresOf (script.failure, result));
}

class LibraryEndToEndTest : public DeviceHostFixture
{
};

TEST_F (LibraryEndToEndTest, ASavedRenamedSceneDroppedOnTheMixerBringsTheFadersBackOnTheDevice)
{
    // A fresh process of this test alone: the program's kernel shut-down must not reach other tests.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const std::string logPath = prepareSimulatedRun ("256:1001");
    EXPECT_EXIT (runLibraryEndToEnd (logPath), ::testing::ExitedWithCode (0), "library end to end: passed");
}

} // namespace
} // namespace Veltaron::Testing
