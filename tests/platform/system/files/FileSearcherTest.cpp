/*
 * Tests the file system's searcher on a purpose-built tree of awkward names. Its hits are compared
 * with two outside references: a Python model of a walk that follows no links, and the find tool.
 * The volume list is compared with a model of the mount-table filter. Each search builds a
 * description holding a start folder and terms, asks the file system for a searcher, and collects
 * hits through a sink that turns each hit into a POSIX path. The description counts how often it
 * was asked to match, which lets a progress object cancel at an exact count. The fixture builds
 * the tree in SetUp and makes the locked folder readable again in TearDown so the test folder can
 * be removed.
 */
#include "support/FileTestFolder.h"
#include "support/OutsideTool.h"
#include "support/QuietProgress.h"
#include "platform/system/files/TestUrl.h"

#include "tyx/system/IFileSystem.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/ISearcher.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Terms matched as contained text, letter case ignored; counts the names it was asked about.
class CountingDescription : public Unknown, public ISearchDescription
{
public:
    CountingDescription (const TestUrl& start, const char* terms) : start (start), terms (String (terms)) {}
    CountingDescription (const TestUrl& start, const String& terms) : start (start), terms (terms) {}

    // Answers ISearchDescription itself and passes any other identifier to the base.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearchDescription> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both forward to Unknown, so the object keeps a single count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    const IUrl& getStartPoint () const override { return start; }
    const String& getSearchTerms () const override { return terms; }
    bool matches (const String& text) const override
    {
        // Counted on every call, hit or not, so asked is the number of names examined. It is
        // mutable so the const method can count and atomic so another object can read it.
        asked++;
        // An empty term matches every name; otherwise this is a containment test that ignores
        // case, e.g. "TAKE" matches "Take 3.wav".
        return terms.isEmpty () || text.contains (terms, false);
    }

    TestUrl start;
    String terms;
    mutable std::atomic<int> asked {0};
};

/// Keeps the POSIX path of every hit (a "/" after folders), and how many hits were no URL.
class PathSink : public Unknown, public ISearchResultSink
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearchResultSink> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult addResult (IUnknown* hit) override
    {
        // adopt takes over the reference the searcher passes in, so the sink releases each hit.
        AutoPtr<IUnknown> held = adopt (hit);
        AutoPtr<IUrl> url;
        // A hit that is not a URL, or whose path does not fit the buffer, is refused with
        // kResultFailed.
        if (held->queryInterface (IUrl::iid, reinterpret_cast<void**> (&url)) != kResultOk || !url)
            return kResultFailed;
        char buffer[8192];
        if (!url->toPOSIXPath (buffer, sizeof (buffer)))
            return kResultFailed;
        paths.insert (buffer);
        // Folders are also kept apart so the link tests can check the kind of each hit.
        if (url->getType () == IUrl::kFolder)
            folders.insert (buffer);
        return kResultOk;
    }
    tresult addResults (IContainer&) override { return kNotImplemented; }

    std::set<std::string> paths;
    std::set<std::string> folders;
};

/// Asks the description how often it was asked, and stops the search from the given count on.
class CancelAfterMatches : public QuietProgress
{
public:
    CancelAfterMatches (const CountingDescription& description, int limit) : description (description), limit (limit) {}

    // This check runs against the live count. For the cancel test to see exactly the limit, the
    // searcher must ask between names.
    bool isCanceled () override { return description.asked >= limit; }

private:
    const CountingDescription& description;
    int limit;
};

/// The outside model of a search: os.walk without following links, hidden entries and names that are not
/// UTF-8 left out with their subtrees, casefold containment. Paths come NUL-separated.
const char* const kWalkModel = R"PY(
import os, sys
top, terms = sys.argv[1].encode (), sys.argv[2:]
def fits (name):
    if name.startswith (b'.'):
        return False
    try:
        name.decode ('utf-8')
        return True
    except UnicodeDecodeError:
        return False
names = []
for folder, dirs, files in os.walk (top, followlinks=False):
    dirs[:] = [d for d in dirs if fits (d)]
    names += [(os.path.join (folder, n), n.decode ('utf-8').casefold ()) for n in dirs + [f for f in files if fits (f)]]
sections = [b'\0'.join (path for path, name in names if term.casefold () in name) for term in terms]
sys.stdout.buffer.write (b'\1'.join (sections))
)PY";

/// The volume list's documented filter over the mount table, and over findmnt's table when asked.
const char* const kVolumeModel = R"PY(
import os, re, subprocess, sys
pseudo = {'proc', 'sysfs', 'devtmpfs', 'devpts', 'cgroup', 'cgroup2', 'securityfs', 'debugfs', 'tracefs',
          'configfs', 'fusectl', 'pstore', 'bpf', 'mqueue', 'hugetlbfs', 'binfmt_misc', 'autofs', 'rpc_pipefs',
          'nsfs', 'efivarfs', 'selinuxfs'}
def mounts ():
    if sys.argv[1] == 'findmnt':
        out = subprocess.run (['findmnt', '-r', '-n', '-o', 'TARGET,FSTYPE'], capture_output=True).stdout
        for line in out.decode ().splitlines ():
            target, kind = line.rsplit (' ', 1)
            yield re.sub (r'\\x([0-9a-f]{2})', lambda m: chr (int (m.group (1), 16)), target), kind
    else:
        for line in open ('/proc/self/mountinfo'):
            fields = line.split ()
            point = re.sub (r'\\([0-7]{3})', lambda m: chr (int (m.group (1), 8)), fields[4])
            yield point, fields[fields.index ('-') + 1]
left, found = [], []
for point, kind in mounts ():
    if point != '/':
        if kind in pseudo or any (point == f or point.startswith (f.rstrip ('/') + '/') for f in left):
            left.append (point)
            continue
        if not os.path.isdir (point):
            continue
    if point not in found:
        found.append (point)
if '/' not in found:
    found.insert (0, '/')
print ('\n'.join (found))
)PY";

class FileSearcher : public FileTestFolder
{
protected:
    IFileSystem& files = *GetFileSystem ();

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        top = work ("tree");
        // The tree is built afresh for every test, so a test may change it freely.
        makeTree ();
    }

    /// Mixed case, "é", blanks, "*", a link loop, a link out, hidden entries, a name that is not UTF-8, an
    /// unreadable folder and 5,000 entries in 50 folders.
    void makeTree ()
    {
        namespace fs = std::filesystem;
        // create_directories also makes every missing parent, so each entry brings its whole path.
        for (const char* folder : {"Mixed Case/Deeper Take", "caf\xc3\xa9/\xc3\x89t\xc3\xa9", "a/b", "with blank ",
                                   "star*name/in*side", ".hidden/take inside", "locked/take", "outside/Take Out",
                                   "bad\xff/take", "empty"})
            fs::create_directories (top + "/" + folder);
        // Moving outside out of the tree leaves "link out" pointing beyond the search's start.
        fs::rename (top + "/outside", work ("outside"));
        for (const char* file : {"Mixed Case/TAKE one.wav", "caf\xc3\xa9/tea t.txt", "a/b/take.aif", ".dotfile take",
                                 "with blank /x take y", "star*name/a*b"})
            writeFile (top + "/" + file, "x");
        // Fifty folders of one hundred files make the 5,000 entries. Odd numbers end in .wav and
        // even ones in .TXT, so case varies across extensions.
        for (int folder = 0; folder < 50; folder++)
        {
            const std::string name = top + "/many/f" + std::to_string (folder);
            fs::create_directories (name);
            for (int file = 0; file < 100; file++)
                writeFile (name + "/Take " + std::to_string (file) + (file % 2 ? ".wav" : ".TXT"), "");
        }
        // The relative link climbs from a/b back to the tree's top, a loop that a walk following
        // links would never leave.
        ASSERT_EQ (symlink ("../..", (top + "/a/b/up").c_str ()), 0);
        ASSERT_EQ (symlink (work ("outside").c_str (), (top + "/link out").c_str ()), 0);
        // Mode 0 makes the folder unreadable to anyone but the superuser.
        chmod ((top + "/locked").c_str (), 0);
    }

    void TearDown () override
    {
        // The folder is made readable again first, or the base class could not remove its
        // contents.
        chmod ((top + "/locked").c_str (), 0700);
        FileTestFolder::TearDown ();
    }

    /// The hits of the file system's searcher for the terms from the top of the tree.
    std::set<std::string> search (const String& terms, tresult* result = nullptr)
    {
        // The start is marked as a folder; the terms are compared as given.
        auto description = makeAuto<CountingDescription> (TestUrl::file (top, IUrl::kFolder), terms);
        AutoPtr<ISearcher> searcher = adopt (files.createSearcher (*description));
        EXPECT_TRUE (searcher);
        if (!searcher)
            return {};
        PathSink sink;
        tresult outcome = searcher->find (sink, nullptr);
        // The outcome is reported only when a place for it is given.
        if (result)
            *result = outcome;
        return sink.paths;
    }

    // Splits text at NUL bytes into a set, so order and duplicates are lost. A trailing NUL adds
    // no empty part: "a\0b\0" gives {a, b}, and an empty text gives an empty set.
    static std::set<std::string> splitNul (const std::string& text)
    {
        std::set<std::string> parts;
        size_t start = 0;
        while (start < text.size ())
        {
            size_t end = text.find ('\0', start);
            if (end == std::string::npos)
                end = text.size ();
            parts.insert (text.substr (start, end - start));
            start = end + 1;
        }
        return parts;
    }

    /// What a Python script prints for the arguments (standard error left out).
    std::string runScript (const char* script, const std::string& arguments)
    {
        const std::string file = work ("model.py");
        // The script is written into the test folder each time, so it goes away with the folder.
        writeFile (file, script);
        std::string output;
        // A non-zero exit is recorded as a failure, but the output is still returned.
        EXPECT_EQ (runCommand ("python3 '" + file + "' " + arguments + " 2>/dev/null", output), 0) << output;
        return output;
    }

    // Single quotes pass blanks, stars and non-ASCII bytes to the shell unchanged; none of the
    // terms contains a quote.
    static std::string quoted (const std::string& text) { return "'" + text + "'"; }

    std::string top;
};

TEST_F (FileSearcher, FindsWhatAWalkThatFollowsNoLinkFinds)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    const char* terms[] = {"t", "TAKE", "take 1", "\xc3\xa9", "\xc3\x89T", "caf", " ", "*", "a*b", "up", "out",
                           "inner", "inside", ".wav", "zzz", "bad"};
    std::string arguments = quoted (top);
    for (const char* term : terms)
        arguments += " " + quoted (term);
    // The model prints one section per term in the given order. Sections are separated by byte 1
    // and the paths within a section by NUL.
    const std::string sections = runScript (kWalkModel, arguments);
    size_t start = 0;
    for (const char* term : terms)
    {
        SCOPED_TRACE (term);
        // The last section has no separator after it, so find answers npos and min clamps end to
        // the text's size.
        size_t end = std::min (sections.find ('\1', start), sections.size ());
        String text;
        // The term's bytes are decoded as UTF-8 so multibyte terms become the same characters the
        // model compares.
        text.appendCString (Encoding::kUTF8, term);
        tresult result = kResultFailed;
        std::set<std::string> hits = search (text, &result);
        EXPECT_EQ (result, kResultOk);
        EXPECT_EQ (hits, splitNul (sections.substr (start, end - start)));
        // Skips past the separator to the next section.
        start = end + 1;
    }
    // The hits of the links and folders, checked by kind: links are named as what they point to.
    PathSink sink;
    // "u" is chosen so that both links, "up" and "link out", are hits.
    auto description = makeAuto<CountingDescription> (TestUrl::file (top, IUrl::kFolder), "u");
    AutoPtr<ISearcher> searcher = adopt (files.createSearcher (*description));
    ASSERT_TRUE (searcher);
    ASSERT_EQ (searcher->find (sink, nullptr), kResultOk);
    EXPECT_TRUE (sink.folders.count (top + "/a/b/up"));
    EXPECT_TRUE (sink.folders.count (top + "/link out"));
    EXPECT_FALSE (sink.paths.count (work ("outside/Take Out")));      // the link out is not followed
}

TEST_F (FileSearcher, AgreesWithFindOnTheSameFileSystem)
{
    if (!isInstalled ("find"))
        GTEST_SKIP () << "no find";
    for (const char* term : {"t", "TAKE", "take 1", "up", "out", "inside", "caf", "zzz"})
    {
        SCOPED_TRACE (term);
        std::string output;
        runCommand ("find -P " + quoted (top) + " -xdev -mindepth 1 ! -path '*/.*' -iname " + quoted (std::string ("*") + term + "*")
                        + " -print0 2>/dev/null",
                    output);
        std::set<std::string> expected;
        for (const std::string& path : splitNul (output))
        {
            String text;
            if (path.find ('\xff') == std::string::npos)       // find reports a name that is not UTF-8; we do not
                expected.insert (path);
        }
        EXPECT_EQ (search (String (term)), expected);
    }
}

TEST_F (FileSearcher, ReadableFoldersOnlyAreEntered)
{
    if (geteuid () == 0)
        GTEST_SKIP () << "the superuser reads every folder";
    EXPECT_TRUE (search ("lock").count (top + "/locked"));          // matched by name
    EXPECT_FALSE (search ("take").count (top + "/locked/take"));    // and not entered
}

TEST_F (FileSearcher, StopsAtOnceWhenTheNotifierCancels)
{
    auto description = makeAuto<CountingDescription> (TestUrl::file (top, IUrl::kFolder), "take");
    AutoPtr<ISearcher> searcher = adopt (files.createSearcher (*description));
    ASSERT_TRUE (searcher);
    PathSink sink;
    // The 5,000 files ensure the search would otherwise go well past 100 names.
    CancelAfterMatches progress (*description, 100);
    EXPECT_EQ (searcher->find (sink, &progress), kAborted);
    // Exactly 100 means no name was examined after the cancel was seen.
    EXPECT_EQ (description->asked, 100);
}

TEST_F (FileSearcher, GivesNoSearcherWhereNoFolderIs)
{
    // A package URL, a relative file path and an unknown protocol name no folder on disk, so no
    // searcher is made for any of them.
    const TestUrl places[] = {TestUrl ("package", "x/y", IUrl::kFolder), TestUrl ("file", "./relative", IUrl::kFolder),
                              TestUrl ("virtual", "tmp", IUrl::kFolder)};
    for (const TestUrl& place : places)
    {
        auto description = makeAuto<CountingDescription> (place, "x");
        EXPECT_EQ (files.createSearcher (*description), nullptr);
    }
    // A start that is a file or gone: a searcher that finds nothing and says so.
    auto gone = makeAuto<CountingDescription> (TestUrl::file (work ("missing"), IUrl::kFolder), "x");
    AutoPtr<ISearcher> searcher = adopt (files.createSearcher (*gone));
    ASSERT_TRUE (searcher);
    PathSink sink;
    // The searcher exists but fails at find and adds no hit.
    EXPECT_EQ (searcher->find (sink, nullptr), kResultFailed);
    EXPECT_TRUE (sink.paths.empty ());
}

TEST_F (FileSearcher, TheVolumeListFollowsTheMountTableThroughTheFilter)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    // A file URL with an empty path stands for the list of volumes when it is iterated.
    const TestUrl list ("file", "", IUrl::kFolder);
    AutoPtr<IFileIterator> iterator = adopt (files.newIterator (list, 0));
    ASSERT_TRUE (iterator);
    std::string listed;
    // Every entry must be a folder. Paths are joined by newlines in the iterator's order, which
    // must match the order the model prints.
    while (const IUrl* url = iterator->next ())
    {
        EXPECT_EQ (url->getType (), IUrl::kFolder);
        char buffer[8192];
        ASSERT_TRUE (url->toPOSIXPath (buffer, sizeof (buffer)));
        listed += std::string (listed.empty () ? "" : "\n") + buffer;
    }
    std::string expected;
    // The model's print ends with a newline, hence the one added to the listing.
    EXPECT_EQ (listed + "\n", runScript (kVolumeModel, "mountinfo"));
    if (isInstalled ("findmnt"))
    {
        // findmnt escapes names differently from the mount table, so agreeing with both checks the
        // decoding as well as the filter.
        EXPECT_EQ (listed + "\n", runScript (kVolumeModel, "findmnt"));
    }
    AutoPtr<IFileIterator> filesOnly = adopt (files.newIterator (list, IFileSystem::kIterateFiles));
    ASSERT_TRUE (filesOnly);
    // Volumes are folders, so a files-only iteration of the list is empty.
    EXPECT_EQ (filesOnly->next (), nullptr);

    // Every other operation still takes "file:///" for no place at all.
    VolumeInfo volume;
    EXPECT_FALSE (files.getVolumeInfo (volume, list));
    EXPECT_EQ (files.getLastError (), IFileSystem::kInvalidUrl);
    EXPECT_FALSE (files.exists (list));
    EXPECT_FALSE (files.isLocal (list));
    EXPECT_FALSE (files.makeFolder (list));
}

} // namespace
