// Objects written out as files when they are dropped on a folder of the browser: dragged file promises, and the
// promises of export filters, some of them alternative formats chosen with the modifier keys.

#include "framework/browser/dragdrop/DragTestSupport.h"
#include "browser/dragdrop/FileExportDraghandler.h"
#include "core/converters/ObjectConverter.h"
#include "support/DraggedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

/// Promises files of one type (and format, when it has one) for the one object it knows.
class TestFilter : public ExportFilter
{
public:
    // Only the raw pointers are kept, so the strings and the song must outlive the filter; the
    // tests pass literals and the fixture's song.
    TestFilter (IUnknown* song, const char* format, const char* description, const char* extension,
                std::vector<const char*> names)
    : song (song), format (format), description (description), extension (extension), names (std::move (names)) {}

    const char* getFormat () override { return format; }
    bool getFileType (FileType& type) override
    {
        type = FileType (description, extension);
        return true;
    }
    // Promises are made only for the song, one per name. Each TestPromise gets the extension both
    // as its type and as its content, which the drop test reads back from the written file.
    bool collectFilePromises (IUnknownList& promises, IUnknown* object, IUnknown*) override
    {
        if (object != song)
            return false;
        for (const char* name : names)
            promises.add (static_cast<IFilePromise*> (new TestPromise (name, extension, extension)), false);
        // A plain object among the promises checks that the handler skips entries that are no file
        // promises.
        promises.add (makeAuto<Unknown> (), true);     // no promise: passed over
        return true;
    }

private:
    IUnknown* song;
    const char* format;
    const char* description;
    const char* extension;
    std::vector<const char*> names;
};

class FileExports : public DragTest
{
protected:
    void SetUp () override
    {
        DragTest::SetUp ();
        for (const char* folder : {"tree/src", "tree/dest"})
            std::filesystem::create_directories (work (folder));
        writeFile (work ("tree/src/file.txt"), "text");
        showTree (work ("tree"));
        song = makeAuto<Unknown> ();
    }

    void TearDown () override
    {
        // The filters are unregistered from the process-wide converter before the base teardown,
        // so no filter outlives its test.
        for (AutoPtr<TestFilter>& filter : filters)
            ObjectConverter::instance ()->unregisterExportFilter (filter);
        filters.clear ();
        DragTest::TearDown ();
    }

    void addFilter (const char* format, const char* description, const char* extension, std::vector<const char*> names)
    {
        filters.push_back (makeAuto<TestFilter> (song, format, description, extension, std::move (names)));
        ObjectConverter::instance ()->registerExportFilter (filters.back ());
    }

    /// The export handler a folder node puts on a drag of the object.
    FileExportDraghandler* dragOver (IDragOperation* drag, const char* listed, const char* over, int32 keys = 0)
    {
        listFolder (listed);
        if (!treeNode->canInsertData (drag, drag, list))
            return nullptr;
        auto* handler = unknownCast<FileExportDraghandler> (drag->getDragHandler ());
        if (handler)
        {
            handler->dragEnter (at (drag, rowOf (over), keys));
            handler->dragOver (at (drag, rowOf (over), keys));
        }
        return handler;
    }

    AutoPtr<IDragOperation> dragOfSong ()
    {
        // An empty file drag with the song as its only item; only the registered test filters know
        // that object.
        AutoPtr<IDragOperation> drag = dragOfFiles ({});
        drag->addItem (song);
        return drag;
    }

    AutoPtr<IUnknown> song;
    std::vector<AutoPtr<TestFilter>> filters;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F (FileExports, EachNewPressOfAModifierChoosesTheNextFormatAndTheDropWritesIt)
{
    // The filter without a format is always written. The two with formats become alternatives, and
    // the first (wav) is chosen at the start.
    addFilter (nullptr, "Cue sheet", "cue", {"Song"});
    addFilter ("wav", "Wave file", "wav", {"Song", "Song"});
    addFilter ("aif", "AIFF file", "aif", {"Song"});
    AutoPtr<IDragOperation> drag = dragOfSong ();
    FileExportDraghandler* handler = dragOver (drag, "", "dest");
    ASSERT_TRUE (handler);
    EXPECT_EQ (spriteLines (*handler), (Lines {"Export to \"dest\"", "Song.cue", "[x] Wave file", "Song.wav", "Song.wav",
                                               "[  ] AIFF file", "Song.aif"}));
    EXPECT_EQ (drag->getResult (), 2);

    struct Step
    {
        int32 keys;
        int32 chosen;
    };
    // As the table shows, the choice moves on to the next format, wrapping from the last to the
    // first, each time the keys change to another non-zero set. Holding the same keys or releasing
    // them all leaves the choice as it is. Worked: {0x10, 0} changes 1 to 0; {0x30} changes it to
    // 1; {0x20} changes it to 0.
    const Step steps[] = {{0x20, 1}, {0x20, 1}, {0, 1}, {0x10, 0}, {0x10 | 0x20, 1}, {0x20, 0}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE ("keys " + std::to_string (step.keys));
        handler->dragOver (at (drag, rowOf ("dest"), step.keys));
        EXPECT_EQ (handler->getSelectedAlternative (), step.chosen);
        EXPECT_EQ (spriteLine (*handler, 2), step.chosen == 0 ? "[x] Wave file" : "[  ] Wave file");
        EXPECT_EQ (spriteLine (*handler, 5), step.chosen == 1 ? "[x] AIFF file" : "[  ] AIFF file");
    }

    // The plain file and the chosen format's files, each name made unique at its turn.
    handler->dragOver (at (drag, rowOf ("dest"), 0));
    // After the table the choice is 0; keys 0 keep it there, and then 0x20 moves it to 1 (AIFF).
    handler->dragOver (at (drag, rowOf ("dest"), 0x20));
    ASSERT_EQ (handler->getSelectedAlternative (), 1);
    handler->drop (at (drag, rowOf ("dest"), 0x20));
    handler->afterDrop (at (drag, rowOf ("dest"), 0x20));
    // Only the plain file and the chosen format are written: no wav file appears.
    EXPECT_EQ (listing (work ("tree/dest")), "Song.aif Song.cue");
    EXPECT_EQ (readFile (work ("tree/dest/Song.aif")), "aif");
    EXPECT_EQ (announcements->count ("FileCreated"), 2);
}

TEST_F (FileExports, OneFormatNeedsNoChoiceAndSameNamesBecomeUnique)
{
    // With a single format there is no choice, so the sprite shows no check lines even with a key
    // held.
    addFilter ("wav", "Wave file", "wav", {"Take", "Take"});
    AutoPtr<IDragOperation> drag = dragOfSong ();
    FileExportDraghandler* handler = dragOver (drag, "", "dest", 0x20);
    ASSERT_TRUE (handler);
    EXPECT_EQ (spriteLines (*handler), (Lines {"Export to \"dest\"", "Take.wav", "Take.wav"}));
    // afterDrop alone writes the files here, and the second "Take" becomes "Take 2".
    handler->afterDrop (at (drag, rowOf ("dest"), 0x20));
    EXPECT_EQ (listing (work ("tree/dest")), "Take 2.wav Take.wav");
}

TEST_F (FileExports, ADraggedDownloadSaysSoAndAFileNodeHandsTheDropToItsFolder)
{
    AutoPtr<IDragOperation> drag = dragOfFiles ({});
    auto promise = makeAuto<TestPromise> ("Track", "wav", "downloaded", false, true);
    drag->addItem (static_cast<IFilePromise*> (promise));
    // The pointer is over a file row; its folder, src, becomes the target.
    FileExportDraghandler* handler = dragOver (drag, "src", "file.txt");
    ASSERT_TRUE (handler);
    EXPECT_EQ (shownTarget (*handler), "src 0");
    EXPECT_EQ (spriteLines (*handler), (Lines {"Download to \"src\"", "Track.wav"}));
    EXPECT_EQ (drag->getResult (), 2);
    handler->afterDrop (at (drag, rowOf ("file.txt"), 0));
    EXPECT_EQ (readFile (work ("tree/src/Track.wav")), "downloaded");
    // The promise marked as a download reports no FileCreated of its own here.
    EXPECT_EQ (announcements->count ("FileCreated"), 0);    // a download announces itself
}

TEST_F (FileExports, AnIllegalNameIsShownAndWrittenLegally)
{
    AutoPtr<IDragOperation> drag = dragOfFiles ({});
    // The name has a parent step, a colon, a slash and a trailing blank.
    auto promise = makeAuto<TestPromise> ("../Mix: 1/2 ", "wav", "mix");
    drag->addItem (static_cast<IFilePromise*> (promise));
    FileExportDraghandler* handler = dragOver (drag, "", "dest");
    ASSERT_TRUE (handler);
    const std::string shown = spriteLine (*handler, 1);
    EXPECT_EQ (shown.find ('/'), std::string::npos) << shown;
    handler->afterDrop (at (drag, rowOf ("dest"), 0));
    // The file is written under the name the sprite showed, so sprite and disk agree.
    EXPECT_EQ (listing (work ("tree/dest")), shown);
    EXPECT_EQ (listing (work ("tree")), "dest src");       // nothing outside the target
}

TEST_F (FileExports, WithoutATargetNothingIsDroppedAndNothingWritten)
{
    addFilter (nullptr, "Cue sheet", "cue", {"Song"});
    AutoPtr<IDragOperation> drag = dragOfSong ();
    // The list shows the browser's top level, whose root is no folder node.
    listFolder ("/");
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    auto* handler = unknownCast<FileExportDraghandler> (drag->getDragHandler ());
    ASSERT_TRUE (handler);
    handler->dragOver (at (drag, Point (10, 390), 0));     // empty space: the browser's root is no folder
    EXPECT_EQ (drag->getResult (), 0);
    // With no target, the header shows only "Export", without a folder name.
    EXPECT_EQ (headerText (*handler), "Export");
    handler->afterDrop (at (drag, Point (10, 390), 0));
    EXPECT_EQ (listing (work ("tree")), "dest src");
    EXPECT_EQ (listing (work ("tree/dest")), "");

    // Nothing that can be written: refused.
    AutoPtr<IDragOperation> other = dragOfFiles ({});
    // No filter promises anything for this object, so the drag is refused.
    other->addItem (makeAuto<Unknown> ());
    EXPECT_FALSE (treeNode->canInsertData (other, other, list));
}
