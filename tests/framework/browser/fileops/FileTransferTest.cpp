/*
 * Tests FileTransferOperation copying, moving and deleting files, and FileOperations creating
 * folders, against real files in the test's work folder. Python scripts check the results on their
 * own: whole trees compared with links kept as links, SHA-256 hashes, and trash info records. The
 * alert service's queued answers stand in for the user, and the announcements recorder logs each
 * ReleaseFile, FileRemoved and FileCreated message. Headless progress dialogs count and record
 * what a run shows. SetUp clears the static permanentDeleteAnswer so that an answer stored by one
 * test does not reach the next.
 */
#include "framework/browser/BrowserTestSupport.h"
#include "browser/fileops/FileOperations.h"
#include "browser/fileops/FileTransferOperation.h"
#include "core/files/File.h"
#include "support/OutsideTool.h"
#include "support/QuietProgress.h"
#include "support/Text.h"

#include "tyx/gui/IProgressRecorder.h"
#include "tyx/system/IProgressNotify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// The tree compared by Python: filecmp over every folder (the shallow test off) and links as links.
const char* const kTreeEqual = R"PY(
import filecmp, hashlib, os, sys
a, b = sys.argv[1], sys.argv[2]
def same (x, y):
    if os.path.islink (x) or os.path.islink (y):
        return os.path.islink (x) and os.path.islink (y) and os.readlink (x) == os.readlink (y)
    if os.path.isdir (x):
        names = sorted (os.listdir (x))
        return os.path.isdir (y) and names == sorted (os.listdir (y)) and all (same (os.path.join (x, n), os.path.join (y, n)) for n in names)
    return filecmp.cmp (x, y, shallow=False)
print ('same' if same (a, b) else 'different')
)PY";

// Prints the hex SHA-256 of a file's bytes, so a hash taken before and after an operation proves
// the content is unchanged.
const char* const kHash = R"PY(
import hashlib, sys
print (hashlib.sha256 (open (sys.argv[1], 'rb').read ()).hexdigest ())
)PY";

// Reads a .trashinfo file as INI without interpolation, fails unless DeletionDate parses in the
// given format, and prints the percent-decoded Path for comparison with the original path.
const char* const kTrashInfo = R"PY(
import configparser, sys, urllib.parse, datetime
info = configparser.ConfigParser (interpolation=None)
info.read (sys.argv[1], encoding='utf-8')
section = info['Trash Info']
datetime.datetime.strptime (section['DeletionDate'], '%Y-%m-%dT%H:%M:%S')
sys.stdout.write (urllib.parse.unquote (section['Path']))
)PY";

/// A progress dialog of the test's own that cancels when a text arrives (as a step opens).
class FileTransfer : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // The member is static, so it outlives each operation; resetting it makes every test start
        // without a remembered answer.
        FileTransferOperation::permanentDeleteAnswer = 0;
    }

    // Writes the script to a file under tmp and runs it with python3. The arguments must already
    // be shell-quoted. A nonzero exit fails the expectation and shows the output, and the output
    // is returned with its trailing newline (see the "same\n" comparison).
    std::string python (const char* script, const std::string& arguments)
    {
        const std::string file = root + "/tmp/model.py";
        writeFile (file, script);
        std::string output;
        EXPECT_EQ (runCommand ("python3 '" + file + "' " + arguments, output), 0) << output;
        return output;
    }

    // Paths with blanks, quotes, a newline or "%" must pass through the shell in python and find
    // as one argument each.
    static std::string quoted (const std::string& text) { return shellQuoted (text); }

    /// Nested and empty folders, a link to a folder outside, names with blanks, quotes, "%", a newline and "é".
    std::string makeSource ()
    {
        namespace fs = std::filesystem;
        const std::string source = work ("Source Folder");
        fs::create_directories (source + "/nested/deeper");
        fs::create_directories (source + "/empty");
        fs::create_directories (work ("outside"));
        writeFile (work ("outside/kept.txt"), "outside");
        writeFile (source + "/with blank.txt", "blank");
        writeFile (source + "/quote \"'.txt", "quotes");
        writeFile (source + "/100%.txt", "percent");
        writeFile (source + "/line\nbreak.txt", "newline");
        writeFile (source + "/caf\xc3\xa9.txt", "accent");
        writeFile (source + "/nested/deeper/data.bin", std::string (100000, 'x'));
        // The link holds an absolute path to a folder outside the source. A copy that followed it
        // would copy kept.txt, and the tree comparison would then see a folder where it expects a
        // link.
        symlink (work ("outside").c_str (), (source + "/link out").c_str ());
        return source;
    }

    /// Accepts the next question.
    static void answerYes () { GetAlertService ()->queueAnswer (kAnswerYes); }

    /// A new headless progress dialog and its recorder.
    static AutoPtr<IProgressNotify> newDialog (AutoPtr<IProgressRecorder>& recorder)
    {
        IProgressNotify* made = nullptr;
        // The dialog is made through the plug-in manager by name, so it is the same kind a real
        // run would use.
        GetPlugInManager ()->createInstanceByName (kProgressDialogName, IProgressNotify::iid, reinterpret_cast<void**> (&made));
        AutoPtr<IProgressNotify> dialog = adopt (made);
        recorder = nullptr;         // queryInterface writes over what the holder held
        // If the dialog lacks the recorder interface, recorder stays null; tests that need it
        // assert on it.
        if (dialog)
            dialog->queryInterface (IProgressRecorder::iid, reinterpret_cast<void**> (&recorder));
        return dialog;
    }
};

TEST_F (FileTransfer, CopiesATreeWholeWithItsLinkAsALink)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    const std::string source = makeSource ();
    std::filesystem::create_directories (work ("Target"));
    FileTransferOperation copy (FileTransferOperation::kCopy);
    copy.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
    ASSERT_TRUE (copy.addFile (fileUrl (source, IUrl::kFolder)));
    // Queues the answer for the confirmation question that run asks first.
    answerYes ();
    ASSERT_TRUE (copy.run (FileOperations::getCopyingFilesText ()));
    EXPECT_EQ (python (kTreeEqual, quoted (source) + " " + quoted (work ("Target/Source Folder"))), "same\n");
    // Only the copied top folder is announced, not each item inside it.
    EXPECT_EQ (announcements->count ("FileCreated"), 1);
    EXPECT_EQ (GetAlertService ()->countAlerts (), 1);      // the question only
}

TEST_F (FileTransfer, CopyingOntoANameGivesAUniqueNameAndKeepsTheOldFile)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    writeFile (work ("Song.wav"), "new take");
    std::filesystem::create_directories (work ("Target"));
    writeFile (work ("Target/Song.wav"), "old take");
    // The hash is taken before the copy to show that the existing file is left byte for byte the
    // same.
    const std::string before = python (kHash, quoted (work ("Target/Song.wav")));
    FileTransferOperation copy (FileTransferOperation::kCopy);
    copy.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
    copy.addFile (fileUrl (work ("Song.wav")));
    answerYes ();
    ASSERT_TRUE (copy.run (String ()));
    EXPECT_EQ (python (kHash, quoted (work ("Target/Song.wav"))), before);
    EXPECT_EQ (listing (work ("Target")), "Song 2.wav Song.wav");
    EXPECT_EQ (readFile (work ("Target/Song 2.wav")), "new take");
}

// A name at the limit of 255 bytes copied beside itself: the copy's stem gives way; a name that leaves no room for
// the number fails that task, says why, and the run ends with the failure alert.
TEST_F (FileTransfer, ALongNameCopiedBesideItselfShortensItsStemOrFailsThatTask)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::string copy;       ///< empty: no unique name fits
    };
    // The first name is 251 + 4 = 255 bytes; adding " 2" would make 257, so the stem is cut to
    // 249: 249 + 2 + 4 = 255. In the second name the extension alone, with its dot, takes 254
    // bytes, and even " 2." + 253 bytes is 256, so no unique name fits.
    const Case cases[] = {
        {"a long stem", std::string (251, 'a') + ".txt", std::string (249, 'a') + " 2.txt"},
        {"all extension", "a." + std::string (253, 'x'), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        GetAlertService ()->clearAlerts ();
        writeFile (work (c.file), "take");
        FileTransferOperation copy (FileTransferOperation::kCopy);
        // The destination is the folder the file already lies in, so the copy must take a new name
        // beside it.
        copy.setDestinationFolder (fileUrl (root + "/work", IUrl::kFolder));
        ASSERT_TRUE (copy.addFile (fileUrl (work (c.file))));
        answerYes ();
        EXPECT_EQ (copy.run (String ()), !c.copy.empty ());
        if (!c.copy.empty ())
        {
            EXPECT_EQ (readFile (work (c.copy)), "take");
            EXPECT_EQ (GetAlertService ()->countAlerts (), 1);      // the question only
        }
        else
        {
            EXPECT_EQ (copy.getTask (0)->getState (), BatchOperation::Task::kFailed);
            String invalid;
            File::getFileSystem ().getErrorText (invalid, IFileSystem::kInvalidUrl);
            // The task's error text must begin with the file system's invalid-URL text.
            EXPECT_EQ (utf8 (copy.getTask (0)->getErrorText ()).rfind (utf8 (invalid), 0), 0u)   // not "already exists"
                << utf8 (copy.getTask (0)->getErrorText ());
            EXPECT_EQ (GetAlertService ()->countAlerts (), 2);      // the question, then the failure
        }
        // Empties the work folder so the next case starts without the previous case's files.
        std::filesystem::remove_all (root + "/work");
        std::filesystem::create_directories (root + "/work");
    }
}

TEST_F (FileTransfer, MovingKeepsTheContentAndAnnouncesInOrder)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    const std::string source = makeSource ();
    writeFile (work ("Loose.txt"), "loose");
    const std::string hash = python (kHash, quoted (source + "/nested/deeper/data.bin"));
    std::filesystem::create_directories (work ("Target"));
    FileTransferOperation move (FileTransferOperation::kMove);
    move.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
    move.addFile (fileUrl (source, IUrl::kFolder));
    move.addFile (fileUrl (work ("Loose.txt")));
    answerYes ();
    ASSERT_TRUE (move.run (FileOperations::getMovingFilesText ()));
    EXPECT_FALSE (present (source));
    EXPECT_FALSE (present (work ("Loose.txt")));
    EXPECT_EQ (python (kHash, quoted (work ("Target/Source Folder/nested/deeper/data.bin"))), hash);
    EXPECT_EQ (readFile (work ("Target/Loose.txt")), "loose");
    // Each item in turn is released, removed at its source and created at its target, and the two
    // items follow each other in the order they were added.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ReleaseFile", source}, {"FileRemoved", source}, {"FileCreated", work ("Target/Source Folder")},
        {"ReleaseFile", work ("Loose.txt")}, {"FileRemoved", work ("Loose.txt")}, {"FileCreated", work ("Target/Loose.txt")}};
    EXPECT_EQ (announcements->messages, expected);
}

TEST_F (FileTransfer, CancelingAfterTheSecondCopyLeavesNothingOfTheRun)
{
    const std::string source = makeSource ();
    writeFile (work ("a.txt"), "a");
    writeFile (work ("c.txt"), "c");
    std::filesystem::create_directories (work ("Target"));
    writeFile (work ("Target/before.txt"), "was there");
    FileTransferOperation copy (FileTransferOperation::kCopy);
    copy.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
    copy.addFile (fileUrl (work ("a.txt")));
    // The middle task is a whole folder, so the rollback has to remove a copied tree as well as a
    // single file.
    copy.addFile (fileUrl (source, IUrl::kFolder));
    copy.addFile (fileUrl (work ("c.txt")));
    answerYes ();
    // Cancels as the third step opens: a.txt and the folder are already copied, and both are
    // removed. before.txt was not made by the run and stays.
    auto dialog = makeAuto<CancelOnText> ("File 3 of 3");
    EXPECT_FALSE (copy.runWithProgress (*dialog));
    EXPECT_EQ (copy.getResult (), kAborted);
    EXPECT_EQ (listing (work ("Target")), "before.txt");
    EXPECT_EQ (announcements->count ("FileCreated"), 0);
    EXPECT_EQ (GetAlertService ()->countAlerts (), 1);      // the question; no failure alert
}

TEST_F (FileTransfer, CancelingInsideALargeFileLeavesNothingAndKeepsTheSource)
{
    // 32 << 20 is 33,554,432 bytes, large enough that the copy asks the dialog repeatedly while it
    // runs.
    writeFile (work ("large.bin"), std::string (32 << 20, 'L'));
    std::filesystem::create_directories (work ("Target"));
    // The stamp's time is the mark for find -newer below, which prints any entry in Target changed
    // after it.
    writeFile (root + "/stamp", "");
    FileTransferOperation copy (FileTransferOperation::kCopy);
    copy.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
    copy.addFile (fileUrl (work ("large.bin")));
    answerYes ();
    AutoPtr<IProgressRecorder> recorder;
    AutoPtr<IProgressNotify> dialog = newDialog (recorder);
    ASSERT_TRUE (recorder);
    recorder->setCanceledFromQuery (3);      // the loop asks once, the copy from then on
    EXPECT_FALSE (copy.runWithProgress (*dialog));
    std::string output;
    runCommand ("find " + quoted (work ("Target")) + " -mindepth 1 -newer " + quoted (root + "/stamp"), output);
    EXPECT_EQ (output, "");
    EXPECT_EQ (announcements->count ("FileCreated"), 0);

    // Across file systems a move copies first: canceled inside the file, the source stays whole.
    struct stat shm {};
    struct stat here {};
    // The move is tested only when /dev/shm is writable and on another device than the work
    // folder, because only then does the move have to copy and then delete. The skip comes after
    // the copy checks above have already run.
    if (stat ("/dev/shm", &shm) != 0 || stat (work ("").c_str (), &here) != 0 || shm.st_dev == here.st_dev
        || access ("/dev/shm", W_OK) != 0)
        GTEST_SKIP () << "no /dev/shm on another file system";
    TempFolder shmFolder ("tyx-browser");
    // The target is named after the last part of the test root, so it does not meet other runs'
    // folders in /dev/shm.
    const std::string target = std::string ("/dev/shm/") + std::filesystem::path (root).filename ().string ();
    std::filesystem::create_directories (target);
    FileTransferOperation move (FileTransferOperation::kMove);
    move.setDestinationFolder (fileUrl (target, IUrl::kFolder));
    move.addFile (fileUrl (work ("large.bin")));
    answerYes ();
    dialog = newDialog (recorder);
    recorder->setCanceledFromQuery (3);
    EXPECT_FALSE (move.runWithProgress (*dialog));
    // The source keeps its full size after the move is canceled.
    EXPECT_EQ (readFile (work ("large.bin")).size (), size_t (32 << 20));
    EXPECT_EQ (listing (target), "");
    std::filesystem::remove_all (target);
    // The source was released once for the move but never removed.
    EXPECT_EQ (announcements->count ("ReleaseFile"), 1);
    EXPECT_EQ (announcements->count ("FileRemoved"), 0);
}

TEST_F (FileTransfer, TheProgressDialogShowsTheModeEachTaskAndOneRun)
{
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        writeFile (work (name), name);
    std::filesystem::create_directories (work ("Target"));
    struct Case
    {
        int files;
        int32 mode;
    };
    // One file is expected to put the dialog in mode 1 and three files in mode 2.
    for (const Case c : {Case {1, 1}, Case {3, 2}})
    {
        SCOPED_TRACE (c.files);
        FileTransferOperation copy (FileTransferOperation::kCopy);
        copy.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
        const char* names[] = {"one.txt", "two.txt", "three.txt"};
        for (int i = 0; i < c.files; i++)
            copy.addFile (fileUrl (work (names[i])));
        answerYes ();
        AutoPtr<IProgressRecorder> recorder;
        AutoPtr<IProgressNotify> dialog = newDialog (recorder);
        ASSERT_TRUE (copy.runWithProgress (*dialog));
        EXPECT_EQ (recorder->getMode (), c.mode);
        // Begin and end come once per run, not once per task.
        EXPECT_EQ (recorder->countBegins (), 1);
        EXPECT_EQ (recorder->countEnds (), 1);
        std::vector<std::string> texts;
        for (int32 i = 0; i < recorder->countTexts (); i++)
        {
            String text;
            recorder->getTextAt (i, text);
            MutableCString ascii (text);
            texts.push_back (ascii.str ());
        }
        std::vector<std::string> expected;
        for (int i = 0; i < c.files; i++)
        {
            // A "File i of n" text appears only when there is more than one file, and it comes
            // before that file's "Copying" text.
            if (c.files > 1)
                expected.push_back ("File " + std::to_string (i + 1) + " of " + std::to_string (c.files));
            expected.push_back (std::string ("Copying ") + names[i]);
        }
        EXPECT_EQ (texts, expected);
    }
}

TEST_F (FileTransfer, QuestionsNameTheItemsUpToTwentyPaths)
{
    std::filesystem::create_directories (work ("Target"));
    std::filesystem::create_directories (work ("Folder"));
    struct Case
    {
        const char* name;
        int32 mode;
        int files;
        bool folder;
        const char* head;
    };
    const Case cases[] = {
        {"one folder", FileTransferOperation::kCopy, 1, true, "Do you want to copy this folder to \"Target\"?\n"},
        {"two files", FileTransferOperation::kMove, 2, false, "Do you want to move these files to \"Target\"?\n"},
        {"25 files", FileTransferOperation::kDelete, 25, false, "Do you want to delete these files permanently from disk?\n\n"},
        {"one file", FileTransferOperation::kDelete, 1, false, "Do you want to delete this file permanently from disk?\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        GetAlertService ()->clearAlerts ();
        FileTransferOperation operation (c.mode);
        operation.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
        std::string paths;
        for (int i = 0; i < c.files; i++)
        {
            // The folder case adds the folder once, since its count is 1. The files f0 to f24 need
            // not exist, because the question comes before any file is touched.
            const std::string path = c.folder ? work ("Folder") : work ("f" + std::to_string (i));
            operation.addFile (fileUrl (path, c.folder ? IUrl::kFolder : IUrl::kFile));
            // The text lists at most the first twenty paths, one per line with no trailing
            // newline.
            if (i < 20)
                paths += (i ? "\n" : "") + path;
        }
        // Answering no makes the run return false and show no alert besides the question.
        GetAlertService ()->queueAnswer (kAnswerNo);
        EXPECT_FALSE (operation.run (String ()));
        ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
        EXPECT_EQ (alert (0).text, String (c.head).append (String (paths.c_str ())));
    }
}

// A batch holds each place once, and nothing that lies inside another of its sources: that goes with the folder.
TEST_F (FileTransfer, ABatchHoldsEachPlaceOnceAndNothingInsideAnotherSource)
{
    struct Item
    {
        const char* path;
        bool folder;
    };
    struct Case
    {
        const char* name;
        std::vector<Item> added;
        std::vector<std::string> sources;       ///< in the batch's order
    };
    // Places compare after dots are resolved, and a folder holds only names that continue past a
    // separator, so "AB" and "A.txt" lie outside "A". When a folder arrives after things inside
    // it, those tasks are dropped and the folder takes its place at the end. When something
    // arrives inside, or equal to, a place already held, it is refused. For places given as URLs,
    // the first one added stands.
    const Case cases[] = {
        {"the same file twice", {{"a.txt", false}, {"a.txt", false}}, {"a.txt"}},
        {"a file inside a folder added before", {{"A", true}, {"A/x.txt", false}, {"A/B/y.txt", false}}, {"A"}},
        {"a folder after files inside it", {{"A/x.txt", false}, {"b.txt", false}, {"A/B/y.txt", false}, {"A", true}},
         {"b.txt", "A"}},
        {"names that only begin like the folder", {{"A", true}, {"AB/x.txt", false}, {"A.txt", false}, {"A B", true}},
         {"A", "AB/x.txt", "A.txt", "A B"}},
        {"dots that lead inside", {{"A", true}, {"C/../A/x.txt", false}, {"A/./B", true}}, {"A"}},
        {"dots that lead out", {{"A", true}, {"A/../C.txt", false}}, {"A", "A/../C.txt"}},
        {"one place as a folder and as a file", {{"A", true}, {"A", false}}, {"A"}},
        {"a folder that takes in folders of the batch", {{"A/B", true}, {"z.txt", false}, {"A/C", true}, {"A", true}},
         {"z.txt", "A"}},
        // places with an empty path, given as URLs: each is one place however often it comes
        {"a package twice", {{"package://Kit/", true}, {"package://Kit/", true}}, {"package://Kit/"}},
        {"the root twice", {{"file:///", true}, {"file:///", true}}, {"file:///"}},
        {"a share twice", {{"smb://host/", true}, {"smb://host/", true}}, {"smb://host/"}},
        {"a share after a folder on it", {{"smb://host/A", true}, {"smb://host/", true}, {"smb://host/A/x", false}},
         {"smb://host/"}},
        {"the root after a folder of the batch", {{"A", true}, {"file:///", true}, {"B", true}}, {"file:///"}},
        // a file URL's host names no other place: its native path is the same without it
        {"the root through a host, then inside it and itself without one",
         {{"file://LocalHost/", true}, {"file:///tmp", true}, {"file:///", true}}, {"file://LocalHost/"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        FileTransferOperation batch (FileTransferOperation::kDelete);
        for (const Item& item : c.added)
        {
            const int32 type = item.folder ? IUrl::kFolder : IUrl::kFile;
            // Items without a scheme are made from paths in the work folder; the others are taken
            // as whole URLs.
            if (std::string (item.path).find ("://") == std::string::npos)
                batch.addFile (fileUrl (work (item.path), type));
            else
            {
                Url url;
                url.setUrl (String (item.path), type);
                batch.addFile (url);
            }
        }
        std::vector<std::string> sources;
        for (int32 i = 0; i < batch.countTasks (); i++)
        {
            const Url& source = batch.getTask (i)->getSource ();
            String text;
            // Sources inside the work folder are shown relative to it, all others as their URL
            // text, so one list can hold both kinds.
            const bool inWork = source.getNativePath (text) && utf8 (text).rfind (work (""), 0) == 0;
            if (!inWork)
                source.getUrl (text, false);
            sources.push_back (inWork ? utf8 (text).substr (work ("").size ()) : utf8 (text));
        }
        EXPECT_EQ (sources, c.sources);
    }
}

// The batch answers which of its tasks holds a place, by the rule it refuses sources by: the browser learns from it
// which dropped nodes went with a deleted folder.
TEST_F (FileTransfer, TheBatchTellsWhichTaskHoldsAPlace)
{
    FileTransferOperation batch (FileTransferOperation::kDelete);
    BatchOperation::Task* folder = batch.addFile (fileUrl (work ("A"), IUrl::kFolder));
    BatchOperation::Task* file = batch.addFile (fileUrl (work ("b.txt")));
    Url package;
    package.setUrl (String ("package://Kit/"), IUrl::kFolder);
    BatchOperation::Task* kit = batch.addFile (package);
    ASSERT_TRUE (folder && file && kit);
    struct Case
    {
        const char* url;            ///< relative: inside the work folder
        BatchOperation::Task* holder;
    };
    // A place is held by a task whose source equals it or contains it after dots are resolved, and
    // a path under a file counts as held by that file's task. The root holds tasks but is inside
    // none, so it has no holder.
    const Case cases[] = {
        {"A", folder},
        {"A/B/c.txt", folder},
        {"C/../A/x", folder},
        {"b.txt", file},
        {"b.txt/x", file},
        {"A.txt", nullptr},
        {"AB/x", nullptr},
        {"A/../c.txt", nullptr},
        {"package://Kit/", kit},
        {"package://Kit/Sub/x", kit},
        {"package://Other/x", nullptr},
        {"file:///", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.url);
        Url url;
        if (std::string (c.url).find ("://") == std::string::npos)
            url = fileUrl (work (c.url));
        else
            url.setUrl (String (c.url), IUrl::kDetect);
        EXPECT_EQ (batch.getHolder (url), c.holder);
    }
}

/// A URL that counts how often its path is read.
class PathReadCountingUrl : public Url
{
public:
    // Copies the given URL, so only reads made after construction go through the counting
    // override.
    explicit PathReadCountingUrl (const Url& url) : Url (url) {}
    const String& getPath () const override
    {
        ++reads;
        return Url::getPath ();
    }
    // mutable lets the const getPath count its reads.
    mutable int reads = 0;
};

// A new source is not compared with each task of the batch: adding one costs as much beside 10 tasks as beside
// 400, so a selection of thousands of files is a batch at once (it took seconds, growing faster than the square).
TEST_F (FileTransfer, AddingAFileCostsTheSameWhateverTheBatchHolds)
{
    std::vector<int> reads;
    for (const int count : {10, 400})
    {
        FileTransferOperation batch (FileTransferOperation::kCopy);
        batch.setDestinationFolder (fileUrl (work ("Target"), IUrl::kFolder));
        // The files need not exist for addFile to accept them.
        for (int i = 0; i < count; i++)
            ASSERT_TRUE (batch.addFile (fileUrl (work ("Selected/f" + std::to_string (i)))));
        // The last URL lies in another folder than the batch's files, so nothing refuses it and it
        // is added in every case.
        PathReadCountingUrl last (fileUrl (work ("Other/last.txt")));
        last.reads = 0;
        ASSERT_TRUE (batch.addFile (last));
        // If the new source were compared with each task by reading its path, the 400-task batch
        // would show more reads than the 10-task batch.
        reads.push_back (last.reads);
        EXPECT_EQ (batch.countTasks (), count + 1);
    }
    EXPECT_EQ (reads[0], reads[1]);
}

TEST_F (FileTransfer, DeletingPutsTheItemInTheTrashWithWhereItCameFrom)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    const std::string source = makeSource ();
    const std::string item = source + "/quote \"'.txt";
    FileTransferOperation remove (FileTransferOperation::kDelete);
    remove.addFile (fileUrl (item));
    // The link is added as a folder URL, yet deleting it must remove only the link.
    remove.addFile (fileUrl (source + "/link out", IUrl::kFolder));
    answerYes ();
    ASSERT_TRUE (remove.run (FileOperations::getDeletingFilesText ()));
    // The trash lies under the test root's data folder, with files and info subfolders.
    const std::string trash = root + "/data/Trash";
    EXPECT_EQ (readFile (trash + "/files/quote \"'.txt"), "quotes");
    EXPECT_EQ (python (kTrashInfo, quoted (trash + "/info/quote \"'.txt.trashinfo")), item);
    EXPECT_EQ (readFile (work ("outside/kept.txt")), "outside");      // the link went, its target stays
    EXPECT_FALSE (present (source + "/link out"));
    // One removal is announced for each of the two items.
    EXPECT_EQ (announcements->count ("FileRemoved"), 2);
}

TEST_F (FileTransfer, ARefusingTrashAsksOncePerRun)
{
    // A regular file where the trash folder belongs makes every move to the trash fail, whatever
    // the user's rights.
    writeFile (root + "/data/Trash", "not a folder");     // refuses the superuser as well
    for (const int32 answer : {kAnswerYes, kAnswerNo})
    {
        SCOPED_TRACE (answer);
        GetAlertService ()->clearAlerts ();
        // Cleared again in each loop, because a yes would otherwise be remembered and the second
        // run would not ask.
        FileTransferOperation::permanentDeleteAnswer = 0;
        for (const char* name : {"x1", "x2"})
            writeFile (work (name), "x");
        FileTransferOperation remove (FileTransferOperation::kDelete);
        remove.addFile (fileUrl (work ("x1")));
        remove.addFile (fileUrl (work ("x2")));
        // The first answer confirms the deletion. The second answers the question about deleting
        // permanently, which is asked once for both files.
        answerYes ();
        GetAlertService ()->queueAnswer (answer);
        EXPECT_EQ (remove.run (String ()), answer == kAnswerYes);
        EXPECT_EQ (present (work ("x1")), answer != kAnswerYes);
        EXPECT_EQ (present (work ("x2")), answer != kAnswerYes);
        const int32 alerts = GetAlertService ()->countAlerts ();
        // Yes deletes both files and shows two alerts. No keeps both files and adds a third alert
        // that reports the failure.
        ASSERT_EQ (alerts, answer == kAnswerYes ? 2 : 3);
        EXPECT_EQ (alert (1).text.index (String ("The file \"")), 0);
        if (answer == kAnswerNo)
        {
            EXPECT_EQ (alert (2).text.index (String ("Some files could not be deleted.")), 0);
        }
    }
}

TEST_F (FileTransfer, AWriteProtectedFileIsNotDeletedAndSaysWhy)
{
    if (geteuid () == 0)
        GTEST_SKIP () << "the superuser writes everywhere";
    std::filesystem::create_directories (work ("locked"));
    writeFile (work ("locked/file"), "x");
    // Without write permission on the folder the file inside cannot be unlinked. Read and execute
    // stay, so the file can still be listed and read.
    chmod (work ("locked").c_str (), 0555);
    chmod (work ("locked/file").c_str (), 0444);
    FileTransferOperation remove (FileTransferOperation::kDelete);
    BatchOperation::Task* task = remove.addFile (fileUrl (work ("locked/file")));
    answerYes ();
    EXPECT_FALSE (remove.run (String ()));
    EXPECT_TRUE (present (work ("locked/file")));
    EXPECT_EQ (task->getState (), BatchOperation::Task::kFailed);
    // The reason is followed by the file's path in parentheses.
    EXPECT_EQ (task->getErrorText (), String ("The file or folder is write-protected. (").append (work ("locked/file").c_str ()).append (")"));
    // Gives back write permission so the folder and its file can be removed later.
    chmod (work ("locked").c_str (), 0755);
}

TEST_F (FileTransfer, ANewFolderTakesAUniqueLegalNameInsideItsParent)
{
    // A "New folder" already exists, so the suggested name is "New folder 2".
    std::filesystem::create_directories (work ("Parent/New folder"));
    // The user is made to enter a name that climbs out of the parent. The slash becomes an
    // underscore and the folder stays inside Parent.
    dialogs->queueAnswer (kDialogAccepted, String ("../escape"));
    ASSERT_TRUE (FileOperations::createNewFolder (fileUrl (work ("Parent"), IUrl::kFolder)));
    DialogRecord asked;
    ASSERT_TRUE (dialogs->getDialog (0, asked));
    EXPECT_EQ (asked.text, String ("New folder 2"));
    EXPECT_FALSE (present (work ("escape")));
    EXPECT_EQ (listing (work ("Parent")), ".._escape New folder");      // one legal name, inside
    EXPECT_EQ (announcements->count ("FileCreated"), 1);

    // A parent that is a file: the file system's reason, no announcement, false.
    writeFile (work ("plain"), "x");
    dialogs->queueAnswer (kDialogAccepted, String ("inside"));
    EXPECT_FALSE (FileOperations::createNewFolder (fileUrl (work ("plain"), IUrl::kFolder)));
    ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
    EXPECT_EQ (alert (0).kind, kAlertError);
    // The failed attempt adds no announcement to the one made before.
    EXPECT_EQ (announcements->count ("FileCreated"), 1);

    // No dialog answer is queued for this call, and no folder is created.
    EXPECT_FALSE (FileOperations::createNewFolder (fileUrl (work ("Parent"), IUrl::kFolder)));   // cancelled
}

} // namespace
