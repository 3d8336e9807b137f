/*
 * Tests StorableObject's file and stream paths using two storables. StorableNote writes its fields
 * as attributes into an archive whose root element is its persistent name. RawStorable writes
 * plain bytes with no archive around them. Each test saves through a static helper, checks the
 * file text or the work-folder listing from FileTestFolder, then loads into a fresh object and
 * compares fields. Each fixture has a failSave flag that makes its save answer false after it has
 * already written something. This lets the tests check that the earlier file survives and no
 * temporary file is left.
 */
#include "support/FileTestFolder.h"

#include "tyx/core/filetypes/FileType.h"
#include "core/storables/StorableObject.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/streams/MemoryStream.h"
#include "core/url/Url.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <string>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A storable with a text and a number, archived under a persistent name of its own.
class StorableNote : public StorableObject
{
    TYX_DECLARE_CLASS (StorableNote, StorableObject)

public:
    // Both attributes are written before the answer, so a failing save has still filled the
    // archive; only failSave decides the result.
    bool save (const Storage& storage) const override
    {
        storage.getAttributes ().setAttribute ("title", Variant (String (title.c_str ()), true), 0);
        storage.getAttributes ().setAttribute ("count", Variant (count), 0);
        return !failSave;
    }
    // Fails without touching title or count when either attribute is absent, which is why the
    // failed loads in the loading test leave the title "kept".
    bool load (const Storage& storage) override
    {
        MutableCString text;
        Variant number;
        if (!storage.getAttributes ().getCString ("title", text) || !storage.getAttributes ().getAttribute (number, "count"))
            return false;
        title = text.str ();
        count = number.getInt ();
        return true;
    }
    using StorableObject::load;
    using StorableObject::save;

    std::string title;
    int64 count = 0;
    bool failSave = false;
};

// The persistent name becomes the root element of the saved document; loadFromFile refuses a
// document whose root names another class, as the plain StorableObject case shows.
TYX_DEFINE_CLASS_PERSISTENT (StorableNote, StorableObject, "Test.StorableNote");

/// A storable that keeps raw bytes: its stored form is not an archive.
class RawStorable : public StorableObject
{
public:
    // Defaults to empty bytes so an instance made only to load starts with nothing.
    explicit RawStorable (std::string bytes = {}) : bytes (std::move (bytes)) {}

    bool save (IStream* stream) override
    {
        if (!stream)
            return false;
        // Half the bytes, then the failure: what was written must not reach the file.
        int32 size = static_cast<int32> (bytes.size ());
        // With failSave and ten bytes, half is 5: five bytes reach the stream, the count matches,
        // and the result is still false through the !failSave term.
        int32 half = failSave ? size / 2 : size;
        return stream->write (bytes.data (), half) == half && !failSave;
    }
    bool load (IStream* stream) override
    {
        // Cleared first so a load replaces the bytes rather than appending to them.
        bytes.clear ();
        char buffer[256];
        int32 got;
        // Reads 256-byte pieces until read answers 0 or less; only a clean 0 counts as success, so
        // a negative read fails the load.
        while ((got = stream->read (buffer, sizeof (buffer))) > 0)
            bytes.append (buffer, static_cast<size_t> (got));
        return got == 0;
    }
    using StorableObject::load;
    using StorableObject::save;

    std::string bytes;
    bool failSave = false;
};

class StorableObjectTest : public FileTestFolder
{
protected:
    // The static helpers take Urls, so paths relative to the test's work folder are turned into
    // file Urls here.
    Url at (const std::string& relative)
    {
        Url url;
        url.fromPOSIXPath (work (relative).c_str (), IUrl::kFile);
        return url;
    }

    // Copies exactly getSize bytes, since the buffer carries no terminating zero.
    static std::string textOf (Tyx::MemoryStream& stream)
    {
        return std::string (static_cast<const char*> (stream.getBuffer ()), stream.getSize ());
    }
};

TEST_F (StorableObjectTest, ObjectRoundTripsThroughAFileUnderItsPersistentName)
{
    AutoPtr<StorableNote> note (new StorableNote);
    note->title = "Main mix";
    note->count = 42;
    ASSERT_TRUE (StorableObject::saveToFile (*note, at ("note.xml")));

    std::string document = readFile (work ("note.xml"));
    EXPECT_NE (document.find ("<Test.StorableNote"), std::string::npos) << document;
    EXPECT_NE (document.find ("Main mix"), std::string::npos) << document;
    // Only the target file may remain, so any intermediate file the save writes through must be
    // gone afterwards.
    EXPECT_EQ (listing (work ("")), "note.xml");       // no temporary file left behind

    AutoPtr<StorableNote> loaded (new StorableNote);
    ASSERT_TRUE (StorableObject::loadFromFile (*loaded, at ("note.xml")));
    EXPECT_EQ (loaded->title, "Main mix");
    EXPECT_EQ (loaded->count, 42);
}

TEST_F (StorableObjectTest, FailedSaveKeepsThePreviousFile)
{
    writeFile (work ("note.xml"), "previous content");
    AutoPtr<StorableNote> note (new StorableNote);
    note->title = "never written";
    note->failSave = true;
    // The note fills the archive and then answers false; the old content must stay byte for byte.
    EXPECT_FALSE (StorableObject::saveToFile (*note, at ("note.xml")));
    EXPECT_EQ (readFile (work ("note.xml")), "previous content");
    EXPECT_EQ (listing (work ("")), "note.xml");

    AutoPtr<RawStorable> raw (new RawStorable ("0123456789"));
    raw->failSave = true;
    // RawStorable writes five of its ten bytes before failing; none of them may reach note.xml.
    EXPECT_FALSE (StorableObject::saveStorableToFile (*raw, at ("note.xml")));
    EXPECT_EQ (readFile (work ("note.xml")), "previous content");
    EXPECT_EQ (listing (work ("")), "note.xml");

    // A missing folder cannot take the file: nothing is made anywhere.
    note->failSave = false;
    EXPECT_FALSE (StorableObject::saveToFile (*note, at ("missing/note.xml")));
    EXPECT_FALSE (present (work ("missing")));
}

TEST_F (StorableObjectTest, SuccessfulSaveReplacesAnOlderLongerFile)
{
    // A 4096-byte file replaced by three bytes must read back exactly "new", so no tail of the old
    // content may remain.
    writeFile (work ("raw.bin"), std::string (4096, 'x'));
    AutoPtr<RawStorable> raw (new RawStorable ("new"));
    ASSERT_TRUE (StorableObject::saveStorableToFile (*raw, at ("raw.bin")));
    EXPECT_EQ (readFile (work ("raw.bin")), "new");

    AutoPtr<RawStorable> loaded (new RawStorable);
    // The raw load gets the file's stream directly, with no archive parsing in between.
    ASSERT_TRUE (StorableObject::loadStorableFromFile (*loaded, at ("raw.bin")));
    EXPECT_EQ (loaded->bytes, "new");
}

TEST_F (StorableObjectTest, LoadingFailsForMissingFilesOtherRootNamesAndBrokenDocuments)
{
    AutoPtr<StorableNote> note (new StorableNote);
    note->title = "kept";
    EXPECT_FALSE (StorableObject::loadFromFile (*note, at ("absent.xml")));
    AutoPtr<RawStorable> raw (new RawStorable ("kept"));
    EXPECT_FALSE (StorableObject::loadStorableFromFile (*raw, at ("absent.xml")));
    // RawStorable::load clears its bytes first, so "kept" surviving shows load was never reached
    // for a missing file.
    EXPECT_EQ (raw->bytes, "kept");

    // A plain StorableObject's document names another class: the note must not read it.
    AutoPtr<StorableObject> plain (new StorableObject);
    // A plain StorableObject saves under its own persistent name "StorableObject".
    ASSERT_TRUE (StorableObject::saveToFile (*plain, at ("plain.xml")));
    EXPECT_NE (readFile (work ("plain.xml")).find ("<StorableObject"), std::string::npos);
    EXPECT_FALSE (StorableObject::loadFromFile (*note, at ("plain.xml")));

    // An empty file, non-XML text, an unclosed root with the right name, and a declaration with no
    // element: each load must fail.
    const char* broken[] = {"", "not xml at all", "<Test.StorableNote title=\"x\" count=\"1\">", "<?xml version=\"1.0\"?>"};
    for (const char* document : broken)
    {
        writeFile (work ("broken.xml"), document);
        EXPECT_FALSE (StorableObject::loadFromFile (*note, at ("broken.xml"))) << document;
    }
    // None of the failed loads, including the one of another class's document, changed the title.
    EXPECT_EQ (note->title, "kept");
}

TEST_F (StorableObjectTest, StorableInterfaceWritesTheObjectsOwnArchive)
{
    AutoPtr<StorableNote> note (new StorableNote);
    note->title = "via IStorable";
    note->count = 7;

    // The interface is queried from the object itself; getFormat must report the xml extension.
    UnknownPtr<IStorable> storable (note->asUnknown ());
    ASSERT_TRUE (storable);
    FileType format;
    ASSERT_TRUE (storable->getFormat (format));
    EXPECT_TRUE (format.getExtension () == "xml") << MutableCString (format.getExtension ()).str ();

    AutoPtr<Tyx::MemoryStream> stream (new Tyx::MemoryStream);
    // IStorable::save writes the same archive as the file path, rooted at the persistent name.
    ASSERT_TRUE (storable->save (stream.get ()));
    EXPECT_NE (textOf (*stream).find ("<Test.StorableNote"), std::string::npos) << textOf (*stream);

    // Without rewinding, load would start at the end of what was just written and find nothing.
    stream->seek (0, IStream::kSeekSet);
    AutoPtr<StorableNote> loaded (new StorableNote);
    ASSERT_TRUE (loaded->load (stream.get ()));
    EXPECT_EQ (loaded->title, "via IStorable");
    EXPECT_EQ (loaded->count, 7);

    // A null stream is refused in both directions.
    EXPECT_FALSE (StorableObject::saveToStream (*note, nullptr));
    EXPECT_FALSE (StorableObject::loadFromStream (*note, nullptr));
}

TEST (StorableObject, CloneIsAPlainStorableObject)
{
    StorableNote note;
    // The checks only require the clone to be a StorableObject and the base's persistent name to
    // be "StorableObject".
    AutoPtr<Object> copy (note.clone ());
    ASSERT_TRUE (copy);
    EXPECT_TRUE (copy->isClass (StorableObject::metaClass));
    EXPECT_EQ (StorableObject::metaClass.getPersistentName (), std::string ("StorableObject"));
}

} // namespace
