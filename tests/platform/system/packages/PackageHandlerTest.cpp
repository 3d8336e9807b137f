/*
 * Tests the package handler's zip packages from end to end: creating, writing, reopening, reading
 * and mounting them, and refusing damaged input or item paths that leave the package. A package is
 * made with createPackage, set up with setOption, started with beginWrite and filled through its
 * own file system. Each item stream becomes an item only when it commits, and deferred writers run
 * at close; close or flush then writes the zip file. Reopened packages are read-only and are
 * checked against their own reader and, where installed, unzip, zip and python3. Mounted packages
 * answer package: URLs whose host name is the mount name.
 */
#include "support/FileTestFolder.h"
#include "platform/system/files/ReadContent.h"
#include "platform/system/files/TestUrl.h"
#include "support/InflatingZip.h"

#include "tyx/core/archives/IPackageItemWriter.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Writes a fixed text as an item when the package asks, or fails; counts its calls.
class TextItemWriter : public Unknown, public IPackageItemWriter
{
public:
    TextItemWriter (std::string text, bool fails = false) : text (std::move (text)), fails (fails) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IPackageItemWriter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult writeItem (IStream* stream, IUnknown*) override
    {
        calls++;
        // Half an item, then a failure: the package must not keep any of it.
        int32 size = static_cast<int32> (fails ? text.size () / 2 : text.size ());
        // A short write already counts as failure; otherwise the result depends on fails, so a
        // failing writer leaves partial bytes for the package to discard.
        if (stream->write (text.data (), size) != size)
            return kResultFailed;
        return fails ? kResultFailed : kResultOk;
    }

    std::string text;
    bool fails;
    int calls = 0;
};

class Packages : public FileTestFolder
{
protected:
    // Dereferenced when the fixture is built, so the handler must exist before any test of this
    // fixture starts.
    IPackageHandler& handler = *GetPackageHandler ();

    // A package-protocol URL with no host name set, naming an item inside whichever package file
    // system it is given to.
    static TestUrl item (const char* path, int32 type = IUrl::kFile) { return TestUrl ("package", String (path), type); }

    static bool writeItem (IPackageFile& package, const char* path, const std::string& content)
    {
        AutoPtr<IStream> stream (package.getFileSystem ()->openStream (item (path), IFileSystem::kOpenCreate));
        if (!stream || stream->write (content.data (), static_cast<int32> (content.size ())) != int32 (content.size ()))
            return false;
        // The item appears only when the stream commits, so this returns true only if the whole
        // content was written and the commit succeeded; a stream that is not atomic also counts as
        // failure.
        UnknownPtr<IAtomicFileStream> atomic (stream.get ());
        return atomic && atomic->commit ();
    }

    static std::string readItem (IPackageFile& package, const char* path) { return readContent (*package.getFileSystem (), item (path)); }

    /// Entry URLs of a folder as "path[/]" texts joined by spaces.
    static std::string list (IFileSystem& files, const IUrl& folder)
    {
        AutoPtr<IFileIterator> iterator (files.newIterator (folder, 0));
        if (!iterator)
            return "<none>";
        std::string text;
        while (const IUrl* entry = iterator->next ())
        {
            MutableCString path (entry->getPath ());
            text += (text.empty () ? "" : " ") + std::string (path.str ()) +
                    (entry->getType () == IUrl::kFolder ? "/" : "");
        }
        return text;
    }

    /// The output of a shell command, or nullopt when it failed to run or exited with an error.
    static std::optional<std::string> run (const std::string& command)
    {
        // Reads all of the command's standard output; pclose gives the exit status, and only
        // status 0 counts as success.
        FILE* pipe = popen (command.c_str (), "r");
        if (!pipe)
            return std::nullopt;
        std::string output;
        char buffer[256];
        size_t got;
        while ((got = fread (buffer, 1, sizeof (buffer), pipe)) > 0)
            output.append (buffer, got);
        return pclose (pipe) == 0 ? std::optional<std::string> (output) : std::nullopt;
    }

    static bool haveUnzip () { return std::system ("command -v unzip >/dev/null 2>&1") == 0; }

    /// Writes a package with the three kinds of items (stream, folder, deferred writer) at path.
    bool writePackage (const std::string& path, bool compressed)
    {
        // The option is set before beginWrite starts a new archive; 1 deflates file items and 0
        // stores them, as the unzip checks below expect.
        AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (path), kZipPackageClass));
        if (!package || !package->setOption ("compressed", Variant (compressed ? 1 : 0)) || !package->beginWrite (IPackageFile::kWriteNew))
            return false;
        // Queried from the package's file system; a null result is checked before addDeferredItem
        // and only makes ok false.
        UnknownPtr<IDeferredItemWriter> deferred (package->getFileSystem ());
        bool ok = writeItem (*package, "metainfo.xml", metaInfo) && writeItem (*package, "data/state.bin", std::string (3000, 'x')) &&
                  package->getFileSystem ()->makeFolder (item ("empty")) && deferred &&
                  deferred->addDeferredItem (item ("data/later.txt"), new TextItemWriter ("written at close"), 0);
        // close is evaluated first, so the package is closed even when a step above failed;
        // success needs both.
        return package->close () && ok;
    }

    // Compared byte for byte after reading back through the package, unzip and the mounts.
    const std::string metaInfo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MetaInformation/>\n";
};

TEST_F (Packages, WritesItemsThatReadBackThroughThePackageAndAnOutsideReader)
{
    // The stored pass runs first, so the folder then holds only stored.zip, and after the deflated
    // pass both names, in sorted order.
    for (bool compressed : {false, true})
    {
        std::string path = work (compressed ? "deflated.zip" : "stored.zip");
        ASSERT_TRUE (writePackage (path, compressed)) << path;
        EXPECT_EQ (listing (work ("")), compressed ? "deflated.zip stored.zip" : "stored.zip") << "no temporary file stays behind";

        AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (path)));
        ASSERT_TRUE (package) << path;
        EXPECT_EQ (package->getFlags (), IPackageFile::kReadable);
        EXPECT_EQ (readItem (*package, "metainfo.xml"), metaInfo);
        EXPECT_EQ (readItem (*package, "data/state.bin"), std::string (3000, 'x'));
        // This item exists only because close ran its deferred writer.
        EXPECT_EQ (readItem (*package, "data/later.txt"), "written at close");
        EXPECT_EQ (list (*package->getFileSystem (), item ("", IUrl::kFolder)), "data/ empty/ metainfo.xml");
        EXPECT_EQ (list (*package->getFileSystem (), item ("data", IUrl::kFolder)), "data/later.txt data/state.bin");
        FileInfo info;
        ASSERT_TRUE (package->getFileSystem ()->getFileInfo (info, item ("data/state.bin")));
        EXPECT_EQ (info.fileSize, 3000);
        EXPECT_FALSE (writeItem (*package, "new.txt", "x")) << "an opened package is read-only";
        EXPECT_TRUE (package->close ());
        EXPECT_EQ (readItem (*package, "metainfo.xml"), "<none>") << "a closed package names nothing";

        // GTEST_SKIP leaves the whole test, so without unzip the deflated pass never runs.
        if (!haveUnzip ())
            GTEST_SKIP () << "unzip is not installed";
        EXPECT_EQ (run ("unzip -p '" + path + "' metainfo.xml").value_or ("<failed>"), metaInfo) << path;
        EXPECT_EQ (run ("unzip -p '" + path + "' data/later.txt").value_or ("<failed>"), "written at close") << path;
        // Files are deflated or stored as asked; the folder entry is always stored.
        std::string methods = run ("unzip -v '" + path + "' data/state.bin metainfo.xml").value_or ("");
        size_t stored = 0;
        // Counts every "Stored" in unzip's verbose listing of the two files: 2 when both are
        // stored, 0 when both are deflated.
        for (size_t at = methods.find ("Stored"); at != std::string::npos; at = methods.find ("Stored", at + 1))
            stored++;
        EXPECT_EQ (stored, compressed ? 0u : 2u) << methods;
        EXPECT_EQ (methods.find ("Defl") != std::string::npos, compressed) << methods;
    }
}

TEST_F (Packages, RefusesItemPathsThatLeaveThePackage)
{
    // An empty class id is accepted here, as the assertion requires.
    AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (work ("p.zip")), UIDBytes ()));
    ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
    IFileSystem& files = *package->getFileSystem ();
    UnknownPtr<IDeferredItemWriter> deferred (&files);
    ASSERT_TRUE (deferred);
    // Parent steps, absolute paths, empty segments and dot segments are all refused, even
    // "a/../b.txt", which would stay inside the package.
    for (const char* path : {"..", "../outside.txt", "a/../../outside.txt", "a/../b.txt", "/etc/passwd", "a//b", "./a", "a/."})
    {
        EXPECT_FALSE (writeItem (*package, path, "x")) << path;
        EXPECT_EQ (files.getLastError (), IFileSystem::kInvalidUrl) << path;
        EXPECT_FALSE (files.makeFolder (item (path, IUrl::kFolder))) << path;
        auto* writer = new TextItemWriter ("x");
        // The test keeps its own reference, so the writer stays alive whatever addDeferredItem
        // does with the one it refuses; 0 means nothing was added.
        writer->retain ();
        EXPECT_EQ (deferred->addDeferredItem (item (path), writer, 0), 0) << path;
        writer->release ();
    }
    EXPECT_TRUE (package->close ());
    EXPECT_EQ (listing (work ("")), "p.zip") << "nothing was written outside the package";
    AutoPtr<IPackageFile> reopened (handler.openPackage (TestUrl::file (work ("p.zip"))));
    ASSERT_TRUE (reopened);
    EXPECT_EQ (list (*reopened->getFileSystem (), item ("", IUrl::kFolder)), "") << "an empty package is a valid archive";

    // A file made elsewhere with such entries: they are never listed nor read.
    if (std::system ("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP () << "python3 is not installed";
    std::string hostile = work ("hostile.zip");
    // Built with python3's zipfile, so the archive holds entry names that the handler itself
    // refuses to write.
    ASSERT_EQ (std::system (("python3 -c \"import zipfile; z = zipfile.ZipFile('" + hostile +
                             "', 'w'); z.writestr('../evil.txt', 'evil'); z.writestr('/abs.txt', 'abs'); "
                             "z.writestr('ok.txt', 'ok'); z.close()\"").c_str ()), 0);
    AutoPtr<IPackageFile> opened (handler.openPackage (TestUrl::file (hostile)));
    ASSERT_TRUE (opened);
    // Only ok.txt is listed: the two escaping entries are left out, and the archive still opens.
    EXPECT_EQ (list (*opened->getFileSystem (), item ("", IUrl::kFolder)), "ok.txt");
    EXPECT_EQ (readItem (*opened, "../evil.txt"), "<none>");
    EXPECT_EQ (readItem (*opened, "ok.txt"), "ok");
}

TEST_F (Packages, KeepsFilesAndFoldersApart)
{
    AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (work ("kinds.zip")), kZipPackageClass));
    ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
    IFileSystem& files = *package->getFileSystem ();
    UnknownPtr<IDeferredItemWriter> deferred (&files);
    ASSERT_TRUE (deferred);
    ASSERT_TRUE (writeItem (*package, "a", "file a"));
    ASSERT_TRUE (writeItem (*package, "d/b", "file b"));

    // A stream opened for an item whose parent is made a file before the stream commits.
    AutoPtr<IStream> late (files.openStream (item ("late/x"), IFileSystem::kOpenCreate));
    ASSERT_TRUE (late);
    // Committing "late" as a file turns the pending stream's parent into a file, so that stream's
    // commit below fails with kWrongKind and late/x never appears.
    ASSERT_TRUE (writeItem (*package, "late", "file late"));
    UnknownPtr<IAtomicFileStream> lateCommit (late.get ());
    ASSERT_TRUE (lateCommit);
    EXPECT_FALSE (lateCommit->commit ());
    // kWrongKind is also what the cases below expect, both for a path below a file and for a file
    // stream opened on a folder.
    EXPECT_EQ (files.getLastError (), IFileSystem::kWrongKind);

    struct Case
    {
        const char* name;
        const char* path;
        bool insideFile;
    };
    // Each path lies below a file, or is the existing folder d. None may be opened as a file or
    // get a deferred writer, and makeFolder succeeds only for d, which already is a folder.
    const Case cases[] = {
        {"inside a file", "a/b", true},
        {"deep inside a file", "a/b/c", true},
        {"inside a file inside a folder", "d/b/c", true},
        {"a folder", "d", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (AutoPtr<IStream> (files.openStream (item (c.path), IFileSystem::kOpenCreate)));
        EXPECT_EQ (files.getLastError (), IFileSystem::kWrongKind);
        auto* writer = new TextItemWriter ("x");
        writer->retain ();
        EXPECT_EQ (deferred->addDeferredItem (item (c.path), writer, 0), 0);
        EXPECT_EQ (writer->calls, 0);
        writer->release ();
        EXPECT_EQ (files.makeFolder (item (c.path, IUrl::kFolder)), !c.insideFile);
    }
    // The refused calls added nothing: a stays a file, d a folder, and late a file with no late/x.
    EXPECT_EQ (list (files, item ("", IUrl::kFolder)), "a d/ late");
    EXPECT_TRUE (package->close ());

    AutoPtr<IPackageFile> reopened (handler.openPackage (TestUrl::file (work ("kinds.zip"))));
    ASSERT_TRUE (reopened);
    EXPECT_EQ (list (*reopened->getFileSystem (), item ("", IUrl::kFolder)), "a d/ late");
    EXPECT_EQ (readItem (*reopened, "a"), "file a");
    EXPECT_EQ (readItem (*reopened, "late"), "file late");
}

TEST_F (Packages, NeverRemovesThePackagesRoot)
{
    AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (work ("root.zip")), kZipPackageClass));
    ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
    IFileSystem& files = *package->getFileSystem ();
    ASSERT_TRUE (writeItem (*package, "a", "file a") && writeItem (*package, "d/b", "file b"));
    // The empty path is the root whether the URL says folder or file; both removal calls must
    // refuse it with kAccessDenied and leave the items in place.
    for (int32 type : {IUrl::kFolder, IUrl::kFile})
    {
        SCOPED_TRACE (type);
        EXPECT_FALSE (files.removeFolder (item ("", type), 0));
        EXPECT_EQ (files.getLastError (), IFileSystem::kAccessDenied);
        EXPECT_FALSE (files.removeFile (item ("", type), 0));
        EXPECT_EQ (files.getLastError (), IFileSystem::kAccessDenied);
    }
    EXPECT_EQ (list (files, item ("", IUrl::kFolder)), "a d/");
    EXPECT_TRUE (package->close ());
}

TEST_F (Packages, ItemStreamsSeekWithinTheirBytesAndChangeItemsOnlyAtCommit)
{
    AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (work ("streams.zip")), kZipPackageClass));
    ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
    IFileSystem& files = *package->getFileSystem ();
    ASSERT_TRUE (writeItem (*package, "item.txt", "0123456789"));

    // Changed in place: the stream starts from the item's bytes; the item changes only when it commits.
    AutoPtr<IStream> change (files.openStream (item ("item.txt"), IFileSystem::kReadMode | IFileSystem::kWriteMode));
    ASSERT_TRUE (change);
    // Trace: the stream starts with the item's 10 bytes. Seeking to the end gives 10, writing "ab"
    // moves to 12, seeking back 4 gives 8, and reading 4 gives "89ab".
    EXPECT_EQ (change->seek (0, IStream::kSeekEnd), 10);
    EXPECT_EQ (change->write ("ab", 2), 2);
    EXPECT_EQ (change->seek (-4, IStream::kSeekCur), 8);
    char middle[4] = {};
    EXPECT_EQ (change->read (middle, 4), 4);
    EXPECT_EQ (std::string (middle, 4), "89ab");
    EXPECT_EQ (change->seek (1, IStream::kSeekEnd), -1) << "no seek beyond the bytes";
    EXPECT_EQ (change->seek (-1, IStream::kSeekSet), -1);
    // The two refused seeks left the position at 12, where the read ended.
    EXPECT_EQ (change->tell (), 12);
    EXPECT_EQ (readItem (*package, "item.txt"), "0123456789");
    UnknownPtr<IAtomicFileStream> atomic (change.get ());
    ASSERT_TRUE (atomic && atomic->commit ());
    EXPECT_EQ (readItem (*package, "item.txt"), "0123456789ab");
    EXPECT_EQ (change->write ("c", 1), -1) << "a committed stream takes no writes";

    // Read: the package's bytes stay as they are, whatever the reader asks.
    AutoPtr<IStream> reading (files.openStream (item ("item.txt"), IFileSystem::kOpenRead));
    ASSERT_TRUE (reading);
    EXPECT_EQ (reading->write ("x", 1), -1);
    EXPECT_FALSE (UnknownPtr<IMemoryStream> (reading.get ())) << "the bytes it shares with the package are not handed out";
    // The item now has 12 bytes. 13 lies past the end and is refused; 2 before the end is 10, and
    // a read of 8 gets only the remaining 2.
    EXPECT_EQ (reading->seek (13, IStream::kSeekSet), -1);
    EXPECT_EQ (reading->seek (-2, IStream::kSeekEnd), 10);
    char tail[8] = {};
    EXPECT_EQ (reading->read (tail, 8), 2);
    EXPECT_EQ (std::string (tail, 2), "ab");
    EXPECT_EQ (readItem (*package, "item.txt"), "0123456789ab");
    EXPECT_TRUE (package->close ());
}

TEST_F (Packages, WritesDeferredItemsAtCloseAndNothingWhenOneFails)
{
    std::string path = work ("deferred.zip");
    // A file already at the path, which a failed close must leave untouched.
    writeFile (path, "the old file");
    // The failing writer runs first, so the old file is still in place when the passing run
    // replaces it.
    for (bool fails : {true, false})
    {
        AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (path), kZipPackageClass));
        ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
        UnknownPtr<IDeferredItemWriter> deferred (package->getFileSystem ());
        AutoPtr<TextItemWriter> writer (new TextItemWriter ("deferred text", fails));
        // The AutoPtr holds the creating reference and this retain adds one for the package to
        // take, so writer->calls can still be read after close.
        writer->retain ();
        // Answers 1 for the added item, where refused paths answer 0.
        ASSERT_EQ (deferred->addDeferredItem (item ("a/item.txt"), writer, 0), 1);
        ASSERT_TRUE (writeItem (*package, "plain.txt", "plain"));
        EXPECT_EQ (writer->calls, 0) << "nothing is written before close";
        EXPECT_EQ (readFile (path), "the old file");
        // The failing writer makes the whole close fail, so plain.txt is not kept either and the
        // old file keeps its content.
        EXPECT_EQ (package->close (), !fails);
        EXPECT_EQ (writer->calls, 1);
        EXPECT_EQ (listing (work ("")), "deferred.zip") << "no temporary file stays behind";
        if (fails)
        {
            EXPECT_EQ (readFile (path), "the old file") << "a failed writer leaves the old file as it was";
            continue;
        }
        AutoPtr<IPackageFile> reopened (handler.openPackage (TestUrl::file (path)));
        ASSERT_TRUE (reopened);
        EXPECT_EQ (readItem (*reopened, "a/item.txt"), "deferred text");
        EXPECT_EQ (readItem (*reopened, "plain.txt"), "plain");
    }
}

TEST_F (Packages, FlushWritesNowAndCloseWritesOnlyWhatChangedSince)
{
    std::string path = work ("flushed.zip");
    AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (path), kZipPackageClass));
    ASSERT_TRUE (package);
    EXPECT_FALSE (package->flush ()) << "not begun";
    EXPECT_FALSE (package->beginWrite (7)) << "an unknown mode";
    ASSERT_TRUE (package->beginWrite (IPackageFile::kWriteNew));
    ASSERT_TRUE (writeItem (*package, "one.txt", "1"));
    // flush writes the archive at once, holding one.txt; close then writes it again to add
    // two.txt, and the reopened file must hold both.
    ASSERT_TRUE (package->flush ());
    ASSERT_TRUE (present (path));
    ASSERT_TRUE (writeItem (*package, "two.txt", "2"));
    ASSERT_TRUE (package->close ());
    AutoPtr<IPackageFile> reopened (handler.openPackage (TestUrl::file (path)));
    ASSERT_TRUE (reopened);
    EXPECT_EQ (readItem (*reopened, "one.txt") + readItem (*reopened, "two.txt"), "12");
}

TEST_F (Packages, DamagedFilesFailCleanly)
{
    // Stored rather than deflated, so the 3000 x bytes of data/state.bin appear verbatim in the
    // file and can be found and changed.
    ASSERT_TRUE (writePackage (work ("good.zip"), false));
    std::string good = readFile (work ("good.zip"));
    size_t data = good.find (std::string (100, 'x'));
    ASSERT_NE (data, std::string::npos);

    std::string flipped = good;
    flipped[data + 50] = 'y';                           // the stored item no longer matches its checksum
    struct Case
    {
        const char* name;
        std::string content;
    };
    // Empty, not a zip, cut in half, or missing its last 10 bytes, where a zip keeps its end
    // record: none of these may open.
    const Case cases[] = {
        {"empty.zip", ""},
        {"text.zip", "this is no zip archive at all"},
        {"cut.zip", good.substr (0, good.size () / 2)},
        {"tail.zip", good.substr (0, good.size () - 10)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeFile (work (c.name), c.content);
        AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work (c.name))));
        EXPECT_FALSE (package);
    }
    // Why a package does not open is the file system's own reason for its path.
    ASSERT_EQ (symlink ("loop.zip", work ("loop.zip").c_str ()), 0);
    const struct
    {
        const char* name;
        int32 error;
    } unopened[] = {
        {"missing.zip", IFileSystem::kNotFound},
        {"good.zip/inner.zip", IFileSystem::kNotFound},      // a file where a folder would be
        {"loop.zip", IFileSystem::kInvalidUrl},              // a link to itself
    };
    for (const auto& c : unopened)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (AutoPtr<IPackageFile> (handler.openPackage (TestUrl::file (work (c.name)))));
        // The reason is read from the system file system, since no package object was made.
        EXPECT_EQ (GetFileSystem ()->getLastError (), c.error);
    }
    EXPECT_FALSE (AutoPtr<IPackageFile> (handler.openPackage (TestUrl::file (work (""), IUrl::kFolder))));

    // What is no regular file is refused before anything is read: a FIFO would hold the reader up until some
    // writer came.
    std::filesystem::create_directory (work ("folder.zip"));
    ASSERT_EQ (mkfifo (work ("fifo.zip").c_str (), 0600), 0);
    for (const char* name : {"folder.zip", "fifo.zip"})
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (AutoPtr<IPackageFile> (handler.openPackage (TestUrl::file (work (name)))));
        EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kWrongKind);
    }

    writeFile (work ("flipped.zip"), flipped);
    // The changed byte lies inside a stored item, so the archive still opens and only that item
    // fails its check.
    AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work ("flipped.zip"))));
    ASSERT_TRUE (package);
    EXPECT_EQ (readItem (*package, "data/state.bin"), "<none>") << "a damaged item is refused, not handed out";
    EXPECT_EQ (readItem (*package, "metainfo.xml"), metaInfo) << "the other items stay readable";
}

TEST_F (Packages, ItemsParsedWholeHaveALimitThatCopiesDoNotHave)
{
    // A 400 KB file whose one item inflates to just beyond the limit, and one just within it.
    struct Case { const char* name; int64 size; bool parsed; };
    // kParseLimit bytes are still accepted for parsing; one byte more is refused with kTooLarge.
    const Case cases[] = {
        {"beyond.zip", IFileSystem::kParseLimit + 1, false},
        {"within.zip", IFileSystem::kParseLimit, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeFile (work (c.name), zipOfSpaces ("big.xml", static_cast<uint32> (c.size)));
        AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work (c.name))));
        ASSERT_TRUE (package);
        IFileSystem& files = *package->getFileSystem ();

        AutoPtr<IStream> parsed (files.openStream (item ("big.xml"), IFileSystem::kOpenToParse));
        EXPECT_EQ (bool (parsed), c.parsed);
        // An accepted open leaves kNoError as the last error.
        EXPECT_EQ (files.getLastError (), c.parsed ? IFileSystem::kNoError : IFileSystem::kTooLarge);
        // What is too large to parse can still be copied.
        AutoPtr<IStream> stream (c.parsed ? parsed.detach () : files.openStream (item ("big.xml"), IFileSystem::kOpenRead));
        ASSERT_TRUE (stream);
        // Seeking to the end gives the whole inflated size, so a copy is not cut at the limit.
        EXPECT_EQ (stream->seek (0, IStream::kSeekEnd), c.size);
    }
    String reason;
    GetFileSystem ()->getErrorText (reason, IFileSystem::kTooLarge);
    EXPECT_EQ (reason, String ("The file is too large to be read."));

    // The same for a plain file (a sparse one, so nothing is written).
    const std::string plain = work ("big.settings");
    writeFile (plain, "");
    // resize_file extends the empty file to one byte past the limit without writing data.
    std::filesystem::resize_file (plain, IFileSystem::kParseLimit + 1);
    EXPECT_FALSE (AutoPtr<IStream> (GetFileSystem ()->openStream (TestUrl::file (plain), IFileSystem::kOpenToParse)));
    EXPECT_EQ (GetFileSystem ()->getLastError (), IFileSystem::kTooLarge);
    EXPECT_TRUE (AutoPtr<IStream> (GetFileSystem ()->openStream (TestUrl::file (plain), IFileSystem::kOpenRead)));
}

TEST_F (Packages, ReadsItemsOnlyAtTheSizeTheyDeclare)
{
    // Files made by hand whose one item inflates to another size than its entry declares.
    struct Case
    {
        const char* name;
        uint32 size;
        uint32 declared;
        int32 error;
    };
    // A declared 0xf0000000 is refused as too large, and an inflated size that differs either way
    // from the declared one is an I/O error; only a match opens, at that size.
    const Case cases[] = {
        {"beyond what an item can be", 1 << 20, 0xf0000000, IFileSystem::kTooLarge},
        {"more than declared", 100000, 1000, IFileSystem::kIOError},
        {"less than declared", 1000, 100000, IFileSystem::kIOError},
        {"as declared", 100000, 100000, IFileSystem::kNoError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeFile (work ("sized.zip"), zipOfSpaces ("item.txt", c.size, c.declared));
        AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work ("sized.zip"))));
        ASSERT_TRUE (package);
        IFileSystem& files = *package->getFileSystem ();
        AutoPtr<IStream> stream (files.openStream (item ("item.txt"), IFileSystem::kOpenRead));
        EXPECT_EQ (files.getLastError (), c.error);
        EXPECT_EQ (bool (stream), c.error == IFileSystem::kNoError);
        // Both sides are -1 when no stream opened; otherwise the stream's length must equal the
        // inflated size.
        EXPECT_EQ (stream ? stream->seek (0, IStream::kSeekEnd) : -1, stream ? int64 (c.size) : -1);
        EXPECT_TRUE (package->close ());
    }
}

TEST_F (Packages, APackageIsAVolumeOfItsOwn)
{
    // The name holds a space, so the label check covers the whole file name without its .zip
    // ending.
    const std::string path = work ("Factory Presets.zip");
    ASSERT_TRUE (writePackage (path, true));
    AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (path)));
    ASSERT_TRUE (package);
    IFileSystem& files = *package->getFileSystem ();

    VolumeInfo info;
    ASSERT_TRUE (files.getVolumeInfo (info, item ("data/state.bin")));
    EXPECT_EQ (info.type, VolumeInfo::kLocal);
    EXPECT_EQ (info.kind, String ("Package"));
    EXPECT_EQ (info.label, String ("Factory Presets"));
    // totalBytes is the size of the archive on disk, not the sum of its items.
    EXPECT_EQ (info.totalBytes, readFile (path).size ());
    VolumeInfo root;
    ASSERT_TRUE (files.getVolumeInfo (root, item ("", IUrl::kFolder)));
    // The root and an item report one identity, so the whole package counts as one volume.
    EXPECT_EQ (root.identity, info.identity);
    EXPECT_FALSE (files.getVolumeInfo (info, item ("missing.txt")));
    EXPECT_EQ (files.getLastError (), IFileSystem::kNotFound);
}

TEST_F (Packages, OpensZip64ArchivesThatZipMakes)
{
    if (std::system ("command -v zip >/dev/null 2>&1") != 0)
        GTEST_SKIP () << "zip is not installed";
    writeFile (work ("a.txt"), "first item\n");
    // run gives an optional that tests true only when the command exited with 0.
    ASSERT_TRUE (run ("mkdir -p '" + work ("sub") + "'"));
    writeFile (work ("sub/b.txt"), std::string (5000, 'b'));
    // -fz writes zip64 records for every entry, as zip does on its own for large or streamed archives; the
    // folder entry that -r adds is what libzip's consistency check stumbles over.
    ASSERT_TRUE (run ("cd '" + work ("") + "' && zip -q -r -fz zip64.zip a.txt sub"));

    AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work ("zip64.zip"))));
    ASSERT_TRUE (package) << "a zip64 archive is a valid archive";
    EXPECT_EQ (list (*package->getFileSystem (), item ("", IUrl::kFolder)), "a.txt sub/");
    EXPECT_EQ (readItem (*package, "a.txt"), "first item\n");
    EXPECT_EQ (readItem (*package, "sub/b.txt"), std::string (5000, 'b'));
    EXPECT_TRUE (package->close ());
}

TEST_F (Packages, MountedPackagesServePackageUrls)
{
    ASSERT_TRUE (writePackage (work ("mounted.zip"), true));
    AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work ("mounted.zip"))));
    // Two package objects for the same file, so the second can try the name the first holds.
    AutoPtr<IPackageFile> other (handler.openPackage (TestUrl::file (work ("mounted.zip"))));
    ASSERT_TRUE (package && other);
    // The handler's own file system, where package URLs are looked up by their host name.
    IFileSystem& files = *handler.getFileSystem ();

    TestUrl metaUrl ("package", String ("metainfo.xml"));
    metaUrl.setHostName (String ("{MOUNT-1}"));
    // Without a mount, the host name matches nothing and the read fails.
    EXPECT_EQ (readContent (files, metaUrl), "<none>") << "not mounted yet";

    EXPECT_EQ (handler.mountPackage (package, String ("{MOUNT-1}"), IPackageHandler::kMountReadOnly), kResultOk);
    EXPECT_EQ (handler.mountPackage (other, String ("{MOUNT-1}"), 0), kResultFalse) << "the name is taken";
    // A name with a slash is refused as invalid, unlike a taken name, which gives kResultFalse.
    EXPECT_EQ (handler.mountPackage (other, String ("a/b"), 0), kInvalidArgument);
    EXPECT_EQ (handler.findPackage (String ("{MOUNT-1}")), package.get ());
    EXPECT_TRUE (package->getFlags () & IPackageFile::kMounted);

    EXPECT_EQ (readContent (files, metaUrl), metaInfo);
    TestUrl root ("package", String (), IUrl::kFolder);
    root.setHostName (String ("{MOUNT-1}"));
    EXPECT_EQ (list (files, root), "data/ empty/ metainfo.xml");
    AutoPtr<IFileIterator> iterator (files.newIterator (root, IFileSystem::kIterateFiles));
    ASSERT_TRUE (iterator);
    const IUrl* entry = iterator->next ();
    ASSERT_TRUE (entry);
    // Listed entries keep the protocol and the mount's host name, so they can be opened directly.
    EXPECT_TRUE (entry->getProtocol () == String ("package") && entry->getHostName () == String ("{MOUNT-1}"));
    EXPECT_EQ (readContent (files, *entry), metaInfo) << "listed entries open as they are";
    EXPECT_FALSE (AutoPtr<IStream> (files.openStream (metaUrl, IFileSystem::kOpenCreate))) << "a read-only mount";
    EXPECT_EQ (files.getLastError (), IFileSystem::kWriteProtected);
    TestUrl escape ("package", String ("../mounted.zip"));
    escape.setHostName (String ("{MOUNT-1}"));
    // A parent step through a mount is refused just as it is inside the package.
    EXPECT_EQ (readContent (files, escape), "<none>");

    EXPECT_EQ (handler.unmountPackage (package), kResultOk);
    // A second unmount finds nothing mounted and gives kResultFalse.
    EXPECT_EQ (handler.unmountPackage (package), kResultFalse);
    EXPECT_EQ (handler.findPackage (String ("{MOUNT-1}")), nullptr);
    EXPECT_EQ (readContent (files, metaUrl), "<none>");

    // Closing a mounted package ends its mount.
    ASSERT_EQ (handler.mountPackage (other, String ("{MOUNT-2}"), 0), kResultOk);
    // other was mounted without kMountReadOnly; closing it still removes the name.
    EXPECT_TRUE (other->close ());
    EXPECT_EQ (handler.findPackage (String ("{MOUNT-2}")), nullptr);
    EXPECT_TRUE (package->close ());
}

/// A package file that the handler did not make: it has no file system and counts the calls it gets.
class ForeignPackage : public Unknown, public IPackageFile
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IPackageFile> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Each method counts its call, so a count above zero shows that the handler called into the
    // package.
    bool beginWrite (int32) override { return ++calls, false; }
    IFileSystem* getFileSystem () override { return ++calls, nullptr; }
    bool close () override { return ++calls, true; }
    bool flush () override { return ++calls, false; }
    int32 getFlags () override { return ++calls, kReadable; }
    bool getUrl (IUrl&) override { return ++calls, false; }
    bool setOption (const char*, const Variant&) override { return ++calls, false; }
    bool getOption (Variant&, const char*) override { return ++calls, false; }

    int calls = 0;
};

TEST_F (Packages, MountsOnlyItsOwnPackages)
{
    auto foreign = makeAuto<ForeignPackage> ();
    // Mount, find and unmount must each refuse the foreign object without making any IPackageFile
    // call on it.
    EXPECT_EQ (handler.mountPackage (foreign, String ("{MOUNT-FOREIGN}"), 0), kInvalidArgument);
    EXPECT_EQ (handler.findPackage (String ("{MOUNT-FOREIGN}")), nullptr);
    EXPECT_EQ (handler.unmountPackage (foreign), kInvalidArgument);
    EXPECT_EQ (foreign->calls, 0) << "a package file made elsewhere is never taken for one of the handler's";
}

TEST_F (Packages, CreatesOnlyZipPackagesForFiles)
{
    // A class id other than the zip class is refused, and so is a file URL with a relative path.
    EXPECT_FALSE (AutoPtr<IPackageFile> (handler.createPackage (TestUrl::file (work ("x.zip")), uidFromText ("{00000000-0000-0000-0000-000000000001}"))));
    EXPECT_FALSE (AutoPtr<IPackageFile> (handler.createPackage (TestUrl ("file", String ("./relative.zip")), kZipPackageClass)));
    AutoPtr<IPackageFile> package (handler.createPackage (TestUrl::file (work ("x.zip")), kZipPackageClass));
    ASSERT_TRUE (package);
    EXPECT_FALSE (package->setOption ("encrypted", Variant (1)));
    Variant value;
    // Unlike encrypted, compressed is accepted and reads back with the value set.
    ASSERT_TRUE (package->setOption ("compressed", Variant (1)) && package->getOption (value, "compressed"));
    EXPECT_EQ (value.getInt (), 1);
    EXPECT_FALSE (present (work ("x.zip"))) << "nothing is written before the package is begun and closed";
    EXPECT_TRUE (package->close ()) << "never begun: nothing to write";
    EXPECT_FALSE (present (work ("x.zip")));
}

} // namespace

TEST_F (Packages, TheModulesEndEndsEveryMount)
{
    ASSERT_TRUE (writePackage (work ("ending.zip"), true));
    AutoPtr<IPackageFile> package (handler.openPackage (TestUrl::file (work ("ending.zip"))));
    ASSERT_TRUE (package);
    ASSERT_EQ (handler.mountPackage (package, String ("{MOUNT-END}"), 0), kResultOk);
    // retain returns the new count, which includes the mount's reference; the release right after
    // undoes this probe.
    uint32 heldWhileMounted = package->retain ();
    package->release ();

    // The module entry called with 2 must return 1 and, as checked next, end the mount and give
    // back its reference while the package object stays usable.
    EXPECT_EQ (TyxModuleMain (nullptr, 2), 1);
    EXPECT_EQ (handler.findPackage (String ("{MOUNT-END}")), nullptr);
    EXPECT_FALSE (package->getFlags () & IPackageFile::kMounted);
    EXPECT_EQ (package->retain (), heldWhileMounted - 1) << "the mount's reference is given back";
    package->release ();
    EXPECT_EQ (TyxModuleMain (nullptr, 1), 1);
}

TEST_F (Packages, TheSystemFileSystemReadsPackageUrlsThroughTheirMounts)
{
    ASSERT_TRUE (writePackage (work ("read.zip"), true));
    AutoPtr<IPackageFile> first (handler.openPackage (TestUrl::file (work ("read.zip"))));
    AutoPtr<IPackageFile> second (handler.openPackage (TestUrl::file (work ("read.zip"))));
    ASSERT_TRUE (first && second);
    String accented;
    // A host name with a non-ASCII character, built from UTF-8 bytes, to check that mount names
    // are matched beyond ASCII.
    accented.appendCString (Encoding::kUTF8, "p\xc3\xa9");
    // first is mounted read-only and second writable, yet the system file system must still refuse
    // the changes tried below on second.
    ASSERT_EQ (handler.mountPackage (first, String ("p1"), IPackageHandler::kMountReadOnly), kResultOk);
    ASSERT_EQ (handler.mountPackage (second, accented, 0), kResultOk);
    IFileSystem& files = *GetFileSystem ();
    auto at = [] (const String& host, const char* path, int32 type = IUrl::kFile) {
        TestUrl url ("package", String (path), type);
        url.setHostName (host);
        return url;
    };

    // The reading operations, as the package's own file system answers them.
    EXPECT_TRUE (files.exists (at (String ("p1"), "metainfo.xml")));
    EXPECT_TRUE (files.exists (at (accented, "data", IUrl::kFolder)));
    EXPECT_FALSE (files.exists (at (String ("p1"), "missing.txt")));
    // p3 has no mount, so nothing exists there.
    EXPECT_FALSE (files.exists (at (String ("p3"), "metainfo.xml")));
    FileInfo info;
    ASSERT_TRUE (files.getFileInfo (info, at (String ("p1"), "metainfo.xml")));
    EXPECT_EQ (info.fileSize, static_cast<int64> (metaInfo.size ()));
    EXPECT_EQ (list (files, at (String ("p1"), "", IUrl::kFolder)), "data/ empty/ metainfo.xml");
    EXPECT_FALSE (files.isHidden (at (String ("p1"), "metainfo.xml")));
    EXPECT_TRUE (files.isWriteProtected (at (String ("p1"), "metainfo.xml"))) << "a read-only mount";
    EXPECT_TRUE (files.isWriteProtected (at (String ("p3"), "metainfo.xml"))) << "nothing mounted there";

    // The handler's rules stay: no way out of the package, nothing changed through the system file system.
    EXPECT_FALSE (files.exists (at (String ("p1"), "../read.zip")));
    // "data/.." would resolve to the root, yet a path with a parent step is refused even when it
    // stays inside the package.
    EXPECT_FALSE (AutoPtr<IFileIterator> (files.newIterator (at (String ("p1"), "data/..", IUrl::kFolder), 0)));
    EXPECT_FALSE (AutoPtr<IStream> (files.openStream (at (accented, "new.txt"), IFileSystem::kOpenCreate, nullptr)));
    EXPECT_FALSE (files.makeFolder (at (accented, "new", IUrl::kFolder)));
    EXPECT_FALSE (files.removeFile (at (accented, "metainfo.xml"), 0));
    // second still holds its original metainfo, so none of the refused calls changed it.
    EXPECT_EQ (readItem (*second, "metainfo.xml"), metaInfo);

    // "package:///": the mounts, as folders of their own.
    auto mounts = [&files] (int32 mode) {
        AutoPtr<IFileIterator> iterator (files.newIterator (TestUrl ("package", String (), IUrl::kFolder), mode));
        if (!iterator)
            return std::string ("<none>");
        std::string text;
        while (const IUrl* entry = iterator->next ())
        {
            String composed;
            entry->getUrl (composed, false);
            text += (text.empty () ? "" : " ") + std::string (MutableCString (composed, Encoding::kUTF8).str ()) +
                    (entry->getType () == IUrl::kFolder ? "" : " (file)");
        }
        return text;
    };
    EXPECT_EQ (mounts (0), "package://p1/ package://p\xc3\xa9/");
    EXPECT_EQ (mounts (IFileSystem::kIterateFolders), "package://p1/ package://p\xc3\xa9/");
    // Mounts are folders only, so listing files alone gives nothing.
    EXPECT_EQ (mounts (IFileSystem::kIterateFiles), "");
    EXPECT_TRUE (files.exists (TestUrl ("package", String (), IUrl::kFolder)));
    EXPECT_EQ (handler.unmountPackage (first), kResultOk);
    EXPECT_EQ (mounts (0), "package://p\xc3\xa9/");
    EXPECT_TRUE (second->close ());
    EXPECT_EQ (mounts (0), "");
    EXPECT_TRUE (first->close ());
}
