#include "support/FileTestFolder.h"
#include "platform/system/files/TestUrl.h"

#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"
#include "support/DescriptorsUsedUp.h"
#include "support/Printers.h"
#include "support/FileSizeLimit.h"
#include "support/WithoutFileLocks.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

using namespace Tyx;
using Tyx::Testing::utf8;
using namespace Tyx::Testing;

namespace {

class FileUtilities : public FileTestFolder
{
protected:
    IFileUtilities& utilities = *GetFileUtilities ();

};

/// A stream over a fixed text that reads in small pieces, or fails after a number of bytes.
class TextStream : public Unknown, public IStream
{
public:
    explicit TextStream (std::string text = {}, int failAfter = -1) : text (std::move (text)), failAfter (failAfter) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IStream> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 read (void* buffer, int32 size) override
    {
        if (failAfter >= 0 && position >= size_t (failAfter))
            return -1;
        size_t count = std::min<size_t> ({size_t (size), text.size () - position, 7});
        std::memcpy (buffer, text.data () + position, count);
        position += count;
        return int32 (count);
    }
    int32 write (const void* buffer, int32 size) override
    {
        if (failAfter >= 0 && text.size () + size_t (size) > size_t (failAfter))
            return -1;
        text.append (static_cast<const char*> (buffer), size_t (size));
        return size;
    }
    int64 tell () override { return int64 (position); }
    bool isSeekable () override { return false; }
    int64 seek (int64, int32) override { return -1; }

    std::string text;
    size_t position = 0;
    int failAfter;
};

TEST_F (FileUtilities, MakesUniqueNamesInTheFolder)
{
    // names at the limit of 255 bytes: the stem gives way by whole characters, the extension stays
    const std::string longStem (251, 'a');
    const std::string euroStem = std::string (248, 'b') + "\xe2\x82\xac";
    for (const std::string& name : {std::string ("Preset.xml"), std::string ("Preset 2.xml"), std::string ("Take 7.wav"),
                                     longStem + ".txt", euroStem + ".txt"})
        writeFile (work (name), "");
    std::filesystem::create_directory (work ("New folder"));
    struct Case
    {
        std::string name;
        int32 type;
        bool force;
        std::string expected;
    };
    const Case cases[] = {
        {"Free.xml", IUrl::kFile, false, "Free.xml"},           // nothing there: unchanged
        {"Free.xml", IUrl::kFile, true, "Free 2.xml"},
        {"Preset.xml", IUrl::kFile, false, "Preset 3.xml"},
        {"Preset 2.xml", IUrl::kFile, false, "Preset 3.xml"},   // counts on, not "Preset 2 2"
        {"Take 7.wav", IUrl::kFile, false, "Take 8.wav"},
        {"New folder", IUrl::kFolder, false, "New folder 2"},
        {longStem + ".txt", IUrl::kFile, false, std::string (249, 'a') + " 2.txt"},
        {euroStem + ".txt", IUrl::kFile, false, std::string (248, 'b') + " 2.txt"},     // not half a character
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestUrl url = TestUrl::file (work (c.name), c.type);
        EXPECT_TRUE (utilities.makeUnique (nullptr, url, c.force));
        EXPECT_EQ (url.posix (), work (c.expected));
    }
    TestUrl invalid ("file", "", IUrl::kFile);
    EXPECT_FALSE (utilities.makeUnique (nullptr, invalid, false));
    // an extension that leaves no room for the number: no unique name, and the url is left as it was
    const std::string allExtension = "a." + std::string (253, 'x');
    writeFile (work (allExtension), "");
    TestUrl tooLong = TestUrl::file (work (allExtension), IUrl::kFile);
    EXPECT_FALSE (utilities.makeUnique (nullptr, tooLong, false));
    EXPECT_EQ (tooLong.posix (), work (allExtension));
}

TEST_F (FileUtilities, MakesLegalFileNames)
{
    struct Case
    {
        String input;
        const char* expected;
    };
    const uchar lone[] = {'a', 0xdc00, 'b', 0};
    const Case cases[] = {
        {"Plain Name", "Plain Name"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"  padded . ", "padded"},
        {"tab\there", "tab_here"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"...", "_"},
        {String (lone), "a_b"},
        {String (String ("x"), 300), nullptr},
    };
    for (const Case& c : cases)
    {
        String name = c.input;
        utilities.makeLegalFileName (name);
        if (c.expected)
            EXPECT_EQ (utf8 (name), c.expected) << utf8 (c.input);
        else
            EXPECT_EQ (name.length (), 255);
    }
    // Cut at 255 bytes of UTF-8 without splitting a character: 127 two-byte letters are 254 bytes.
    const uchar umlaut[] = {0xe4, 0};
    String wide (String (umlaut), 200);
    utilities.makeLegalFileName (wide);
    EXPECT_EQ (wide.length (), 127);
}

TEST_F (FileUtilities, GivesTemporaryLocationsThatNameNothingYet)
{
    TestUrl first;
    TestUrl second;
    ASSERT_TRUE (utilities.makeTempLocation (first, 0));
    ASSERT_TRUE (utilities.makeTempLocation (second, IFileUtilities::kTempFolder));
    EXPECT_EQ (first.getType (), IUrl::kFile);
    EXPECT_EQ (second.getType (), IUrl::kFolder);
    EXPECT_EQ (first.posix ().rfind (root + "/tmp/", 0), 0u) << first.posix ();
    EXPECT_NE (first.posix (), second.posix ());
    EXPECT_FALSE (present (first.posix ()));
}

TEST_F (FileUtilities, CopiesStreamsWholeOrInPart)
{
    const std::string text = "0123456789abcdefghij";
    {
        TextStream source (text);
        TextStream target;
        EXPECT_TRUE (utilities.copyStream (target, source, nullptr, -1));
        EXPECT_EQ (target.text, text);
    }
    {
        TextStream source (text);
        TextStream target;
        EXPECT_TRUE (utilities.copyStream (target, source, nullptr, 12));
        EXPECT_EQ (target.text, text.substr (0, 12));
    }
    {
        TextStream source (text);
        TextStream target;
        EXPECT_FALSE (utilities.copyStream (target, source, nullptr, 30));      // the source ends early
    }
    {
        TextStream source (text, 10);
        TextStream target;
        EXPECT_FALSE (utilities.copyStream (target, source, nullptr, -1));      // a read fails
    }
    {
        TextStream source (text);
        TextStream target ("", 5);
        EXPECT_FALSE (utilities.copyStream (target, source, nullptr, -1));      // a write fails
    }
}

TEST_F (FileUtilities, AtomicStreamReplacesTheFileOnlyOnCommit)
{
    writeFile (work ("settings.xml"), "old");
    chmod (work ("settings.xml").c_str (), 0640);
    TestUrl url = TestUrl::file (work ("settings.xml"));
    {
        AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (url));
        ASSERT_TRUE (stream);
        EXPECT_EQ (stream->write ("new", 3), 3);
        EXPECT_EQ (readFile (work ("settings.xml")), "old");       // readers see the old file until commit
        EXPECT_EQ (listing (work ("")).find (".settings.xml."), 0u);
        EXPECT_TRUE (stream->commit ());
    }
    EXPECT_EQ (readFile (work ("settings.xml")), "new");
    EXPECT_EQ (listing (work ("")), "settings.xml");
    struct stat item {};
    ASSERT_EQ (stat (work ("settings.xml").c_str (), &item), 0);
    EXPECT_EQ (item.st_mode & 0777, 0640u);

    {
        AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (url));
        ASSERT_TRUE (stream);
        stream->write ("abandoned", 9);
    }   // released without commit
    EXPECT_EQ (readFile (work ("settings.xml")), "new");
    EXPECT_EQ (listing (work ("")), "settings.xml");
}

TEST_F (FileUtilities, AtomicStreamKeepsTheOldFileWhenAWriteFails)
{
    writeFile (work ("doc"), "old");
    TestUrl url = TestUrl::file (work ("doc"));
    AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (url));
    ASSERT_TRUE (stream);

    // A file size limit makes the write fail the way a full disk does.
    Testing::FileSizeLimit limit (1024);
    ASSERT_TRUE (limit.isSet ());
    std::string big (4096, 'x');
    int32 written = stream->write (big.data (), int32 (big.size ()));
    limit.lift ();

    EXPECT_NE (written, int32 (big.size ()));
    EXPECT_FALSE (stream->commit ());
    EXPECT_EQ (readFile (work ("doc")), "old");
    EXPECT_EQ (listing (work ("")), "doc");
}

TEST_F (FileUtilities, AtomicStreamRefusesFoldersMissingFoldersAndResources)
{
    std::filesystem::create_directory (work ("folder"));
    EXPECT_EQ (utilities.openAtomicStream (TestUrl::file (work ("folder"))), nullptr);
    EXPECT_EQ (utilities.openAtomicStream (TestUrl::file (work ("missing/file"))), nullptr);
    EXPECT_EQ (utilities.openAtomicStream (TestUrl ("resource", "x.xml")), nullptr);
    EXPECT_EQ (utilities.openAtomicStream (TestUrl ("file", "")), nullptr);
    if (geteuid () != 0)        // permissions do not stop the superuser
    {
        writeFile (work ("folder/keep"), "keep");
        chmod (work ("folder").c_str (), 0500);
        EXPECT_EQ (utilities.openAtomicStream (TestUrl::file (work ("folder/keep"))), nullptr);
        EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kAccessDenied);
        EXPECT_EQ (readFile (work ("folder/keep")), "keep");
    }
}

TEST_F (FileUtilities, AtomicStreamRemovesTheTargetsTemporaryFilesThatEarlierRunsLeft)
{
    writeFile (work ("settings.xml"), "old");
    // Left by a run killed during its save (written an hour ago), or by a writer still at work (written now), or
    // not ours to touch: another target's, another name pattern, a folder, a link.
    const std::vector<std::pair<std::string, bool>> entries = {
        {".settings.xml.0123456789abcdef.tmp", true},     {".settings.xml.fedcba9876543210.tmp", true},
        {".settings.xml.0123456789abcdef.tmp~", false},   {".settings.xml.0123456789ABCDEF.tmp", false},
        {".settings.xml.0123456789abcde.tmp", false},     {".other.xml.0123456789abcdef.tmp", false},
        {"settings.xml.0123456789abcdef.tmp", false},     {".settings.xml.tmp", false}};
    const timespec anHourAgo[2] = {{time (nullptr) - 3600, 0}, {time (nullptr) - 3600, 0}};
    for (const auto& [name, stale] : entries)
    {
        writeFile (work (name), "left");
        ASSERT_EQ (utimensat (AT_FDCWD, work (name).c_str (), anHourAgo, 0), 0);
    }
    writeFile (work (".settings.xml.00000000000000aa.tmp"), "being written");       // now: a writer at work
    std::filesystem::create_directory (work (".settings.xml.00000000000000bb.tmp"));
    ASSERT_EQ (symlink ("settings.xml", work (".settings.xml.00000000000000cc.tmp").c_str ()), 0);
    ASSERT_EQ (utimensat (AT_FDCWD, work (".settings.xml.00000000000000cc.tmp").c_str (), anHourAgo, AT_SYMLINK_NOFOLLOW), 0);

    AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (TestUrl::file (work ("settings.xml"))));
    ASSERT_TRUE (stream);
    for (const auto& [name, stale] : entries)
        EXPECT_EQ (std::filesystem::exists (work (name)), !stale) << name;
    EXPECT_TRUE (std::filesystem::exists (work (".settings.xml.00000000000000aa.tmp")));
    EXPECT_TRUE (std::filesystem::is_directory (work (".settings.xml.00000000000000bb.tmp")));
    EXPECT_TRUE (std::filesystem::is_symlink (work (".settings.xml.00000000000000cc.tmp")));
    stream->write ("new", 3);
    ASSERT_TRUE (stream->commit ());
    EXPECT_EQ (readFile (work ("settings.xml")), "new");
}

/// Whether the text is made of lower-case hexadecimal digits only.
bool isHex (std::string_view text)
{
    return !text.empty () && std::all_of (text.begin (), text.end (), [] (char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// The names in the folder that are none of the given ones, sorted.
std::vector<std::string> othersIn (const std::string& folder, const std::set<std::string>& known)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator (folder))
        if (!known.count (entry.path ().filename ().string ()))
            names.push_back (entry.path ().filename ().string ());
    std::sort (names.begin (), names.end ());
    return names;
}

/// Sets the file's times an hour back: how a file looks to a process that started after it was written, or what
/// a copy gives its file from an old source.
bool makeOld (const std::string& path)
{
    const timespec anHourAgo[2] = {{time (nullptr) - 3600, 0}, {time (nullptr) - 3600, 0}};
    return utimensat (AT_FDCWD, path.c_str (), anHourAgo, 0) == 0;
}

// ". name . 16 hex digits .tmp" is 22 bytes longer than the name: a name of 234 to 255 bytes gives way by whole
// UTF-8 characters and carries the hash of the whole name instead (". start . 16 hex digits"), so the temporary
// name fits NAME_MAX and still starts with the target's name. What a run of the version before left under the
// plain cut name (the first 233 bytes) is the target's too while nothing is named that start, and goes when
// nothing but the removal is asked for.
TEST_F (FileUtilities, AtomicStreamForANameAtTheLimitMakesATemporaryNameThatFits)
{
    struct Case
    {
        const char* label;
        std::string name;
        std::string kept;       ///< the start of the name the temporary name carries
        std::string former;     ///< the start the version before kept
    };
    const std::string euro = "\xE2\x82\xAC";
    const std::string d (14, 'd');
    const std::string e (14, 'e');
    const Case cases[] = {
        {"233 bytes, fits as it is", std::string (233, 'a'), std::string (233, 'a'), std::string (233, 'a')},
        {"234 bytes", std::string (234, 'b'), std::string (216, 'b'), std::string (233, 'b')},
        {"255 bytes", std::string (255, 'c'), std::string (216, 'c'), std::string (233, 'c')},
        {"characters across the cuts go whole", std::string (214, 'd') + euro + d + euro + std::string (21, 'd'),
         std::string (214, 'd'), std::string (214, 'd') + euro + d},
        {"characters ending at the cuts stay", std::string (213, 'e') + euro + e + euro + std::string (22, 'e'),
         std::string (213, 'e') + euro, std::string (213, 'e') + euro + e + euro},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.label);
        ASSERT_LE (c.name.size (), 255u);
        std::filesystem::remove_all (work (""));
        std::filesystem::create_directories (work (""));
        writeFile (work (c.name), "old");
        const std::string stale = "." + c.former + ".0123456789abcdef.tmp";
        writeFile (work (stale), "left");
        ASSERT_TRUE (makeOld (work (stale)));
        const TestUrl url = TestUrl::file (work (c.name));
        utilities.removeStaleTemporaries (url);
        EXPECT_FALSE (std::filesystem::exists (work (stale)));
        EXPECT_EQ (readFile (work (c.name)), "old");

        AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (url));
        ASSERT_TRUE (stream);
        EXPECT_EQ (stream->write ("new", 3), 3);
        const std::vector<std::string> temporaries = othersIn (work (""), {c.name});
        ASSERT_EQ (temporaries.size (), 1u);
        const std::string& temporary = temporaries[0];
        const bool cut = c.kept != c.name;
        EXPECT_EQ (temporary.size (), c.kept.size () + 22 + (cut ? 17 : 0)) << temporary;
        EXPECT_LE (temporary.size (), 255u);
        ASSERT_EQ (temporary.rfind ("." + c.kept + ".", 0), 0u) << temporary;
        std::string_view rest (temporary);
        rest.remove_prefix (c.kept.size () + 2);
        if (cut)
        {
            EXPECT_TRUE (isHex (rest.substr (0, 16)) && rest[16] == '.') << temporary;
            rest.remove_prefix (17);
        }
        EXPECT_TRUE (isHex (rest.substr (0, 16))) << temporary;
        EXPECT_EQ (rest.substr (16), ".tmp");
        EXPECT_TRUE (stream->commit ());
        EXPECT_EQ (readFile (work (c.name)), "new");
        EXPECT_EQ (listing (work ("")), c.name);
    }
}

// Two names that share their first 233 bytes (or more) share no temporary name: a removal for one never takes
// the other's files, though what the version before left under the plain cut name still goes.
TEST_F (FileUtilities, LongNamesWithOneStartKeepTheirTemporaryFilesApart)
{
    const std::string start (240, 'l');
    const std::string one = start + "-one.xml";
    const std::string other = start + "-two.xml";
    writeFile (work (one), "old");
    writeFile (work (other), "old");
    AutoPtr<IAtomicFileStream> first (utilities.openAtomicStream (TestUrl::file (work (one))));
    ASSERT_TRUE (first);
    const std::vector<std::string> firstTemporaries = othersIn (work (""), {one, other});
    AutoPtr<IAtomicFileStream> second (utilities.openAtomicStream (TestUrl::file (work (other))));
    ASSERT_TRUE (second);
    const std::vector<std::string> both = othersIn (work (""), {one, other});
    ASSERT_EQ (firstTemporaries.size (), 1u);
    ASSERT_EQ (both.size (), 2u);
    const std::string firstTemporary = firstTemporaries[0];
    const std::string secondTemporary = both[0] == firstTemporary ? both[1] : both[0];
    // What follows the prefix ("." stem ".") is the random part and ".tmp": 20 bytes.
    const std::string firstPrefix = firstTemporary.substr (0, firstTemporary.size () - 20);
    const std::string secondPrefix = secondTemporary.substr (0, secondTemporary.size () - 20);
    EXPECT_NE (firstPrefix, secondPrefix);
    first->discard ();
    second->discard ();

    // A leftover of the first name's, as a killed run of this version leaves it, and one of the version before.
    const std::string left = firstPrefix + "0123456789abcdef.tmp";
    const std::string formerLeft = "." + start.substr (0, 233) + ".0123456789abcdef.tmp";
    for (const std::string& name : {left, formerLeft})
    {
        writeFile (work (name), "left");
        ASSERT_TRUE (makeOld (work (name)));
    }
    utilities.removeStaleTemporaries (TestUrl::file (work (other)));
    EXPECT_TRUE (present (work (left))) << "the removal for another name took it";
    EXPECT_FALSE (present (work (formerLeft)));
    utilities.removeStaleTemporaries (TestUrl::file (work (one)));
    EXPECT_FALSE (present (work (left)));
    EXPECT_EQ (listing (work ("")), one + " " + other);
}

// The version before cut a long name's temporary names to its start alone (233 bytes here), which is also the
// name pattern of the item named exactly that start: while that item is there, such files may be its own, and they
// are left to its removal.
TEST_F (FileUtilities, ALongNamesRemovalLeavesTheFilesOfTheItemNamedItsStart)
{
    const std::string start (233, 's');
    const std::string longName = start + "-long.x";
    writeFile (work (longName), "long");
    writeFile (work (start), "short");
    // One left by the version before for the long name, one by a killed save of the short one: alike by name.
    const std::string leftovers[] = {"." + start + ".0123456789abcdef.tmp", "." + start + ".fedcba9876543210.tmp"};
    for (const std::string& name : leftovers)
    {
        writeFile (work (name), "left");
        ASSERT_TRUE (makeOld (work (name)));
    }
    utilities.removeStaleTemporaries (TestUrl::file (work (longName)));
    for (const std::string& name : leftovers)
        EXPECT_TRUE (present (work (name))) << "the removal for the long name took a file of the short one's pattern";
    utilities.removeStaleTemporaries (TestUrl::file (work (start)));
    EXPECT_EQ (listing (work ("")), start + " " + longName);
}

// Where files keep no locks, a leftover is known by its age alone: one last written before this run started goes,
// one written since (a writer of another run may be at work on it) stays, and the save itself succeeds.
TEST_F (FileUtilities, WhereFilesKeepNoLocksALeftoverGoesByItsAge)
{
    writeFile (work ("settings.xml"), "old");
    const std::string old = work (".settings.xml.0123456789abcdef.tmp");
    const std::string recent = work (".settings.xml.fedcba9876543210.tmp");
    writeFile (old, "left");
    ASSERT_TRUE (makeOld (old));
    writeFile (recent, "being written");
    const TestUrl url = TestUrl::file (work ("settings.xml"));
    const int answer = withoutFileLocks ([&] {
        AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (url));
        if (!stream)
            return 1;
        return stream->write ("new", 3) == 3 && stream->commit () ? 0 : 2;
    });
    ASSERT_NE (answer, kFileLocksNotFiltered) << "the child's system calls could not be filtered";
    EXPECT_EQ (answer, 0) << "1: no stream, 2: the save failed";
    EXPECT_FALSE (present (old)) << "an old leftover stays where files keep no locks";
    EXPECT_TRUE (present (recent)) << "a file written since the start was taken";
    EXPECT_EQ (readFile (work ("settings.xml")), "new");
}

// A writer holds its temporary file from its making to its commit: a removal of leftovers beside the same target
// leaves it alone, however old it looks (to a program that started after it was written, or after a copy gave it
// an old source's times), and the commit succeeds.
TEST_F (FileUtilities, AWriterKeepsItsTemporaryFileAgainstRemovalsUntilItCommits)
{
    struct Row
    {
        const char* who;
        bool secondWriter;      ///< the removal comes with a second writer's open; else on its own
    };
    const Row rows[] = {{"a removal", false}, {"a second writer of the same target", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.who);
        std::filesystem::remove_all (work (""));
        std::filesystem::create_directories (work (""));
        writeFile (work ("settings.xml"), "old");
        const TestUrl url = TestUrl::file (work ("settings.xml"));
        AutoPtr<IAtomicFileStream> writer (utilities.openAtomicStream (url));
        ASSERT_TRUE (writer);
        ASSERT_EQ (writer->write ("new", 3), 3);
        const std::vector<std::string> temporaries = othersIn (work (""), {"settings.xml"});
        ASSERT_EQ (temporaries.size (), 1u);
        ASSERT_TRUE (makeOld (work (temporaries[0])));

        AutoPtr<IAtomicFileStream> second;
        if (row.secondWriter)
        {
            second = AutoPtr<IAtomicFileStream> (utilities.openAtomicStream (url));
            ASSERT_TRUE (second);
        }
        else
            utilities.removeStaleTemporaries (url);
        EXPECT_TRUE (present (work (temporaries[0])));
        EXPECT_TRUE (writer->commit ());
        EXPECT_EQ (readFile (work ("settings.xml")), "new");
        if (second)
        {
            ASSERT_EQ (second->write ("newer", 5), 5);
            EXPECT_TRUE (second->commit ());
            EXPECT_EQ (readFile (work ("settings.xml")), "newer");
        }
        EXPECT_EQ (listing (work ("")), "settings.xml");
    }
}

/// A writer in a process of its own: it opens an atomic stream for the target, writes and waits to be killed.
class WriterProcess
{
public:
    explicit WriterProcess (const std::string& target)
    {
        int ends[2];
        if (pipe (ends) != 0)
            return;
        pid = fork ();
        if (pid == 0)
        {
            prctl (PR_SET_PDEATHSIG, SIGKILL);
            ::close (ends[0]);
            AutoPtr<IAtomicFileStream> stream (GetFileUtilities ()->openAtomicStream (TestUrl::file (target)));
            const char said = stream && stream->write ("partial", 7) == 7 ? 'y' : 'n';
            if (::write (ends[1], &said, 1) != 1)
                ::_exit (1);
            for (;;)
                pause ();
        }
        ::close (ends[1]);
        pollfd answer {ends[0], POLLIN, 0};
        char said = 0;
        ready = pid > 0 && poll (&answer, 1, 10000) == 1 && ::read (ends[0], &said, 1) == 1 && said == 'y';
        ::close (ends[0]);
    }
    ~WriterProcess () { kill (); }
    WriterProcess (const WriterProcess&) = delete;
    WriterProcess& operator= (const WriterProcess&) = delete;

    /// Kills the writer as a crash or the user would, without its discard, and waits for its end.
    void kill ()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
        pid = -1;
    }

    bool ready = false;     ///< the writer had its stream and wrote to it

private:
    pid_t pid = -1;
};

// Another process's writer at work keeps its file whatever its age; once it is killed, its lock goes with it and
// the file is a leftover that the next removal takes.
TEST_F (FileUtilities, AKilledWritersTemporaryFileGoesAndALiveOnesStays)
{
    writeFile (work ("settings.xml"), "old");
    const TestUrl url = TestUrl::file (work ("settings.xml"));
    WriterProcess writer (work ("settings.xml"));
    ASSERT_TRUE (writer.ready);
    const std::vector<std::string> temporaries = othersIn (work (""), {"settings.xml"});
    ASSERT_EQ (temporaries.size (), 1u);
    ASSERT_TRUE (makeOld (work (temporaries[0])));      // as an earlier run's file looks to this one

    utilities.removeStaleTemporaries (url);
    EXPECT_TRUE (present (work (temporaries[0]))) << "a live writer's file was taken";
    writer.kill ();
    utilities.removeStaleTemporaries (url);
    EXPECT_EQ (listing (work ("")), "settings.xml");
    EXPECT_EQ (readFile (work ("settings.xml")), "old");
}

TEST_F (FileUtilities, NewFileStreamNeverReplacesAnything)
{
    TestUrl url = TestUrl::file (work ("preset.xml"));
    {
        AutoPtr<IAtomicFileStream> stream (utilities.openNewFileStream (url));
        ASSERT_TRUE (stream);
        EXPECT_EQ (stream->write ("factory", 7), 7);
        EXPECT_FALSE (present (work ("preset.xml")));       // nothing half-written is ever seen
        EXPECT_TRUE (stream->commit ());
    }
    EXPECT_EQ (readFile (work ("preset.xml")), "factory");
    EXPECT_EQ (listing (work ("")), "preset.xml");

    // Something there at the start (a dangling link counts): refused before a byte is written.
    EXPECT_EQ (utilities.openNewFileStream (url), nullptr);
    EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kAlreadyExists);
    ASSERT_EQ (symlink ("nowhere", work ("link.xml").c_str ()), 0);
    EXPECT_EQ (utilities.openNewFileStream (TestUrl::file (work ("link.xml"))), nullptr);
    EXPECT_FALSE (present (work ("nowhere")));

    // A file the user saved while the new one was being written stays; the new one goes.
    TestUrl raced = TestUrl::file (work ("raced.xml"));
    AutoPtr<IAtomicFileStream> stream (utilities.openNewFileStream (raced));
    ASSERT_TRUE (stream);
    stream->write ("factory", 7);
    writeFile (work ("raced.xml"), "user");
    EXPECT_FALSE (stream->commit ());
    EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kAlreadyExists);
    EXPECT_EQ (readFile (work ("raced.xml")), "user");
    EXPECT_EQ (listing (work ("")), "link.xml preset.xml raced.xml");
}

TEST_F (FileUtilities, AtomicStreamReplacesTheFileALinkPointsTo)
{
    writeFile (work ("real"), "old");
    ASSERT_EQ (symlink ("real", work ("link").c_str ()), 0);
    AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (TestUrl::file (work ("link"))));
    ASSERT_TRUE (stream);
    stream->write ("new", 3);
    ASSERT_TRUE (stream->commit ());
    EXPECT_TRUE (std::filesystem::is_symlink (work ("link")));
    EXPECT_EQ (readFile (work ("real")), "new");
}

} // namespace

TEST_F (FileUtilities, CreateFilesWritesTheMissingOnesWholeAndLeavesEverythingThere)
{
    std::filesystem::create_directories (work ("a"));
    std::filesystem::create_directories (work ("b"));
    writeFile (work ("a/mine.xml"), "user");
    ASSERT_EQ (symlink ("nowhere", work ("b/link.xml").c_str ()), 0);
    struct Row
    {
        const char* path;
        const char* bytes;
        int32 result;
        const char* after;      ///< the file's content afterwards; null: nothing there
    };
    const Row rows[] = {
        {"a/one.xml", "first", IFileSystem::kNoError, "first"},
        {"a/mine.xml", "factory", IFileSystem::kAlreadyExists, "user"},
        {"b/two.xml", "", IFileSystem::kNoError, ""},
        {"b/link.xml", "factory", IFileSystem::kAlreadyExists, nullptr},
        {"missing/three.xml", "third", IFileSystem::kNotFound, nullptr},
        {"b/four.xml", "fourth", IFileSystem::kNoError, "fourth"},
    };
    std::vector<TestUrl> urls;
    for (const Row& row : rows)
        urls.push_back (TestUrl::file (work (row.path)));
    std::vector<const IUrl*> targets;
    std::vector<const void*> data;
    std::vector<int64> sizes;
    for (size_t i = 0; i < std::size (rows); i++)
    {
        targets.push_back (&urls[i]);
        data.push_back (rows[i].bytes);
        sizes.push_back (int64 (std::strlen (rows[i].bytes)));
    }
    std::vector<int32> results (std::size (rows), -1);
    EXPECT_EQ (utilities.createFiles (targets.data (), data.data (), sizes.data (), int32 (std::size (rows)), results.data ()), 3);
    EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kNotFound);
    for (size_t i = 0; i < std::size (rows); i++)
    {
        SCOPED_TRACE (rows[i].path);
        EXPECT_EQ (results[i], rows[i].result);
        if (rows[i].after)
        {
            EXPECT_EQ (readFile (work (rows[i].path)), rows[i].after);
        }
    }
    EXPECT_FALSE (present (work ("nowhere")));
    // No temporary file is left beside any target.
    EXPECT_EQ (listing (work ("a")), "mine.xml one.xml");
    EXPECT_EQ (listing (work ("b")), "four.xml link.xml two.xml");
}

// Each new file holds two descriptors until it is in place (the writer's and its lock's): many files at once (the
// factory presets in a fresh library) still fit a low open-file limit.
TEST_F (FileUtilities, CreateFilesWritesManyFilesWithinALowOpenFileLimit)
{
    constexpr int32 kFileCount = 100;
    std::vector<TestUrl> urls;
    std::vector<std::string> contents;
    for (int32 i = 0; i < kFileCount; i++)
    {
        urls.push_back (TestUrl::file (work ("preset " + std::to_string (i) + ".xml")));
        contents.push_back ("factory " + std::to_string (i));
    }
    std::vector<const IUrl*> targets;
    std::vector<const void*> data;
    std::vector<int64> sizes;
    for (int32 i = 0; i < kFileCount; i++)
    {
        targets.push_back (&urls[size_t (i)]);
        data.push_back (contents[size_t (i)].data ());
        sizes.push_back (int64 (contents[size_t (i)].size ()));
    }
    std::vector<int32> results (kFileCount, -1);
    int32 placed = 0;
    {
        Testing::DescriptorsUsedUp limit (48);
        ASSERT_TRUE (limit.isSet ()) << "the open-file limit could not be lowered";
        placed = utilities.createFiles (targets.data (), data.data (), sizes.data (), kFileCount, results.data ());
    }
    EXPECT_EQ (placed, kFileCount);
    EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kNoError);
    std::string missing;
    for (int32 i = 0; i < kFileCount; i++)
        if (results[size_t (i)] != IFileSystem::kNoError
            || readFile (work ("preset " + std::to_string (i) + ".xml")) != contents[size_t (i)])
            missing += " " + std::to_string (i);
    EXPECT_EQ (missing, "") << "files not written";
    EXPECT_EQ (othersIn (work (""), {}).size (), size_t (kFileCount)) << "temporary files were left";
}

namespace {

/// The folder whose fsync fails, by device and inode; none while dev and ino are 0. The fsync below stands in
/// front of the C library's for the whole test program and passes every other call on.
struct FolderSyncFault
{
    dev_t device = 0;
    ino_t inode = 0;
};
FolderSyncFault folderSyncFault;

/// Called once, with the descriptor, at the next fsync of a regular file: a step that comes between a writer's
/// last change of its temporary file and its commit.
void (*beforeFileSync) (int descriptor) = nullptr;
/// Called once, with the descriptor, at the next flock: a step that comes between the making of a writer's
/// temporary file and its lock.
void (*beforeFileLock) (int descriptor) = nullptr;

} // namespace

extern "C" int flock (int descriptor, int operation)
{
    if (beforeFileLock)
        std::exchange (beforeFileLock, nullptr) (descriptor);
    return int (syscall (SYS_flock, descriptor, operation));
}

extern "C" int fsync (int descriptor)
{
    const FolderSyncFault fault = folderSyncFault;
    struct stat item {};
    if (fault.inode != 0 && fstat (descriptor, &item) == 0 && S_ISDIR (item.st_mode) && item.st_dev == fault.device
        && item.st_ino == fault.inode)
    {
        errno = EIO;
        return -1;
    }
    if (beforeFileSync && fstat (descriptor, &item) == 0 && S_ISREG (item.st_mode))
        std::exchange (beforeFileSync, nullptr) (descriptor);
    return int (syscall (SYS_fsync, descriptor));
}

namespace {

/// Makes the folder's fsync fail with EIO until the end of the scope.
class FailingFolderSync
{
public:
    explicit FailingFolderSync (const std::string& folder)
    {
        struct stat item {};
        if (stat (folder.c_str (), &item) == 0)
            folderSyncFault = {item.st_dev, item.st_ino};
    }
    ~FailingFolderSync () { folderSyncFault = {}; }
    FailingFolderSync (const FailingFolderSync&) = delete;
    FailingFolderSync& operator= (const FailingFolderSync&) = delete;
};

} // namespace

TEST_F (FileUtilities, AFolderThatCannotBeSyncedKeepsItsFilesPlacedAndIsSaidOnce)
{
    std::filesystem::create_directories (work ("a"));
    std::filesystem::create_directories (work ("b"));
    const std::string failing = work ("a");
    FailingFolderSync fault (failing);
    // The seam is there: a folder's sync really fails.
    const int folder = ::open (failing.c_str (), O_RDONLY | O_DIRECTORY);
    ASSERT_GE (folder, 0);
    EXPECT_EQ (fsync (folder), -1);
    ::close (folder);

    const TestUrl urls[] = {TestUrl::file (work ("a/one.xml")), TestUrl::file (work ("a/two.xml")),
                            TestUrl::file (work ("b/three.xml"))};
    const IUrl* targets[] = {&urls[0], &urls[1], &urls[2]};
    const void* data[] = {"one", "two", "three"};
    const int64 sizes[] = {3, 3, 5};
    int32 results[] = {-1, -1, -1};
    ::testing::internal::CaptureStderr ();
    const int32 placed = utilities.createFiles (targets, data, sizes, 3, results);
    const std::string said = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (placed, 3);
    for (int32 result : results)
        EXPECT_EQ (result, IFileSystem::kNoError);
    EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kNoError);
    EXPECT_EQ (readFile (work ("a/one.xml")), "one");
    EXPECT_EQ (readFile (work ("a/two.xml")), "two");
    EXPECT_EQ (readFile (work ("b/three.xml")), "three");
    const std::string expected = "\"" + failing + "\" could not be synced";
    ASSERT_NE (said.find (expected), std::string::npos) << said;
    EXPECT_EQ (said.find (expected, said.find (expected) + 1), std::string::npos) << "said once for the folder: " << said;
    EXPECT_NE (said.find (std::strerror (EIO)), std::string::npos) << said;
    EXPECT_EQ (said.find (work ("b")), std::string::npos) << said;

    // The replacing writer: the same rule.
    AutoPtr<IAtomicFileStream> stream (utilities.openAtomicStream (urls[0]));
    ASSERT_TRUE (stream);
    ASSERT_EQ (stream->write ("new", 3), 3);
    ::testing::internal::CaptureStderr ();
    EXPECT_TRUE (stream->commit ());
    const std::string saidOnCommit = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (readFile (work ("a/one.xml")), "new");
    EXPECT_NE (saidOnCommit.find (expected), std::string::npos) << saidOnCommit;
    EXPECT_EQ (listing (work ("a")), "one.xml two.xml");
}

namespace {

std::string copyTarget;         ///< the target of the copy below, for the removal its sync runs
bool copyTemporaryLookedOld = false;

} // namespace

// A copy gives its temporary file the source's times before it syncs and commits it: a removal of leftovers beside
// the same target in that moment finds an old file, which only the copy's lock keeps.
TEST_F (FileUtilities, ACopyOverAFileKeepsItsTemporaryFileThatLooksAsOldAsTheSource)
{
    writeFile (work ("src"), "source");
    writeFile (work ("dst"), "existing");
    ASSERT_TRUE (makeOld (work ("src")));
    copyTarget = work ("dst");
    copyTemporaryLookedOld = false;
    beforeFileSync = [] (int descriptor) {
        struct stat item {};
        copyTemporaryLookedOld = fstat (descriptor, &item) == 0 && item.st_mtim.tv_sec < time (nullptr) - 1800;
        GetFileUtilities ()->removeStaleTemporaries (TestUrl::file (copyTarget));
    };
    const bool copied = GetFileSystem ()->copy (TestUrl::file (work ("dst")), TestUrl::file (work ("src")),
                                                IFileSystem::kReplaceExisting, nullptr);
    const bool synced = beforeFileSync == nullptr;
    beforeFileSync = nullptr;
    ASSERT_TRUE (synced) << "the copy synced no file";
    EXPECT_TRUE (copyTemporaryLookedOld);
    EXPECT_TRUE (copied) << GetFileSystem ()->getLastError ();
    EXPECT_EQ (readFile (work ("dst")), "source");
    EXPECT_EQ (listing (work ("")), "dst src");
}

namespace {

std::string takenBeforeLock;    ///< the writer's file that the removal below took

} // namespace

// A removal may find a writer's new file before the writer has locked it, and take it: the writer, once it holds
// its lock, sees that its name no longer names its file and makes another.
TEST_F (FileUtilities, AWriterWhoseNewFileWasTakenBeforeItsLockMakesAnother)
{
    writeFile (work ("settings.xml"), "old");
    takenBeforeLock.clear ();
    beforeFileLock = [] (int descriptor) {
        char path[PATH_MAX] = {};
        const std::string link = "/proc/self/fd/" + std::to_string (descriptor);
        const ssize_t length = readlink (link.c_str (), path, sizeof (path) - 1);
        // What a removal that locked it first does: the name goes, the writer's descriptor still has the file.
        if (length > 0 && std::string (path).find ("/.settings.xml.") != std::string::npos && ::unlink (path) == 0)
            takenBeforeLock = path;
    };
    AutoPtr<IAtomicFileStream> writer (utilities.openAtomicStream (TestUrl::file (work ("settings.xml"))));
    beforeFileLock = nullptr;
    ASSERT_TRUE (writer);
    ASSERT_FALSE (takenBeforeLock.empty ()) << "the writer locked no new file";
    EXPECT_EQ (writer->write ("new", 3), 3);
    EXPECT_TRUE (writer->commit ()) << GetFileSystem ()->getLastError ();
    EXPECT_EQ (readFile (work ("settings.xml")), "new");
    EXPECT_EQ (listing (work ("")), "settings.xml");
}
