/*
 * Tests the file system service in a fresh folder per test. It covers URL validation, streams,
 * exclusive creation, removal with and without the trash, iteration, renaming, copying, moving and
 * volume details. Helpers write and read through the service's own streams, while plain POSIX
 * calls and std::filesystem set up and inspect the disk independently. The file also defines
 * copy_file_range, so a test can make the kernel copy fail with a chosen errno after a chosen
 * number of calls; copy tests set kernelCopyFault before a copy and reset it after. A progress
 * object records each reported value and can cancel after a number of reports, which drives the
 * cancellation and no-leftover checks.
 */
#include "support/FileTestFolder.h"
#include "support/QuietProgress.h"
#include "platform/system/files/ReadContent.h"
#include "platform/system/files/TestUrl.h"

#include "tyx/system/IFileSystem.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/SystemModule.h"
#include "tyx/streams/IStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class FileSystem : public FileTestFolder
{
protected:
    IFileSystem& files = *GetFileSystem ();

    // True only when the stream opened and every byte was written. The stream is released, and so
    // closed, when the AutoPtr goes out of scope.
    bool write (const TestUrl& url, const std::string& content)
    {
        AutoPtr<IStream> stream (files.openStream (url, IFileSystem::kOpenCreate));
        return stream && stream->write (content.data (), static_cast<int32> (content.size ())) == int32 (content.size ());
    }

    std::string read (const TestUrl& url) { return readContent (files, url); }
};

/// The kernel copy that the file system's copies call. This definition stands in front of the C library's for
/// the whole test program; it passes every call on unless a test asks for a failure.
struct KernelCopyFault
{
    int error = 0;              ///< the errno to fail with; -1 answers 0 bytes instead; 0 injects nothing
    int afterCalls = 0;         ///< calls that go through before the failure
    int calls = 0;              ///< calls seen since the test set it
};
// The one instance the override reads. Tests assign a whole new value, which also sets calls back
// to 0.
KernelCopyFault kernelCopyFault;

} // namespace

// Counts every call whether or not it fails. With an errno set, calls pass to the kernel until
// afterCalls of them have gone through; each later call then fails. E.g. afterCalls 1 lets the
// first call copy and fails the second and all after it. An error of -1 makes those calls answer 0
// bytes instead of failing.
extern "C" ssize_t copy_file_range (int in, loff_t* inOffset, int out, loff_t* outOffset, size_t length, unsigned int flags)
{
    KernelCopyFault& fault = kernelCopyFault;
    // The post-increment compares the count from before this call, so with afterCalls 0 the very
    // first call fails.
    if (fault.error != 0 && fault.calls++ >= fault.afterCalls)
    {
        if (fault.error < 0)
            return 0;
        errno = fault.error;
        return -1;
    }
    // The && above skipped the count when nothing is injected, so it is taken here instead.
    if (fault.error == 0)
        fault.calls++;
    return syscall (SYS_copy_file_range, in, inOffset, out, outOffset, length, flags);
}

namespace {

/// Records what a copy reports and cancels after a number of updates when asked to.
class TestProgress : public QuietProgress
{
public:
    explicit TestProgress (int cancelAfter = -1) : cancelAfter (cancelAfter) {}

    void updateProgress (const ProgressState& state) override { values.push_back (state.value); }
    // A negative cancelAfter never cancels. Otherwise the check turns true once that many reports
    // are recorded: with 2, right after the second report.
    bool isCanceled () override { return cancelAfter >= 0 && static_cast<int> (values.size ()) >= cancelAfter; }

    std::vector<double> values;
    int cancelAfter;
};

TEST_F (FileSystem, RefusesUrlsThatNameNoPlaceAndNeverFallsBackToTheRoot)
{
    // A lone high surrogate has no UTF-8 form, so it cannot become a path.
    const uchar loneSurrogate[] = {'t', 'm', 'p', '/', 0xd800, 0};
    struct Case
    {
        const char* what;
        TestUrl url;
    };
    TestUrl otherHost ("file", "tmp");
    // A file URL naming a host other than the local one.
    otherHost.setHostName ("elsewhere");
    const Case cases[] = {
        {"empty path", TestUrl ("file", "", IUrl::kFolder)},
        {"dot", TestUrl ("file", ".", IUrl::kFolder)},
        {"relative", TestUrl ("file", "./tmp", IUrl::kFolder)},
        {"parent", TestUrl ("file", "../tmp", IUrl::kFolder)},
        {"lone surrogate", TestUrl ("file", String (loneSurrogate))},
        {"too long", TestUrl ("file", String ("tmp/").append (String (String ("x"), 5000)))},
        {"other host", otherHost},
        {"unknown protocol", TestUrl ("virtual", "tmp", IUrl::kFolder)},
        {"package", TestUrl ("package", "tmp/x", IUrl::kFile)},
    };
    for (const Case& c : cases)
    {
        // Only exists is followed by a check of the error code; the other operations must just
        // fail.
        EXPECT_FALSE (files.exists (c.url)) << c.what;
        EXPECT_EQ (files.getLastError (), IFileSystem::kInvalidUrl) << c.what;
        EXPECT_EQ (files.openStream (c.url, IFileSystem::kOpenRead), nullptr) << c.what;
        EXPECT_FALSE (files.removeFolder (c.url, 0)) << c.what;
        EXPECT_FALSE (files.removeFile (c.url, IFileSystem::kMoveToTrash)) << c.what;
        EXPECT_FALSE (files.makeFolder (c.url)) << c.what;
        if (std::string (c.what) != "empty path")      // "file:///" lists the volumes (FileSearcherTest)
        {
            EXPECT_EQ (files.newIterator (c.url, 0), nullptr) << c.what;
        }
        FileInfo info;
        EXPECT_FALSE (files.getFileInfo (info, c.url)) << c.what;
    }
}

TEST_F (FileSystem, WritesReadsAndDescribesFiles)
{
    TestUrl url = TestUrl::file (work ("a.txt"));
    ASSERT_TRUE (write (url, "hello"));
    EXPECT_EQ (read (url), "hello");
    EXPECT_TRUE (files.exists (url));
    // Creating again empties the file, so the old content's last three bytes do not linger.
    ASSERT_TRUE (write (url, "hi"));            // creating again empties the file
    EXPECT_EQ (readFile (work ("a.txt")), "hi");

    FileInfo info;
    ASSERT_TRUE (files.getFileInfo (info, url));
    EXPECT_EQ (info.fileSize, 2);
    EXPECT_EQ (info.flags & FileInfo::kFolder, 0);
    EXPECT_GE (info.modifiedTime.year, 2020);

    // A folder reports no size, which shows as -1.
    ASSERT_TRUE (files.getFileInfo (info, TestUrl::file (work (""), IUrl::kFolder)));
    EXPECT_NE (info.flags & FileInfo::kFolder, 0);
    EXPECT_EQ (info.fileSize, -1);

    ASSERT_EQ (symlink (work ("a.txt").c_str (), work ("link").c_str ()), 0);
    // The size comes from the link's target (2 bytes), but the flags still mark the link itself.
    ASSERT_TRUE (files.getFileInfo (info, TestUrl::file (work ("link"))));
    EXPECT_NE (info.flags & FileInfo::kSymbolicLink, 0);
    EXPECT_EQ (info.fileSize, 2);
}

TEST_F (FileSystem, ReportsWhyStreamsDoNotOpen)
{
    EXPECT_EQ (files.openStream (TestUrl::file (work ("missing")), IFileSystem::kOpenRead), nullptr);
    EXPECT_EQ (files.getLastError (), IFileSystem::kNotFound);
    // A folder opened as a stream answers kWrongKind.
    EXPECT_EQ (files.openStream (TestUrl::file (work ("")), IFileSystem::kOpenRead), nullptr);
    EXPECT_EQ (files.getLastError (), IFileSystem::kWrongKind);
    // A mode of 0 opens nothing.
    EXPECT_EQ (files.openStream (TestUrl::file (work ("x")), 0), nullptr);
    // A missing parent folder is kNotFound, even when creating.
    EXPECT_EQ (files.openStream (TestUrl::file (work ("missing/x")), IFileSystem::kOpenCreate), nullptr);
    EXPECT_EQ (files.getLastError (), IFileSystem::kNotFound);
    String text;
    files.getErrorText (text, IFileSystem::kWriteProtected);
    EXPECT_FALSE (text.isEmpty ());
}

// The exclusive create makes only what is not there: whatever is at the place (a file, a folder, a link even when
// it dangles) stays as it was, and the refusal says why.
TEST_F (FileSystem, CreatesANewFileOnlyWhereNothingIs)
{
    writeFile (work ("taken.txt"), "keep");
    std::filesystem::create_directory (work ("folder"));
    ASSERT_EQ (symlink (work ("nowhere").c_str (), work ("dangling").c_str ()), 0);
    struct Case
    {
        const char* name;
        int32 error;
    };
    for (const Case& c : {Case {"taken.txt", IFileSystem::kAlreadyExists}, Case {"folder", IFileSystem::kAlreadyExists},
                          Case {"dangling", IFileSystem::kAlreadyExists}, Case {"missing/x", IFileSystem::kNotFound}})
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (files.createNewFile (TestUrl::file (work (c.name))), nullptr);
        EXPECT_EQ (files.getLastError (), c.error);
    }
    EXPECT_EQ (readFile (work ("taken.txt")), "keep");
    // The dangling link's target was not created through it.
    EXPECT_FALSE (present (work ("nowhere")));

    AutoPtr<IStream> made = adopt (files.createNewFile (TestUrl::file (work ("new.txt"))));
    ASSERT_TRUE (made);
    EXPECT_EQ (made->write ("new", 3), 3);
    // Releasing the stream closes the file before it is read back.
    made = nullptr;
    EXPECT_EQ (readFile (work ("new.txt")), "new");
    // The file now exists, so a second exclusive create is refused.
    EXPECT_EQ (files.createNewFile (TestUrl::file (work ("new.txt"))), nullptr);
}

TEST_F (FileSystem, RemovesFilesButNotFoldersThroughRemoveFile)
{
    writeFile (work ("f"), "x");
    std::filesystem::create_directory (work ("d"));
    // removeFile refuses a folder with kWrongKind, and removeFolder below refuses a file.
    EXPECT_FALSE (files.removeFile (TestUrl::file (work ("d")), 0));
    EXPECT_EQ (files.getLastError (), IFileSystem::kWrongKind);
    EXPECT_FALSE (files.removeFolder (TestUrl::file (work ("f"), IUrl::kFolder), 0));
    EXPECT_TRUE (files.removeFile (TestUrl::file (work ("f")), 0));
    EXPECT_FALSE (present (work ("f")));
    // The file is already gone, so the second removal fails with kNotFound.
    EXPECT_FALSE (files.removeFile (TestUrl::file (work ("f")), 0));
    EXPECT_EQ (files.getLastError (), IFileSystem::kNotFound);
}

TEST_F (FileSystem, RemovesFolderTreesWithoutFollowingLinks)
{
    std::filesystem::create_directories (work ("outside/inner"));
    writeFile (work ("outside/keep.txt"), "keep");
    std::filesystem::create_directories (work ("tree/a/b"));
    writeFile (work ("tree/a/b/file"), "x");
    // Links inside the tree point to a folder and a file outside it; top-link names the outside
    // folder directly.
    ASSERT_EQ (symlink (work ("outside").c_str (), work ("tree/a/to-folder").c_str ()), 0);
    ASSERT_EQ (symlink (work ("outside/keep.txt").c_str (), work ("tree/to-file").c_str ()), 0);
    ASSERT_EQ (symlink (work ("outside").c_str (), work ("top-link").c_str ()), 0);

    // The links inside the tree are removed as links, so outside and its files survive.
    EXPECT_TRUE (files.removeFolder (TestUrl::file (work ("tree"), IUrl::kFolder), 0));
    EXPECT_FALSE (present (work ("tree")));
    // A link to a folder given as the folder goes as a link; its target stays.
    EXPECT_TRUE (files.removeFolder (TestUrl::file (work ("top-link"), IUrl::kFolder), 0));
    EXPECT_FALSE (present (work ("top-link")));
    EXPECT_EQ (readFile (work ("outside/keep.txt")), "keep");
    EXPECT_TRUE (present (work ("outside/inner")));
}

TEST_F (FileSystem, MovesItemsToTheTrashWithTheirOrigin)
{
    writeFile (work ("note one.txt"), "first");
    std::filesystem::create_directory (work ("sub"));
    writeFile (work ("sub/note one.txt"), "second");
    std::filesystem::create_directories (work ("folder/inner"));

    ASSERT_TRUE (files.removeFile (TestUrl::file (work ("note one.txt")), IFileSystem::kMoveToTrash));
    ASSERT_TRUE (files.removeFile (TestUrl::file (work ("sub/note one.txt")), IFileSystem::kMoveToTrash));
    ASSERT_TRUE (files.removeFolder (TestUrl::file (work ("folder"), IUrl::kFolder), IFileSystem::kMoveToTrash));
    EXPECT_FALSE (present (work ("note one.txt")));
    EXPECT_FALSE (present (work ("folder")));

    // The trash is expected under the fixture's data folder, with removed items in files and their
    // descriptions in info.
    const std::string trash = root + "/data/Trash";
    // A second item of the same name gets ".2" appended, and its description follows the new name.
    EXPECT_EQ (listing (trash + "/files"), "folder note one.txt note one.txt.2");
    EXPECT_EQ (listing (trash + "/info"), "folder.trashinfo note one.txt.2.trashinfo note one.txt.trashinfo");
    EXPECT_EQ (readFile (trash + "/files/note one.txt.2"), "second");
    EXPECT_TRUE (present (trash + "/files/folder/inner"));

    std::string info = readFile (trash + "/info/note one.txt.2.trashinfo");
    // Path holds the original absolute path with the blank percent-encoded as %20; DeletionDate
    // comes next.
    EXPECT_EQ (info.rfind ("[Trash Info]\nPath=" + root + "/work/sub/note%20one.txt\nDeletionDate=", 0), 0u) << info;
    // The deletion time must be the last line and have a fixed length. The text must end where a
    // sample timestamp of the same form, plus its newline, would end.
    EXPECT_EQ (info.size (), info.find ("DeletionDate=") + std::strlen ("DeletionDate=2026-12-14T14:00:00\n")) << info;
}

TEST_F (FileSystem, RefusesToTrashTheTrashOrWhatHoldsIt)
{
    std::filesystem::create_directories (root + "/data/Trash/files");
    // Trashing the folder that holds the trash would move the trash into itself, so the call is
    // refused with kIntoItself and nothing moves.
    EXPECT_FALSE (files.removeFolder (TestUrl::file (root + "/data", IUrl::kFolder), IFileSystem::kMoveToTrash));
    EXPECT_EQ (files.getLastError (), IFileSystem::kIntoItself);
    EXPECT_TRUE (present (root + "/data/Trash/files"));

    // a link is the item moved, wherever it points: to what holds the trash, or into the trash
    struct Case
    {
        const char* name;
        std::string target;
    };
    const Case links[] = {{"to-root", "/"}, {"to-data", root + "/data"}, {"into-trash", root + "/data/Trash/files"}};
    for (const Case& c : links)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (symlink (c.target.c_str (), work (c.name).c_str ()), 0);
        EXPECT_TRUE (files.removeFolder (TestUrl::file (work (c.name), IUrl::kFolder), IFileSystem::kMoveToTrash));
        EXPECT_FALSE (present (work (c.name)));
        // Each link arrives in the trash as a link, and the trash itself stays where it was.
        EXPECT_TRUE (std::filesystem::is_symlink (root + "/data/Trash/files/" + c.name));
        EXPECT_TRUE (present (root + "/data/Trash/files"));
    }
}

TEST_F (FileSystem, IteratesFolderEntriesInNameOrder)
{
    writeFile (work ("b.txt"), "");
    writeFile (work (".hidden"), "");
    std::filesystem::create_directory (work ("a-folder"));
    writeFile (work ("bad-\xff-name"), "");        // not UTF-8: no text names it, so it is left out
    ASSERT_EQ (symlink (work ("a-folder").c_str (), work ("c-link").c_str ()), 0);
    ASSERT_EQ (symlink (work ("b.txt").c_str (), work ("d-file-link").c_str ()), 0);
    ASSERT_EQ (symlink (work ("missing").c_str (), work ("e-dangling").c_str ()), 0);   // listed, as a file

    auto list = [&] (int32 mode) {
        std::string text;
        AutoPtr<IFileIterator> iterator (files.newIterator (TestUrl::file (work (""), IUrl::kFolder), mode));
        if (!iterator)
            return std::string ("<none>");
        while (const IUrl* url = iterator->next ())
        {
            String name;
            url->getName (name, true);
            char ascii[64];
            // The names here are all ASCII and short, so 64 bytes hold them.
            name.toASCII (ascii, sizeof (ascii));
            text += std::string (text.empty () ? "" : " ") + ascii + (url->getType () == IUrl::kFolder ? "/" : "");
            // Each URL must be the entry's full path in the work folder.
            EXPECT_EQ (static_cast<const TestUrl*> (url)->posix (), work (ascii));
        }
        return text;
    };
    // Hidden names are listed and a link to a folder counts as a folder. Names come in byte order,
    // so the dot sorts before the letters.
    EXPECT_EQ (list (0), ".hidden a-folder/ b.txt c-link/ d-file-link e-dangling");
    EXPECT_EQ (list (IFileSystem::kIterateFiles), ".hidden b.txt d-file-link e-dangling");
    EXPECT_EQ (list (IFileSystem::kIterateFolders), "a-folder/ c-link/");
    EXPECT_EQ (files.newIterator (TestUrl::file (work ("missing"), IUrl::kFolder), 0), nullptr);
    EXPECT_EQ (files.getLastError (), IFileSystem::kNotFound);
}

TEST_F (FileSystem, MakesFoldersWithTheirParents)
{
    EXPECT_TRUE (files.makeFolder (TestUrl::file (work ("x/y/z"), IUrl::kFolder)));
    EXPECT_TRUE (std::filesystem::is_directory (work ("x/y/z")));
    // Making a folder that already exists succeeds.
    EXPECT_TRUE (files.makeFolder (TestUrl::file (work ("x/y/z"), IUrl::kFolder)));
    writeFile (work ("file"), "");
    // A file in the way of a parent, or in the folder's own place, makes the call fail.
    EXPECT_FALSE (files.makeFolder (TestUrl::file (work ("file/sub"), IUrl::kFolder)));
    EXPECT_FALSE (files.makeFolder (TestUrl::file (work ("file"), IUrl::kFolder)));
    EXPECT_EQ (files.getLastError (), IFileSystem::kWrongKind);
}

TEST_F (FileSystem, RenamesWithinTheFolderAndKeepsWhatIsThere)
{
    writeFile (work ("old"), "old");
    writeFile (work ("taken"), "taken");
    TestUrl url = TestUrl::file (work ("old"));
    // An empty name, the dot entries and a name with a slash would leave the folder or name
    // nothing, so each is kInvalidUrl.
    for (const char* name : {"", ".", "..", "a/b"})
    {
        EXPECT_FALSE (files.rename (url, String (name), 0)) << name;
        EXPECT_EQ (files.getLastError (), IFileSystem::kInvalidUrl) << name;
    }
    EXPECT_FALSE (files.rename (url, "taken", 0));
    EXPECT_EQ (files.getLastError (), IFileSystem::kAlreadyExists);
    EXPECT_EQ (readFile (work ("taken")), "taken");
    EXPECT_TRUE (files.rename (url, "new", 0));
    EXPECT_EQ (readFile (work ("new")), "old");
    EXPECT_TRUE (files.rename (TestUrl::file (work ("new")), "taken", IFileSystem::kReplaceExisting));
    EXPECT_EQ (readFile (work ("taken")), "old");
    // Only the replaced name remains: new was moved onto taken.
    EXPECT_EQ (listing (work ("")), "taken");
}

TEST_F (FileSystem, CopiesFilesAndReplacesOnlyWhenAsked)
{
    writeFile (work ("src"), "source");
    writeFile (work ("dst"), "existing");
    // An unusual mode, so the check below shows the copy keeps the source's permissions.
    chmod (work ("src").c_str (), 0640);
    TestUrl src = TestUrl::file (work ("src"));
    TestUrl dst = TestUrl::file (work ("dst"));
    // The destination comes first, then the source. Without kReplaceExisting an existing
    // destination is kept.
    EXPECT_FALSE (files.copy (dst, src, 0, nullptr));
    EXPECT_EQ (files.getLastError (), IFileSystem::kAlreadyExists);
    EXPECT_EQ (readFile (work ("dst")), "existing");
    EXPECT_TRUE (files.copy (dst, src, IFileSystem::kReplaceExisting, nullptr));
    EXPECT_EQ (readFile (work ("dst")), "source");
    EXPECT_TRUE (files.copy (TestUrl::file (work ("new")), src, 0, nullptr));
    EXPECT_EQ (readFile (work ("new")), "source");
    struct stat item {};
    ASSERT_EQ (stat (work ("new").c_str (), &item), 0);
    EXPECT_EQ (item.st_mode & 0777, 0640u);
    EXPECT_EQ (listing (work ("")), "dst new src");      // no temporary file stays behind
}

TEST_F (FileSystem, CopiesFolderTreesWithLinksAsLinks)
{
    std::filesystem::create_directories (work ("tree/sub"));
    writeFile (work ("tree/sub/f"), std::string (300000, 'x'));
    writeFile (work ("tree/g"), "g");
    // A relative link, so the copy must keep its text rather than resolve it.
    ASSERT_EQ (symlink ("sub/f", work ("tree/link").c_str ()), 0);

    TestProgress progress;
    ASSERT_TRUE (files.copy (TestUrl::file (work ("copy"), IUrl::kFolder), TestUrl::file (work ("tree"), IUrl::kFolder), 0,
                             &progress));
    EXPECT_EQ (readFile (work ("copy/sub/f")).size (), 300000u);
    EXPECT_EQ (readFile (work ("copy/g")), "g");
    EXPECT_TRUE (std::filesystem::is_symlink (work ("copy/link")));
    EXPECT_EQ (std::filesystem::read_symlink (work ("copy/link")).string (), "sub/f");
    ASSERT_FALSE (progress.values.empty ());
    // The last report of a finished copy is 1.0.
    EXPECT_DOUBLE_EQ (progress.values.back (), 1.0);
}

TEST_F (FileSystem, RefusesToCopyOrMoveAFolderIntoItself)
{
    std::filesystem::create_directories (work ("tree/sub"));
    ASSERT_EQ (symlink (work ("tree/sub").c_str (), work ("into-tree").c_str ()), 0);
    TestUrl tree = TestUrl::file (work ("tree"), IUrl::kFolder);
    // tree/../tree/x resolves to a place inside tree, and tree itself is the same place.
    const std::string targets[] = {work ("tree/sub/copy"), work ("tree/copy"), work ("tree/../tree/x"), work ("tree"),
                                   work ("into-tree/copy")};       // a link that leads back inside
    for (const std::string& target : targets)
    {
        // kReplaceExisting does not lift the refusal.
        EXPECT_FALSE (files.copy (TestUrl::file (target, IUrl::kFolder), tree, IFileSystem::kReplaceExisting, nullptr))
            << target;
        EXPECT_EQ (files.getLastError (), IFileSystem::kIntoItself) << target;
        EXPECT_FALSE (files.move (TestUrl::file (target, IUrl::kFolder), tree, IFileSystem::kReplaceExisting, nullptr))
            << target;
        EXPECT_EQ (files.getLastError (), IFileSystem::kIntoItself) << target;
    }
    // Neither the copy nor the move left anything inside tree.
    EXPECT_EQ (listing (work ("tree")), "sub");
    EXPECT_EQ (listing (work ("tree/sub")), "");
}

TEST_F (FileSystem, CanceledCopyLeavesNothingBehind)
{
    std::filesystem::create_directories (work ("tree/sub"));
    for (int i = 0; i < 4; i++)
        writeFile (work ("tree/sub/f" + std::to_string (i)), std::string (400000, 'x'));
    // Cancels after the second report, before the four 400,000-byte files are done.
    TestProgress progress (2);
    EXPECT_FALSE (files.copy (TestUrl::file (work ("copy"), IUrl::kFolder), TestUrl::file (work ("tree"), IUrl::kFolder), 0,
                              &progress));
    EXPECT_EQ (files.getLastError (), IFileSystem::kCanceled);
    // A canceled folder copy removes everything it had made.
    EXPECT_FALSE (present (work ("copy")));

    TestProgress single (1);
    // A single file canceled after its first report leaves no partial destination.
    EXPECT_FALSE (files.copy (TestUrl::file (work ("one")), TestUrl::file (work ("tree/sub/f0")), 0, &single));
    EXPECT_FALSE (present (work ("one")));
}

TEST_F (FileSystem, CopiesThroughUserSpaceWhereTheKernelCannotCopy)
{
    // Larger than one of the kernel's chunks (4 MB), so a failure can come in the middle of the file.
    std::string content (4 * 1024 * 1024 + 4099, 0);
    // The bytes vary so that a chunk copied twice or skipped changes the content. Adding i / 4099
    // shifts the pattern every 4099 bytes, so it does not repeat every 256.
    for (size_t i = 0; i < content.size (); i++)
        content[i] = static_cast<char> (i * 7 + i / 4099);
    writeFile (work ("src"), content);

    struct Case
    {
        const char* name;
        int error;
        int afterCalls;
        bool copied;
        bool alsoReplacing;     // into an existing file too, through the atomic replacement (which syncs)
    };
    // The four errnos and the 0-byte answer must send the copy through user space and still
    // succeed; EIO must fail.
    const Case cases[] = {
        {"the kernel copies", 0, 0, true, true},
        {"across file systems", EXDEV, 0, true, false},
        {"not for these files", EINVAL, 0, true, false},
        {"an old kernel", ENOSYS, 0, true, false},
        {"a file system without it", EOPNOTSUPP, 0, true, false},
        {"a file that tells no size", -1, 0, true, false},
        {"refused after a chunk", EXDEV, 1, true, true},    // the rest goes on from where the kernel stopped
        {"a disk error", EIO, 0, false, false},
        {"a disk error after a chunk", EIO, 1, false, true},
    };
    for (const auto& c : cases)
        for (int32 mode : {0, int32 (IFileSystem::kReplaceExisting)})
        {
            // Replacing runs only for the rows marked for it.
            if (mode && !c.alsoReplacing)
                continue;
            SCOPED_TRACE (std::string (c.name) + (mode ? ", replacing" : ""));
            if (mode)
                writeFile (work ("dst"), "old");
            // Assigning a fresh value also sets calls back to 0.
            kernelCopyFault = {c.error, c.afterCalls};
            TestProgress progress;
            const bool copied = files.copy (TestUrl::file (work ("dst")), TestUrl::file (work ("src")), mode, &progress);
            // Read before the reset below clears it.
            const int calls = kernelCopyFault.calls;
            // Reset so later copies reach the real kernel.
            kernelCopyFault = {};
            EXPECT_GT (calls, 0) << "the kernel was not asked";
            EXPECT_EQ (copied, c.copied);
            if (c.copied)
            {
                // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print two 4 MB
                // strings.
                EXPECT_TRUE (readFile (work ("dst")) == content);
                ASSERT_FALSE (progress.values.empty ());
                EXPECT_DOUBLE_EQ (progress.values.back (), 1.0);
            }
            else
            {
                EXPECT_EQ (files.getLastError (), IFileSystem::kIOError);
                if (mode)
                {
                    // A failed replacement leaves the old content in place.
                    EXPECT_EQ (readFile (work ("dst")), "old");
                }
            }
            // dst remains after any replacement, whether it failed or not, and after a successful
            // copy; otherwise only src is there.
            EXPECT_EQ (listing (work ("")), mode || c.copied ? "dst src" : "src");   // no temporary file stays
            std::filesystem::remove (work ("dst"));
        }
}

TEST_F (FileSystem, ReportsAndCancelsACopyPerChunk)
{
    // 9 MB spans three of the kernel's 4 MB chunks, so reporting per chunk gives at least three
    // values.
    writeFile (work ("src"), std::string (9 * 1024 * 1024, 'x'));
    for (int error : {0, EXDEV})
    {
        SCOPED_TRACE (error ? "through user space" : "in the kernel");
        // 0 leaves the kernel copy working; EXDEV from the first call sends the whole copy through
        // user space.
        kernelCopyFault = {error, 0};
        TestProgress progress;
        EXPECT_TRUE (files.copy (TestUrl::file (work ("dst")), TestUrl::file (work ("src")), 0, &progress));
        EXPECT_GE (progress.values.size (), 3u) << "one report for the whole file";
        // The reported values must never go down.
        EXPECT_TRUE (std::is_sorted (progress.values.begin (), progress.values.end ()));
        ASSERT_FALSE (progress.values.empty ());
        EXPECT_DOUBLE_EQ (progress.values.back (), 1.0);
        std::filesystem::remove (work ("dst"));

        TestProgress canceling (1);
        EXPECT_FALSE (files.copy (TestUrl::file (work ("dst")), TestUrl::file (work ("src")), 0, &canceling));
        EXPECT_EQ (files.getLastError (), IFileSystem::kCanceled);
        // One report means no chunk was copied after the cancel was seen.
        EXPECT_EQ (canceling.values.size (), 1u) << "the copy went on after the cancel";
        EXPECT_FALSE (present (work ("dst")));
        kernelCopyFault = {};
    }
}

TEST_F (FileSystem, MovesAndKeepsExistingItemsUnlessAsked)
{
    writeFile (work ("a"), "a");
    writeFile (work ("b"), "b");
    // The destination comes first: a onto an existing b is refused without kReplaceExisting.
    EXPECT_FALSE (files.move (TestUrl::file (work ("b")), TestUrl::file (work ("a")), 0, nullptr));
    EXPECT_EQ (files.getLastError (), IFileSystem::kAlreadyExists);
    EXPECT_EQ (readFile (work ("b")), "b");
    EXPECT_TRUE (files.move (TestUrl::file (work ("b")), TestUrl::file (work ("a")), IFileSystem::kReplaceExisting, nullptr));
    EXPECT_EQ (listing (work ("")), "b");
    EXPECT_EQ (readFile (work ("b")), "a");

    std::filesystem::create_directories (work ("d1/x"));
    std::filesystem::create_directories (work ("d2/y"));
    // A folder onto an existing folder is refused without kReplaceExisting.
    EXPECT_FALSE (files.move (TestUrl::file (work ("d2"), IUrl::kFolder), TestUrl::file (work ("d1"), IUrl::kFolder), 0, nullptr));
    // A file cannot replace a folder, even when replacing is asked.
    EXPECT_FALSE (files.move (TestUrl::file (work ("b")), TestUrl::file (work ("d1"), IUrl::kFolder), IFileSystem::kReplaceExisting, nullptr));
    EXPECT_EQ (files.getLastError (), IFileSystem::kWrongKind);
    // A folder replaces a full one: the old contents go, the new arrive.
    EXPECT_TRUE (files.move (TestUrl::file (work ("d2"), IUrl::kFolder), TestUrl::file (work ("d1"), IUrl::kFolder),
                             IFileSystem::kReplaceExisting, nullptr));
    EXPECT_EQ (listing (work ("")), "b d2");
    EXPECT_EQ (listing (work ("d2")), "x");
}

/// A fresh folder on another file system than the test's folder (in /dev/shm), removed at the end of the test;
/// empty when there is none.
class OtherFileSystem
{
public:
    // path is set only when /dev/shm exists, is writable and lies on a different device from near;
    // otherwise it stays empty.
    explicit OtherFileSystem (const std::string& near)
    {
        struct stat shm {};
        struct stat here {};
        if (stat ("/dev/shm", &shm) != 0 || access ("/dev/shm", W_OK) != 0 || stat (near.c_str (), &here) != 0
            || shm.st_dev == here.st_dev)
            return;
        // mkdtemp replaces the six X's with unique characters and creates the folder.
        char pattern[] = "/dev/shm/tyx-files-XXXXXX";
        if (mkdtemp (pattern))
            path = pattern;
    }
    ~OtherFileSystem ()
    {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path.empty ())
            std::filesystem::remove_all (path, error);
    }

    std::string path;
};

TEST_F (FileSystem, MovesAcrossFileSystemsByCopyingThenRemoving)
{
    OtherFileSystem shm (root);
    if (shm.path.empty ())
        GTEST_SKIP () << "no second writable file system";
    const std::string& other = shm.path;
    std::filesystem::create_directories (work ("tree/sub"));
    writeFile (work ("tree/sub/f"), "content");

    // Outcomes are taken before the checks so each one reports on its own.
    bool moved = files.move (TestUrl::file (other + "/tree", IUrl::kFolder), TestUrl::file (work ("tree"), IUrl::kFolder), 0, nullptr);
    std::string copied = readFile (other + "/tree/sub/f");
    bool sourceGone = !present (work ("tree"));
    EXPECT_TRUE (moved);
    EXPECT_EQ (copied, "content");
    EXPECT_TRUE (sourceGone);
}

TEST_F (FileSystem, AFolderMovedAcrossFileSystemsReplacesAFullOneWholeOrNotAtAll)
{
    OtherFileSystem shm (root);
    if (shm.path.empty ())
        GTEST_SKIP () << "no second writable file system";
    const std::string target = shm.path + "/tree";
    auto fill = [] (const std::string& folder, char content) {
        std::filesystem::create_directories (folder + "/sub");
        for (int i = 0; i < 4; i++)
            writeFile (folder + "/sub/f" + std::to_string (i), std::string (400000, content));
    };
    fill (work ("tree"), 'n');
    fill (target, 'o');
    writeFile (target + "/old", "old");
    const TestUrl from = TestUrl::file (work ("tree"), IUrl::kFolder);
    const TestUrl to = TestUrl::file (target, IUrl::kFolder);

    // A copy that fails half-way leaves the old folder as it was and the source where it was.
    TestProgress canceling (3);
    EXPECT_FALSE (files.move (to, from, IFileSystem::kReplaceExisting, &canceling));
    EXPECT_EQ (files.getLastError (), IFileSystem::kCanceled);
    // Nothing temporary stays beside the target.
    EXPECT_EQ (listing (shm.path), "tree") << "nothing of the copy stays beside it";
    EXPECT_EQ (listing (target), "old sub");
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE (readFile (target + "/sub/f" + std::to_string (i)) == std::string (400000, 'o')) << "f" << i << " was overwritten";
    EXPECT_EQ (listing (work ("tree/sub")), "f0 f1 f2 f3");

    // A whole copy takes the old folder's place: none of its entries survive.
    EXPECT_TRUE (files.move (to, from, IFileSystem::kReplaceExisting, nullptr));
    EXPECT_EQ (listing (shm.path), "tree");
    // The old folder's "old" file is gone, so the new folder replaced it whole.
    EXPECT_EQ (listing (target), "sub");
    EXPECT_TRUE (readFile (target + "/sub/f3") == std::string (400000, 'n'));
    EXPECT_FALSE (present (work ("tree")));
}

TEST_F (FileSystem, ReplacesLinksAndFoldersWhoseNamesLeaveLittleRoomForATemporaryName)
{
    // 240 bytes: "." name "." 16 hex digits "." extension beside it would not fit NAME_MAX whole.
    const std::string name (240, 'n');
    OtherFileSystem shm (root);
    enum Kind { kLink, kFolder };
    struct Row
    {
        const char* what;
        Kind kind;
        bool move;
        bool acrossFileSystems;
    };
    const Row rows[] = {
        {"link copied over a link", kLink, false, false},
        {"folder moved over a full folder", kFolder, true, false},
        {"folder moved over a full folder on another file system", kFolder, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The row across file systems is skipped when no second writable file system exists.
        if (row.acrossFileSystems && shm.path.empty ())
            continue;       // no second writable file system
        // A separate source folder per row, e.g. "from-m" for a move, "from-mx" across file
        // systems and "from-c" for a copy.
        const std::string from = work (std::string ("from-") + (row.move ? "m" : "c") + (row.acrossFileSystems ? "x" : ""));
        const std::string into = row.acrossFileSystems ? shm.path + "/into" : from + "-into";
        std::filesystem::create_directories (from);
        std::filesystem::create_directories (into);
        const std::string src = from + "/" + name;
        const std::string dst = into + "/" + name;
        if (row.kind == kLink)
        {
            // The link targets are only text and need not exist.
            ASSERT_EQ (symlink ("new", src.c_str ()), 0);
            ASSERT_EQ (symlink ("old", dst.c_str ()), 0);
        }
        else
        {
            std::filesystem::create_directories (src + "/new");
            std::filesystem::create_directories (dst + "/old");
        }
        // A link is passed with the file type.
        const IUrl::Type type = row.kind == kLink ? IUrl::kFile : IUrl::kFolder;
        const TestUrl srcUrl = TestUrl::file (src, type);
        const TestUrl dstUrl = TestUrl::file (dst, type);
        const bool done = row.move ? files.move (dstUrl, srcUrl, IFileSystem::kReplaceExisting, nullptr)
                                   : files.copy (dstUrl, srcUrl, IFileSystem::kReplaceExisting, nullptr);
        // The last error goes into the failure message.
        EXPECT_TRUE (done) << files.getLastError ();
        if (row.kind == kLink)
        {
            EXPECT_EQ (std::filesystem::read_symlink (dst).string (), "new");
        }
        else
        {
            EXPECT_EQ (listing (dst), "new");
        }
        // Only the final name is left in into; no temporary name stays.
        EXPECT_EQ (listing (into), name) << "nothing stays beside it";
        // A copy keeps the source, while a move removes it.
        EXPECT_EQ (present (src), !row.move);
    }
}

TEST_F (FileSystem, ReadsResourcesButNeverLeavesOrChangesTheirFolder)
{
    std::filesystem::create_directories (root + "/res/forms");
    writeFile (root + "/res/forms/main.xml", "<form/>");
    writeFile (root + "/secret", "secret");

    // Resource URLs resolve below the res folder under the fixture's root.
    EXPECT_EQ (read (TestUrl ("resource", "forms/main.xml")), "<form/>");
    // A ".." that stays inside the resource folder is accepted.
    EXPECT_EQ (read (TestUrl ("resource", "forms/../forms/main.xml")), "<form/>");
    EXPECT_TRUE (files.exists (TestUrl ("resource", "", IUrl::kFolder)));
    // Any path that climbs above res is refused, even one that comes back into it.
    for (const char* path : {"../secret", "forms/../../secret", "forms/../../res/forms/main.xml"})
    {
        EXPECT_EQ (files.openStream (TestUrl ("resource", path), IFileSystem::kOpenRead), nullptr) << path;
        EXPECT_EQ (files.getLastError (), IFileSystem::kInvalidUrl) << path;
    }
    TestUrl form ("resource", "forms/main.xml");
    // Resources are read-only: creating fails with kWriteProtected and removal fails.
    EXPECT_EQ (files.openStream (form, IFileSystem::kOpenCreate), nullptr);
    EXPECT_EQ (files.getLastError (), IFileSystem::kWriteProtected);
    EXPECT_FALSE (files.removeFile (form, 0));
    EXPECT_TRUE (files.isWriteProtected (form));
    EXPECT_EQ (readFile (root + "/res/forms/main.xml"), "<form/>");
}

TEST_F (FileSystem, TellsHiddenLocalAndWriteProtectedItems)
{
    writeFile (work (".dot"), "");
    writeFile (work ("plain"), "");
    EXPECT_TRUE (files.isHidden (TestUrl::file (work (".dot"))));
    EXPECT_FALSE (files.isHidden (TestUrl::file (work ("plain"))));
    EXPECT_TRUE (files.isLocal (TestUrl::file (work ("plain"))));
    // An item that does not exist yet still counts as local.
    EXPECT_TRUE (files.isLocal (TestUrl::file (work ("not/yet/there"))));
    EXPECT_TRUE (files.isCaseSensitive ());

    TestUrl plain = TestUrl::file (work ("plain"));
    // Protecting clears all three write bits, which the 0222 mask checks.
    ASSERT_TRUE (files.setWriteProtected (plain, 1));
    struct stat item {};
    ASSERT_EQ (stat (work ("plain").c_str (), &item), 0);
    EXPECT_EQ (item.st_mode & 0222, 0u);
    if (geteuid () != 0)        // the superuser may write anyway
    {
        EXPECT_TRUE (files.isWriteProtected (plain));
    }
    // Unprotecting makes the file writable again.
    ASSERT_TRUE (files.setWriteProtected (plain, 0));
    EXPECT_FALSE (files.isWriteProtected (plain));
}

TEST_F (FileSystem, DescribesTheVolumeThatHoldsAnItem)
{
    std::filesystem::create_directory (work ("folder"));
    writeFile (work ("folder/a"), "x");
    VolumeInfo info;
    ASSERT_TRUE (files.getVolumeInfo (info, TestUrl::file (work ("folder/a"))));
    EXPECT_NE (info.type, VolumeInfo::kUnknown);
    EXPECT_FALSE (info.kind.isEmpty ());
    EXPECT_FALSE (info.identity.isEmpty ());
    EXPECT_GT (info.totalBytes, 0u);
    // Free space can never exceed the total.
    EXPECT_LE (info.freeBytes, info.totalBytes);

    // Two items of one folder are on one volume; /proc is a volume of its own.
    VolumeInfo folder;
    ASSERT_TRUE (files.getVolumeInfo (folder, TestUrl::file (work ("folder"), IUrl::kFolder)));
    EXPECT_EQ (folder.identity, info.identity);
    EXPECT_EQ (folder.label, info.label);
    EXPECT_EQ (folder.type, info.type);
    VolumeInfo proc;
    ASSERT_TRUE (files.getVolumeInfo (proc, TestUrl::file ("/proc", IUrl::kFolder)));
    // /proc reports an identity of its own.
    EXPECT_NE (proc.identity, info.identity);

    VolumeInfo missing;
    missing.label = String ("kept");
    EXPECT_FALSE (files.getVolumeInfo (missing, TestUrl::file (work ("not/there"))));
    EXPECT_EQ (files.getLastError (), IFileSystem::kNotFound);
    // A relative path fails too.
    EXPECT_FALSE (files.getVolumeInfo (missing, TestUrl ("file", "relative/path")));
    // A failed call leaves the info untouched, so the label set beforehand is kept.
    EXPECT_EQ (missing.label, String ("kept"));
}

} // namespace
