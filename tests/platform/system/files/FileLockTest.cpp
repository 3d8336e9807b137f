// The file lock the file utilities hand out (lockFile): held while its object lives, kept from other holders.

#include "support/FileTestFolder.h"
#include "support/WithoutFileLocks.h"
#include "platform/system/files/TestUrl.h"

#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

#include <sys/stat.h>

#include <optional>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class HeldFileLocks : public FileTestFolder
{
protected:
    IFileUtilities& utilities = *GetFileUtilities ();

    /// The result of a try, and the lock when it was had.
    tresult take (AutoPtr<IUnknown>& lock, const std::string& path, bool exclusive, int32 waitMilliseconds = 0)
    {
        IUnknown* taken = nullptr;
        const tresult result = utilities.lockFile (taken, TestUrl::file (path), exclusive, waitMilliseconds);
        EXPECT_EQ (taken != nullptr, result == kResultOk);
        lock = adopt (taken);
        return result;
    }
};

TEST_F (HeldFileLocks, ALockKeepsOutWhatItMustUntilItIsReleased)
{
    struct Case
    {
        const char* name;
        std::optional<bool> held;   ///< the first holder's kind (exclusive or not), or none
        bool exclusive;             ///< what the second asks for
        tresult expected;
    };
    const Case cases[] = {
        {"nobody holds it", std::nullopt, true, kResultOk},
        {"exclusive beside exclusive", true, true, kResultFalse},
        {"shared beside exclusive", true, false, kResultFalse},
        {"exclusive beside shared", false, true, kResultFalse},
        {"shared beside shared", false, false, kResultOk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string path = work (std::string (c.name) + ".lock");
        AutoPtr<IUnknown> first;
        if (c.held)
        {
            ASSERT_EQ (take (first, path, *c.held), kResultOk);
        }
        AutoPtr<IUnknown> second;
        // Another holder in this process counts as another holder; a wait for it ends.
        EXPECT_EQ (take (second, path, c.exclusive, 60), c.expected);
        // Releasing the holder lets go of the lock.
        first = nullptr;
        second = nullptr;
        AutoPtr<IUnknown> afterwards;
        EXPECT_EQ (take (afterwards, path, true), kResultOk);
        struct stat made {};
        ASSERT_EQ (stat (path.c_str (), &made), 0);
        EXPECT_EQ (made.st_size, 0);
    }
}

TEST_F (HeldFileLocks, AFileThatCannotBeOpenedIsAFailureWithItsReason)
{
    IFileSystem& fileSystem = *GetFileSystem ();
    AutoPtr<IUnknown> lock;
    EXPECT_EQ (take (lock, work ("missing folder/file.lock"), true), kResultFailed);
    EXPECT_EQ (fileSystem.getLastError (), IFileSystem::kNotFound);
    // A link is never followed.
    ASSERT_EQ (symlink (work ("target").c_str (), work ("link.lock").c_str ()), 0);
    EXPECT_EQ (take (lock, work ("link.lock"), true), kResultFailed);
    EXPECT_FALSE (present (work ("target")));
    EXPECT_EQ (take (lock, work (""), true), kResultFailed);
}

TEST_F (HeldFileLocks, ALockTheFileSystemRefusesIsAFailureNotAHolder)
{
    // Taken for another holder, it would keep a start waiting for a run that does not exist, or away for good.
    const std::string path = work ("no locks.lock");
    const int answer = withoutFileLocks ([&] {
        IUnknown* taken = nullptr;
        const tresult result = utilities.lockFile (taken, TestUrl::file (path), true, 60);
        if (taken)
            return 1;
        if (result == kResultFalse)
            return 2;
        return result == kResultFailed ? 0 : 3;
    });
    ASSERT_NE (answer, kFileLocksNotFiltered) << "the child's system calls could not be filtered";
    EXPECT_EQ (answer, 0) << "1: held, 2: taken for another holder's, 3: another answer";
}

} // namespace
