// One run per set of user folders: the claim of the settings folder against another run's locks there.

#include "app/application/InstanceLock.h"

#include "core/url/Url.h"
#include "support/FileTestFolder.h"
#include "support/Printers.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Tyx {
namespace {

class InstanceLockTest : public Testing::FileTestFolder
{
protected:
    void TearDown () override
    {
        InstanceLock::release ();
        FileTestFolder::TearDown ();
    }

    /// A file of the settings folder.
    static Url settingsFile (const char* name)
    {
        Url url;
        EXPECT_TRUE (GetSystem ()->getFolder (url, ISystem::kAppSupportFolder));
        url.descend (String (name), IUrl::kFile);
        return url;
    }

    /// Takes a lock on a file of the settings folder as another run would (another opening, so another holder);
    /// null when somebody holds it.
    static AutoPtr<IUnknown> lockAsAnotherRun (const char* name)
    {
        IUnknown* lock = nullptr;
        GetFileUtilities ()->lockFile (lock, settingsFile (name), true, 0);
        return adopt (lock);
    }
};

TEST_F (InstanceLockTest, ARunHoldsItsFoldersAndLetsAStartWaitOnceItQuits)
{
    ASSERT_EQ (InstanceLock::claim (), InstanceLock::kClaimed);
    EXPECT_FALSE (lockAsAnotherRun (InstanceLock::kInstanceFileName));
    EXPECT_FALSE (lockAsAnotherRun (InstanceLock::kRunningFileName));

    // Quitting, it still holds the folders, but no longer says that it runs on.
    InstanceLock::quitting ();
    EXPECT_FALSE (lockAsAnotherRun (InstanceLock::kInstanceFileName));
    EXPECT_TRUE (lockAsAnotherRun (InstanceLock::kRunningFileName));

    InstanceLock::release ();
    EXPECT_TRUE (lockAsAnotherRun (InstanceLock::kInstanceFileName));
}

TEST_F (InstanceLockTest, AStartBesideAnotherRunIsRefusedWhetherItRunsOrQuits)
{
    struct Case
    {
        const char* name;
        bool running;     ///< the other run has not begun to quit
        int32 wait;       ///< what the start is given to wait for a run that quits
    };
    // The wait is a bound: a start that summed its tries' nominal times waited a fifth longer than it was given.
    constexpr std::chrono::milliseconds kWaitExcess {150};
    for (const Case& c : {Case {"running", true, 200}, Case {"quitting and not done within the wait", false, 1000}})
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (InstanceLock::claim (), InstanceLock::kClaimed);   // makes the folder and the files
        InstanceLock::release ();
        AutoPtr<IUnknown> instance = lockAsAnotherRun (InstanceLock::kInstanceFileName);
        AutoPtr<IUnknown> running = c.running ? lockAsAnotherRun (InstanceLock::kRunningFileName) : nullptr;
        ASSERT_TRUE (instance);
        const auto start = std::chrono::steady_clock::now ();
        EXPECT_EQ (InstanceLock::claim (c.wait), InstanceLock::kAlreadyRunning);
        const auto waited = std::chrono::steady_clock::now () - start;
        EXPECT_LT (waited, std::chrono::milliseconds (c.running ? 0 : c.wait) + kWaitExcess);
        if (!c.running)
        {
            EXPECT_GE (waited, std::chrono::milliseconds (c.wait * 9 / 10));
        }
        // It took nothing: the other run's end leaves the folders free.
        instance = nullptr;
        running = nullptr;
        EXPECT_TRUE (lockAsAnotherRun (InstanceLock::kInstanceFileName));
        EXPECT_TRUE (lockAsAnotherRun (InstanceLock::kRunningFileName));
    }
}

TEST_F (InstanceLockTest, WithoutAPlaceForTheLockTheRunGoesOnUnlocked)
{
    // The configuration folder is a file: the settings folder cannot be made.
    std::filesystem::remove (root + "/config");
    writeFile (root + "/config", "not a folder");
    EXPECT_EQ (InstanceLock::claim (), InstanceLock::kNotLocked);
    // Without a home there are no user folders to keep.
    setVariable ("HOME", std::nullopt);
    setVariable ("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ (InstanceLock::claim (), InstanceLock::kClaimed);
}

} // namespace
} // namespace Tyx
