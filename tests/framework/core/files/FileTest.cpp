/*
 * Tests File, TempFile, the file system change channel and AtomicFile against real files in a work
 * folder set up for each test. The fixture adds at, which turns a path relative to that folder
 * into a Url of a given type, and posix, which turns a Url back into a path that compares with
 * work(). Tests create and inspect files with the helpers writeFile, readFile, present and
 * listing, then check both File's return values and what actually lies on disk. The AtomicFile
 * tests cover a writer that fails or throws, bytes that are already in the file, and temporary
 * files from earlier saves.
 */
#include "support/FileTestFolder.h"

#include "core/files/AtomicFile.h"
#include "core/files/File.h"
#include "core/kernel/Kernel.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "core/streams/MemoryStream.h"
#include "tyx/base/Variant.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/system/SystemModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class FileTest : public FileTestFolder
{
protected:
    // Resolves the path through work, so every Url points inside the test's folder; type decides
    // whether File treats the Url as a file or a folder.
    Url at (const std::string& relative, int32 type = IUrl::kFile)
    {
        Url url;
        url.fromPOSIXPath (work (relative).c_str (), type);
        return url;
    }

    // Gives an empty string when toPOSIXPath reports failure, so a failed conversion shows up as a
    // mismatch.
    static std::string posix (const IUrl& url)
    {
        char buffer[4096];
        return url.toPOSIXPath (buffer, sizeof (buffer)) ? buffer : "";
    }
};

TEST_F (FileTest, CreatesFilesAndFoldersAndRemovesEachTheirWay)
{
    File file (at ("a.txt"));
    // The folder Url is two levels deep, so create must make "dir" as well as "sub".
    File folder (at ("dir/sub", IUrl::kFolder));
    EXPECT_FALSE (file.exists ());
    EXPECT_TRUE (file.create ());
    EXPECT_TRUE (folder.create ());
    EXPECT_TRUE (std::filesystem::is_directory (work ("dir/sub")));
    // Content in the folder shows that the folder removal takes what lies inside.
    writeFile (work ("dir/sub/inner"), "x");

    FileInfo info;
    // The bytes are written after create, so getInfo must report the current size of 5 bytes.
    writeFile (work ("a.txt"), "12345");
    ASSERT_TRUE (file.getInfo (info));
    EXPECT_EQ (info.fileSize, 5);

    // A folder URL goes through the folder removal, which takes the contents too; the file removal would refuse.
    EXPECT_TRUE (folder.remove ());
    EXPECT_FALSE (present (work ("dir/sub")));
    EXPECT_TRUE (file.remove ());
    EXPECT_FALSE (file.exists ());
    EXPECT_FALSE (File ().remove ());       // the empty URL names nothing, not "/"
}

TEST_F (FileTest, PassesVolumeAndItemQuestionsToTheFileSystem)
{
    writeFile (work ("plain"), "x");
    writeFile (work (".dot"), "x");
    File file (at ("plain"));
    VolumeInfo info, direct;
    ASSERT_TRUE (file.getVolumeInfo (info));
    // The same question asked of the file system directly must give the same identity and size,
    // showing File only passes it on.
    ASSERT_TRUE (File::getFileSystem ().getVolumeInfo (direct, file.getUrl ()));
    EXPECT_EQ (info.identity, direct.identity);
    EXPECT_EQ (info.totalBytes, direct.totalBytes);
    // A missing file has no volume to report on.
    EXPECT_FALSE (File (at ("missing")).getVolumeInfo (info));

    EXPECT_TRUE (file.isLocal ());
    EXPECT_FALSE (file.isHidden ());
    // A name starting with a dot counts as hidden.
    EXPECT_TRUE (File (at (".dot")).isHidden ());
    ASSERT_TRUE (file.setWriteProtected (1));
    if (geteuid () != 0)        // the superuser may write anyway
    {
        EXPECT_TRUE (file.isWriteProtected ());
    }
    // Switching protection off again must read back as unprotected for every user, the superuser
    // included.
    ASSERT_TRUE (file.setWriteProtected (0));
    EXPECT_FALSE (file.isWriteProtected ());
}

TEST_F (FileTest, RenameFollowsTheNewNameOnlyWhenTheFileSystemAgrees)
{
    writeFile (work ("old.txt"), "o");
    writeFile (work ("taken.txt"), "t");
    File file (at ("old.txt"));
    // rename takes a bare name in the same folder; on success the File's Url follows the new name
    // and stays a file Url.
    EXPECT_TRUE (file.rename ("new.txt"));
    EXPECT_EQ (posix (file.getUrl ()), work ("new.txt"));
    EXPECT_EQ (file.getUrl ().getType (), IUrl::kFile);
    // Renaming onto an existing file fails, the Url stays at new.txt and the other file keeps its
    // content.
    EXPECT_FALSE (file.rename ("taken.txt"));
    EXPECT_EQ (posix (file.getUrl ()), work ("new.txt"));
    EXPECT_EQ (readFile (work ("taken.txt")), "t");
}

TEST_F (FileTest, MoveTakesTheDestinationCopyKeepsTheSource)
{
    writeFile (work ("f"), "content");
    File file (at ("f"));
    // copyTo leaves the File pointing at its source.
    EXPECT_TRUE (file.copyTo (at ("copy")));
    EXPECT_EQ (posix (file.getUrl ()), work ("f"));
    EXPECT_EQ (readFile (work ("copy")), "content");
    EXPECT_FALSE (file.moveTo (at ("copy")));               // nothing is replaced unless asked
    EXPECT_EQ (posix (file.getUrl ()), work ("f"));
    // A move to a free name succeeds; the File then refers to the destination and the source path
    // is gone.
    EXPECT_TRUE (file.moveTo (at ("moved")));
    EXPECT_EQ (posix (file.getUrl ()), work ("moved"));
    EXPECT_FALSE (present (work ("f")));
}

TEST_F (FileTest, ScriptsSeeThePathAndExists)
{
    Url url = at ("f.txt");
    // A query parameter is added so the property check shows the whole Url is handed out, not just
    // its path.
    url.getParameters ().set ("id", "5");
    File file (url);

    Variant path;
    ASSERT_TRUE (file.getProperty (path, "path"));
    UnknownPtr<IUrl> got (path.getObject ());
    ASSERT_TRUE (got);
    EXPECT_TRUE (got->isEqualUrl (url, true));              // the parameters come along
    // The property holds a separate Url object rather than the File's own.
    EXPECT_NE (static_cast<const IUrl*> (got.get ()), static_cast<const IUrl*> (&file.getUrl ()));

    // The scripted exists method answers 0 or 1 as an integer; asking again after the file appears
    // shows it checks the disk each time.
    Message exists ("exists");
    Variant result;
    ASSERT_TRUE (file.invokeMethod (result, exists));
    EXPECT_EQ (result.getInt (), 0);
    writeFile (work ("f.txt"), "");
    ASSERT_TRUE (file.invokeMethod (result, exists));
    EXPECT_EQ (result.getInt (), 1);

    Url other = at ("g.txt");
    EXPECT_TRUE (file.setProperty ("path", Variant (static_cast<IUrl*> (&other))));
    EXPECT_TRUE (file.getUrl ().isEqualUrl (other, true));
    // A value that is not a Url is accepted but leaves the File with an empty Url.
    EXPECT_TRUE (file.setProperty ("path", Variant (int32 (3))));
    EXPECT_TRUE (file.getUrl ().isEmpty ());

    AutoPtr<Object> copy (file.clone ());
    ASSERT_TRUE (copy);
    EXPECT_TRUE (copy->canCast (File::metaClass));
    // The clone is a File, yet the registry has no type registered under the name "File".
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("File"), nullptr);
}

TEST_F (FileTest, TempFilesLiveAsLongAsTheirObject)
{
    std::string filePath;
    std::string folderPath;
    {
        // With no arguments a TempFile is a file and with kFolder a folder; both exist while the
        // objects live, and the file lies under root + "/tmp/".
        TempFile file;
        TempFile folder (TempFile::kFolder);
        filePath = posix (file.getUrl ());
        folderPath = posix (folder.getUrl ());
        EXPECT_EQ (filePath.rfind (root + "/tmp/", 0), 0u) << filePath;
        EXPECT_TRUE (std::filesystem::is_regular_file (filePath));
        EXPECT_TRUE (std::filesystem::is_directory (folderPath));
        // Content in the folder shows its removal at the end of the scope works on a folder that
        // is not empty.
        writeFile (folderPath + "/inside", "x");
        // A TempFile reports File's meta class as its own.
        EXPECT_TRUE (file.myClass () == File::metaClass);
    }
    EXPECT_FALSE (present (filePath));
    EXPECT_FALSE (present (folderPath));

    Tyx::MemoryStream source;
    source.write ("copied bytes", 12);
    // The stream is rewound to its start before TempFile reads from it, and the file must then
    // hold all 12 bytes.
    source.seek (0, IStream::kSeekSet);
    {
        TempFile file (source);
        filePath = posix (file.getUrl ());
        EXPECT_EQ (readFile (filePath), "copied bytes");
    }
    EXPECT_FALSE (present (filePath));

    // No temporary folder to make it in: the object still comes and goes quietly.
    setVariable ("TMPDIR", root + "/missing");
    // TMPDIR names a folder that does not exist, so nothing is created; the object reports no file
    // and still goes away without trouble.
    TempFile orphan;
    EXPECT_FALSE (orphan.exists ());
}

TEST_F (FileTest, LoadsWholeFilesIntoMemory)
{
    // 5003 bytes in all; checking the last three shows the whole file arrives.
    writeFile (work ("data"), std::string (5000, 'x') + "end");
    writeFile (work ("empty"), "");
    AutoPtr<IMemoryStream> memory (File::loadToMemory (at ("data")));
    ASSERT_TRUE (memory);
    EXPECT_EQ (memory->getSize (), 5003u);
    // The stream comes back positioned at its start, ready to read.
    EXPECT_EQ (memory->tell (), 0);
    EXPECT_EQ (std::memcmp (static_cast<char*> (memory->getBuffer ()) + 5000, "end", 3), 0);

    // An empty file still gives a stream, of size 0, whereas a missing file gives null.
    AutoPtr<IMemoryStream> empty (File::loadToMemory (at ("empty")));
    ASSERT_TRUE (empty);
    EXPECT_EQ (empty->getSize (), 0u);
    EXPECT_EQ (empty->tell (), 0);

    EXPECT_EQ (File::loadToMemory (at ("missing")), nullptr);
    // A folder Url, here the work folder itself, is not loaded.
    EXPECT_EQ (File::loadToMemory (at ("", IUrl::kFolder)), nullptr);
}

/// Keeps the id and URL of every message that reaches it.
class ChannelRecorder : public Object
{
public:
    // An empty path is recorded when argument 0 is not a Url, so paths stays in step with ids.
    void notify (ISubject*, IMessage& message) override
    {
        ids.push_back (message.getID ().str ());
        UnknownPtr<IUrl> url (message.getArg (0).getObject ());
        paths.push_back (url ? url->getPath () : String ());
    }

    std::vector<std::string> ids;
    std::vector<String> paths;
};

TEST_F (FileTest, AnnouncesFileSystemChangesOnTheChannel)
{
    // Each signalFileSystem call reaches the channel's observers as a message carrying the id,
    // with the Url as argument 0.
    AutoPtr<ISubject> channel (lookupChannel ("Tyx.FileSystem"));
    ASSERT_TRUE (channel);
    AutoPtr<ChannelRecorder> recorder (new ChannelRecorder);
    channel->addObserver (recorder);
    Url url = at ("made.txt");
    File::signalFileSystem ("FileCreated", url);
    File::signalFileSystem ("ReleaseFile", url);
    // The observer is removed before the checks, so only the two signals sent here are counted.
    channel->removeObserver (recorder);

    ASSERT_EQ (recorder->ids.size (), 2u);
    EXPECT_EQ (recorder->ids[0], "FileCreated");
    EXPECT_EQ (recorder->ids[1], "ReleaseFile");
    EXPECT_TRUE (recorder->paths[0] == url.getPath ());
}

TEST_F (FileTest, AtomicReplacementKeepsTheOldFileWhenTheWriterFails)
{
    writeFile (work ("settings"), "old");
    Url url = at ("settings");
    // The writer writes some bytes, then reports failure: the old content stays and, as the
    // listing shows, no temporary file is left beside it.
    EXPECT_FALSE (AtomicFile::replace (url, [] (IStream& stream) {
        stream.write ("partial", 7);
        return false;
    }));
    EXPECT_EQ (readFile (work ("settings")), "old");
    EXPECT_EQ (listing (work ("")), "settings");

    // A writer that throws also counts as failure; the exception does not leave replace.
    EXPECT_FALSE (AtomicFile::replace (url, [] (IStream&) -> bool { throw 1; }));
    EXPECT_EQ (readFile (work ("settings")), "old");

    const std::string content = "new content";
    EXPECT_TRUE (AtomicFile::replace (url, content.data (), int64 (content.size ())));
    EXPECT_EQ (readFile (work ("settings")), content);
    // Replacing a file that does not exist creates it, even with zero bytes.
    EXPECT_TRUE (AtomicFile::replace (at ("fresh"), "", 0));
    EXPECT_EQ (listing (work ("")), "fresh settings");
    // A missing folder and a null buffer with a nonzero size both fail.
    EXPECT_FALSE (AtomicFile::replace (at ("no/such/folder/x"), "x", 1));
    EXPECT_FALSE (AtomicFile::replace (url, nullptr, 4));
}

} // namespace

TEST_F (FileTest, LeftoversOfAKilledSaveGoBeforeASaveThatWritesNothing)
{
    writeFile (work ("settings"), "<settings/>\n");
    const std::string left = work (".settings.0123456789abcdef.tmp");
    const std::string atWork = work (".settings.00000000000000aa.tmp");      // a writer still at work
    writeFile (left, "cut short");
    writeFile (atWork, "being written");
    // Only left is set an hour into the past; atWork keeps the current time, so it must be taken
    // for a save still writing.
    const timespec anHourAgo[2] = {{time (nullptr) - 3600, 0}, {time (nullptr) - 3600, 0}};
    ASSERT_EQ (utimensat (AT_FDCWD, left.c_str (), anHourAgo, 0), 0);

    // The same bytes saved again open no replacement, so they alone would clear nothing.
    EXPECT_TRUE (AtomicFile::replace (at ("settings"), "<settings/>\n", 12));
    EXPECT_TRUE (present (left));
    // The explicit call clears the old temporary file and keeps the recent one.
    AtomicFile::removeLeftovers (at ("settings"));
    EXPECT_FALSE (present (left));
    EXPECT_TRUE (present (atWork));
    EXPECT_EQ (readFile (work ("settings")), "<settings/>\n");
    AtomicFile::removeLeftovers (at ("no/such/folder/settings"));      // passed over
}

// A reader that clears leftovers while a save of the same file is under way (in another program that started
// after the save did, to which the save's file looks old) leaves the save's file alone: the save holds it.
TEST_F (FileTest, ASaveUnderWayKeepsItsFileWhenAReaderClearsLeftovers)
{
    writeFile (work ("settings"), "old");
    std::string temporary;
    // Inside the writer, this save's own temporary file is found, set an hour into the past and
    // removeLeftovers run; the writer succeeds only if that file survived.
    const bool saved = AtomicFile::replace (at ("settings"), [&] (IStream& stream) {
        // Every entry but settings is taken for the save's temporary file, since nothing else lies
        // in the folder.
        for (const auto& entry : std::filesystem::directory_iterator (work ("")))
            if (entry.path ().filename () != "settings")
                temporary = entry.path ().string ();
        const timespec anHourAgo[2] = {{time (nullptr) - 3600, 0}, {time (nullptr) - 3600, 0}};
        if (temporary.empty () || utimensat (AT_FDCWD, temporary.c_str (), anHourAgo, 0) != 0)
            return false;
        AtomicFile::removeLeftovers (at ("settings"));
        return present (temporary) && stream.write ("new", 3) == 3;
    });
    EXPECT_FALSE (temporary.empty ());
    EXPECT_TRUE (saved);
    EXPECT_EQ (readFile (work ("settings")), "new");
    // Only settings remains, so the temporary file was renamed into place.
    EXPECT_EQ (listing (work ("")), "settings");
}

TEST_F (FileTest, ReplacingAFileByTheBytesItHoldsWritesNothing)
{
    struct Row
    {
        const char* name;
        const char* before;
        const char* saved;
        bool rewritten;
    };
    // Each row saves bytes over a file holding before; rewritten says whether a new file replaced
    // it, seen through a changed inode.
    const Row rows[] = {
        {"same bytes", "<settings/>\n", "<settings/>\n", false},
        {"same size, other bytes", "<settings/>\n", "<Settings/>\n", true},
        {"longer", "<settings/>", "<settings/>\n", true},
        {"shorter", "<settings/>\n\n", "<settings/>\n", true},
        {"both empty", "", "", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.name);
        writeFile (work ("settings"), row.before);
        struct stat before {};
        ASSERT_EQ (stat (work ("settings").c_str (), &before), 0);
        EXPECT_TRUE (AtomicFile::replace (at ("settings"), row.saved, int64 (std::strlen (row.saved))));
        EXPECT_EQ (readFile (work ("settings")), row.saved);
        struct stat after {};
        ASSERT_EQ (stat (work ("settings").c_str (), &after), 0);
        // A replacement is a new file renamed into place: another inode.
        EXPECT_EQ (after.st_ino != before.st_ino, row.rewritten);
        // Removing the file between rows makes the next row start from a newly written file.
        std::filesystem::remove (work ("settings"));
    }
}
