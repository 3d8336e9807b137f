// The archive handler over a folder seen as a package: items written at once (whole or not at all) or handed to
// a package that writes them later, items read back into objects, storables and memory, and the handler found
// by the objects being archived.

#include "support/FileTestFolder.h"

#include "core/archives/ArchiveHandler.h"
#include "core/archives/FolderFileSystem.h"
#include "core/attributes/Storage.h"
#include "core/archives/XmlArchive.h"
#include "core/url/Url.h"
#include "tyx/streams/IStream.h"
#include "tyx/strings/String.h"
#include "tyx/system/IFileUtilities.h"
#include "support/FileSizeLimit.h"

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace Tyx {
namespace {

using Testing::FileTestFolder;

/// A storable whose stored form is its text; it can be told to fail after writing part of it.
class TextStorable : public Unknown, public IStorable
{
public:
    // The stored form is the raw bytes of text; an empty default gives an empty item.
    explicit TextStorable (std::string text = "") : text (std::move (text)) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IStorable> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool getFormat (FileType&) override { return false; }
    bool save (IStream* stream) override
    {
        // With failHalfWay only half is written, and false is returned even if that write worked.
        // The 42-character text in the failed-write test writes 21 bytes and then reports failure.
        const int32 size = static_cast<int32> (failHalfWay ? text.size () / 2 : text.size ());
        // write returns the count it took, so a short write by the disk also fails the save.
        return stream->write (text.data (), size) == size && !failHalfWay;
    }
    bool load (IStream* stream) override
    {
        // Cleared first so a load replaces the text rather than appending to it.
        text.clear ();
        char buffer[256];
        // Reads 256-byte chunks until read gives 0 or less; "content" arrives as one 7-byte chunk,
        // then 0.
        for (int32 got; (got = stream->read (buffer, sizeof (buffer))) > 0;)
            text.append (buffer, static_cast<size_t> (got));
        // With refuseLoad the text is read in full but the load still reports failure, which the
        // handler must turn into a warning.
        return !refuseLoad;
    }

    std::string text;
    bool failHalfWay = false;
    bool refuseLoad = false;
};

/// A folder package that writes its items only when the package itself is written.
class DeferringFolder : public FolderFileSystem, public IDeferredItemWriter
{
public:
    using FolderFileSystem::FolderFileSystem;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IDeferredItemWriter> (this, iid, object))
            return kResultOk;
        return FolderFileSystem::queryInterface (iid, object);
    }
    uint32 retain () override { return FolderFileSystem::retain (); }
    uint32 release () override { return FolderFileSystem::release (); }

    // held owns the writer's reference for the whole call, so on a refusal the writer is let go on
    // return. The refusal test sees that through the storable's count falling back to 1.
    int32 addDeferredItem (const IUrl& url, IPackageItemWriter* writer, int32 flags) override
    {
        AutoPtr<IPackageItemWriter> held (writer);
        // Recorded before the refusal check, so the flags are visible whether or not the item is
        // taken.
        lastFlags = flags;
        if (refuse)
            return 0;
        // Accepting keeps the url and writer until writePackage; returning 1 accepts, returning 0
        // refuses.
        items.emplace_back (Url (url), std::move (held));
        return 1;
    }

    /// Writes every deferred item; false when one failed.
    bool writePackage ()
    {
        // Each item is written through an atomic stream. A missing atomic interface or a failing
        // writeItem discards the item, and a success is committed. Folding the result into
        // allWritten keeps an earlier failure while the remaining items are still written.
        bool allWritten = true;
        for (auto& [url, writer] : items)
        {
            AutoPtr<IStream> stream (openStream (url, kOpenCreate));
            UnknownPtr<IAtomicFileStream> atomic (stream.get ());
            if (!atomic || writer->writeItem (stream.get (), nullptr) != kResultOk)
            {
                if (atomic)
                    atomic->discard ();
                allWritten = false;
            }
            else
                allWritten = atomic->commit () && allWritten;
        }
        // Clearing drops the writers, which in turn lets go of what they hold; the storable's
        // count falls from 2 to 1.
        items.clear ();
        return allWritten;
    }

    std::vector<std::pair<Url, AutoPtr<IPackageItemWriter>>> items;
    int32 lastFlags = -1;
    bool refuse = false;
};

/// Saves one text and notes the handler and archive name its storage leads to.
class Note : public Object
{
    TYX_DECLARE_CLASS (Note, Object)

public:
    // Records the handler and archive name that the storage leads to. The text attribute is set
    // even when failSave is on, so the test checks that the handler throws away a failed object's
    // output.
    bool save (const Storage& storage) const override
    {
        seenHandler = ArchiveHandler::fromStorage (storage);
        seenName = storage.getArchiveName ().str ();
        storage.getAttributes ().setAttribute ("text", Variant (String (text.c_str ())), 0);
        return !failSave;
    }
    bool load (const Storage& storage) override
    {
        seenHandler = ArchiveHandler::fromStorage (storage);
        seenName = storage.getArchiveName ().str ();
        MutableCString loaded;
        // A missing attribute fails the load and leaves text as it was.
        if (!storage.getAttributes ().getCString ("text", loaded))
            return false;
        text = loaded.str ();
        return true;
    }

    std::string text;
    bool failSave = false;
    // mutable because save is const yet must note what it saw.
    mutable ArchiveHandler* seenHandler = nullptr;
    mutable std::string seenName;
};

TYX_DEFINE_CLASS_HIDDEN (Note, Object);

class ArchiveHandlerTest : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        Url folder;
        // The deferring package and the plain folder both look at this same directory, so files
        // written through either land in one place.
        ASSERT_TRUE (folder.fromPOSIXPath (work ("package").c_str (), IUrl::kFolder));
        std::filesystem::create_directory (work ("package"));
        package = makeAuto<DeferringFolder> (folder);
        plain = makeAuto<FolderFileSystem> (folder);
    }

    // Maps a package-relative path to its file on disk.
    std::string item (const std::string& path) const { return work ("package/" + path); }

    AutoPtr<DeferringFolder> package;
    AutoPtr<FolderFileSystem> plain;
};

// Gives the storable's retain count: 1 means only the test holds it, and 2 means a pending task
// still does.
uint32 handlerRefs (TextStorable* object)
{
    return static_cast<uint32> (object->getRetainCount ());
}

TEST_F (ArchiveHandlerTest, StorableIsWrittenAtOnceAndReplacesTheOldItem)
{
    // "Presets" becomes the archive name that stored objects see through their storage.
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get (), "Presets"));
    AutoPtr<TextStorable> storable (new TextStorable ("new content"));
    // The old content is longer than "new content", so a leftover tail would show if the item were
    // overwritten in place.
    writeFile (item ("a.txt"), "old content that is longer");

    ASSERT_TRUE (handler->saveStorable ("a.txt", storable.get ()));
    EXPECT_EQ (readFile (item ("a.txt")), "new content");
    EXPECT_EQ (handlerRefs (storable.get ()), 1u) << "the task is gone once the item is written";

    ASSERT_TRUE (handler->saveStorable ("sub/folder/b.txt", storable.get ()));
    EXPECT_EQ (readFile (item ("sub/folder/b.txt")), "new content") << "the folders of the item are made";
    // A null storable is rejected.
    EXPECT_FALSE (handler->saveStorable ("a.txt", nullptr));
}

TEST_F (ArchiveHandlerTest, FailedWriteKeepsTheOldItem)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get ()));
    writeFile (item ("a.txt"), "old");

    AutoPtr<TextStorable> failing (new TextStorable ("half of this is written before the failure"));
    failing->failHalfWay = true;
    // The failing storable leaves the old item intact, creates no new item, and leaves no stray
    // file in the folder.
    EXPECT_FALSE (handler->saveStorable ("a.txt", failing.get ()));
    EXPECT_EQ (readFile (item ("a.txt")), "old");
    EXPECT_FALSE (handler->saveStorable ("new.txt", failing.get ()));
    EXPECT_FALSE (present (item ("new.txt")));
    EXPECT_EQ (listing (work ("package")), "a.txt") << "no temporary file is left behind";
}

TEST_F (ArchiveHandlerTest, ItemThatTheDiskRefusesKeepsTheOldItem)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get ()));
    writeFile (item ("a.txt"), "old");
    // 64 KiB against a 4096-byte limit, so the disk takes only part of the item.
    AutoPtr<TextStorable> big (new TextStorable (std::string (64 * 1024, 'x')));

    // A file size limit makes the disk take only part of the item, as a full disk would.
    Testing::FileSizeLimit limit (4096);
    // Stops the test if the limit could not be set, since the save would then succeed.
    ASSERT_TRUE (limit.isSet ());
    const bool saved_ok = handler->saveStorable ("a.txt", big.get ());
    // Lifted before the checks, so reading the files back is not cut short by the limit.
    limit.lift ();

    EXPECT_FALSE (saved_ok);
    EXPECT_EQ (readFile (item ("a.txt")), "old");
    EXPECT_EQ (listing (work ("package")), "a.txt");
}

TEST_F (ArchiveHandlerTest, DeferringPackageWritesNothingUntilItIsWritten)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (package.get (), "Presets"));
    AutoPtr<TextStorable> storable (new TextStorable ("later"));
    AutoPtr<Note> note (new Note);
    note->text = "kept";

    // With a deferring package both saves return true at once but only queue tasks, passing flags
    // 0, and no file exists yet.
    ASSERT_TRUE (handler->saveStorable ("s.txt", storable.get ()));
    ASSERT_TRUE (handler->saveObject ("n.xml", "Note", note.get ()));
    EXPECT_EQ (package->lastFlags, 0);
    EXPECT_FALSE (present (item ("s.txt")));
    EXPECT_FALSE (present (item ("n.xml")));
    EXPECT_EQ (handlerRefs (storable.get ()), 2u) << "the task keeps the storable";

    // The tasks keep the handler and the object alive for the package.
    handler.release ();
    note.release ();
    // Runs the queued tasks after the test has dropped its own handler and note, relying on the
    // tasks holding them.
    ASSERT_TRUE (package->writePackage ());
    EXPECT_EQ (readFile (item ("s.txt")), "later");
    EXPECT_NE (readFile (item ("n.xml")).find ("kept"), std::string::npos);
    EXPECT_EQ (handlerRefs (storable.get ()), 1u);

    package->refuse = true;
    AutoPtr<ArchiveHandler> again (new ArchiveHandler (package.get ()));
    // The package refuses the task, so the save fails and the storable's count stays at 1.
    EXPECT_FALSE (again->saveStorable ("t.txt", storable.get ()));
    EXPECT_EQ (handlerRefs (storable.get ()), 1u) << "a refused task is released";
}

TEST_F (ArchiveHandlerTest, ObjectRoundTripsAndFindsItsHandler)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get (), "Presets"));
    AutoPtr<Note> note (new Note);
    note->text = "hello";
    ASSERT_TRUE (handler->saveObject ("n.xml", "Note", note.get ()));
    // During the save the storage leads back to this handler and its archive name.
    EXPECT_EQ (note->seenHandler, handler.get ());
    EXPECT_EQ (note->seenName, "Presets");

    AutoPtr<Note> loaded (new Note);
    ASSERT_TRUE (handler->loadObject ("n.xml", "Note", *loaded));
    EXPECT_EQ (loaded->text, "hello");
    EXPECT_EQ (loaded->seenHandler, handler.get ());
    EXPECT_EQ (loaded->seenName, "Presets");
    EXPECT_EQ (handler->getRetainCount (), 1) << "the context holds no reference to its handler";

    // An object that cannot save leaves the item as it was.
    note->text = "changed";
    // The failed save leaves the earlier "hello" in the item, as the reload shows.
    note->failSave = true;
    EXPECT_FALSE (handler->saveObject ("n.xml", "Note", note.get ()));
    ASSERT_TRUE (handler->loadObject ("n.xml", "Note", *loaded));
    EXPECT_EQ (loaded->text, "hello");
}

TEST_F (ArchiveHandlerTest, LoadOfAMissingItemFailsSilentlyAndOfABadOneWithAWarning)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get ()));
    AutoPtr<Note> note (new Note);
    AutoPtr<TextStorable> storable (new TextStorable);

    // A missing item fails without writing anything to stderr.
    testing::internal::CaptureStderr ();
    EXPECT_FALSE (handler->loadObject ("missing.xml", "Note", *note));
    EXPECT_FALSE (handler->loadStorable ("missing.txt", *storable));
    EXPECT_EQ (testing::internal::GetCapturedStderr (), "");

    // The root is not "Note", so the load fails and a warning names the item.
    writeFile (item ("bad.xml"), "<Other/>");
    testing::internal::CaptureStderr ();
    EXPECT_FALSE (handler->loadObject ("bad.xml", "Note", *note));
    EXPECT_NE (testing::internal::GetCapturedStderr ().find ("Failed to load \"bad.xml\" from package!"),
               std::string::npos);

    writeFile (item ("refused.txt"), "content");
    // A storable that refuses what it read also gets a warning; once it stops refusing, the same
    // item loads.
    storable->refuseLoad = true;
    testing::internal::CaptureStderr ();
    EXPECT_FALSE (handler->loadStorable ("refused.txt", *storable));
    EXPECT_NE (testing::internal::GetCapturedStderr ().find ("Failed to load \"refused.txt\" from package!"),
               std::string::npos);
    storable->refuseLoad = false;
    EXPECT_TRUE (handler->loadStorable ("refused.txt", *storable));
    EXPECT_EQ (storable->text, "content");
}

TEST_F (ArchiveHandlerTest, ReadToMemoryGivesTheWholeItemFromTheStart)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get ()));
    // 5003 bytes; the read asks for 5013 and gets exactly 5003, starting from position 0.
    std::string content (5000, 'a');
    content += "end";
    writeFile (item ("data.bin"), content);

    AutoPtr<IStream> memory (handler->readToMemory ("data.bin"));
    ASSERT_TRUE (memory);
    EXPECT_EQ (memory->tell (), 0);
    std::string read (content.size () + 10, '\0');
    EXPECT_EQ (memory->read (read.data (), static_cast<int32> (read.size ())), static_cast<int32> (content.size ()));
    read.resize (content.size ());
    EXPECT_EQ (read, content);
    // A missing item gives no stream.
    EXPECT_EQ (handler->readToMemory ("missing.bin"), nullptr);
}

TEST_F (ArchiveHandlerTest, FromStorageFindsOnlyAHandlerInTheContext)
{
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get ()));
    AutoPtr<Attributes> list (new Attributes);
    // A storage without an archive, or with an archive that has no context, yields no handler.
    EXPECT_EQ (ArchiveHandler::fromStorage (Storage (*list)), nullptr);

    XmlArchive withoutContext (nullptr);
    EXPECT_EQ (ArchiveHandler::fromStorage (Storage (*list, &withoutContext)), nullptr);

    XmlArchive inHandler (nullptr, &handler->getContext ());
    EXPECT_EQ (ArchiveHandler::fromStorage (Storage (*list, &inHandler)), handler.get ());

    // Something else under the handler's id is not taken for one.
    AutoPtr<Attributes> other (new Attributes);
    AutoPtr<Object> impostor (new Object);
    // A plain Object placed under the handler's context id is not taken for a handler, so
    // fromStorage checks the type of what it finds.
    other->setAttribute (ArchiveHandler::kContextID, Variant (impostor->asUnknown ()), 0);
    XmlArchive elsewhere (nullptr, other.get ());
    EXPECT_EQ (ArchiveHandler::fromStorage (Storage (*list, &elsewhere)), nullptr);
}

//------------------------------------------------------------------------------------------------------------------
// the folder as a package
//------------------------------------------------------------------------------------------------------------------

TEST_F (ArchiveHandlerTest, FolderRefusesPathsThatLeadOutOfIt)
{
    writeFile (work ("outside.txt"), "secret");
    writeFile (item ("inside.txt"), "mine");
    struct Case { const char* path; bool inside; };
    // ".." segments that stay inside the folder are resolved, and a path that climbs above it
    // gives false with kInvalidUrl.
    const Case cases[] = {
        {"inside.txt", true},
        {"./inside.txt", true},
        {"sub/../inside.txt", true},
        {"../outside.txt", false},
        {"sub/../../outside.txt", false},
        {"..", false},
    };
    for (const auto& c : cases)
    {
        Url url;
        url.setPath (String (c.path), IUrl::kFile);
        EXPECT_EQ (plain->exists (url), c.inside) << c.path;
        if (!c.inside)
        {
            EXPECT_EQ (plain->getLastError (), IFileSystem::kInvalidUrl) << c.path;
        }
    }
    AutoPtr<ArchiveHandler> handler (new ArchiveHandler (plain.get ()));
    AutoPtr<TextStorable> storable (new TextStorable ("x"));
    // The handler can neither write nor read through an escaping path, and the outside file keeps
    // "secret".
    EXPECT_FALSE (handler->saveStorable ("../outside.txt", storable.get ()));
    EXPECT_EQ (readFile (work ("outside.txt")), "secret");
    EXPECT_EQ (handler->readToMemory ("../outside.txt"), nullptr);
}

TEST_F (ArchiveHandlerTest, FolderListsItsEntriesAsPackagePaths)
{
    writeFile (item ("a.txt"), "a");
    std::filesystem::create_directory (item ("sub"));
    writeFile (item ("sub/b.txt"), "b");
    Url sub;
    sub.setPath (String ("sub"), IUrl::kFolder);
    // Iterating "sub" gives only its own file, named by its package-relative path, and then null;
    // a.txt at the top is not listed.
    AutoPtr<IFileIterator> entries (plain->newIterator (sub, 0));
    ASSERT_TRUE (entries);
    const IUrl* entry = entries->next ();
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (MutableCString (entry->getPath ()), "sub/b.txt");
    EXPECT_EQ (entries->next (), nullptr);
}

} // namespace
} // namespace Tyx
