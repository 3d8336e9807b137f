#include "framework/browser/BrowserTestSupport.h"
#include "support/QuietProgress.h"
#include "browser/fileops/FileExporter.h"

#include "tyx/core/filetypes/FileType.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IProgressNotify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A promise of a file of a name, an extension and a content; it may fail or be a download.
class TestPromise : public Unknown, public IFilePromise
{
public:
    TestPromise (const char* name, const char* extension, const char* content, bool fails = false, bool download = false)
        : name (name), extension (extension), content (content), fails (fails), download (download) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IFilePromise> (this, iid, object) || answerInterface<IFileDescriptor> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool getFileName (String& text) override { text = String (name); return true; }
    bool getFileType (FileType& type) override { type = FileType ("Test", extension); return true; }
    bool getFileSize (int64&) override { return false; }
    bool getFileTime (DateTime&) override { return false; }
    bool isDownload () override { return download; }
    tresult createFile (const IUrl& target, IProgressNotify*) override
    {
        AutoPtr<IStream> stream = adopt (GetFileSystem ()->openStream (target, IFileSystem::kOpenCreate));
        if (!stream)
            return kResultFailed;
        stream->write (content, static_cast<int32> (std::strlen (content)));
        return fails ? kResultFailed : kResultOk;
    }

private:
    const char* name;
    const char* extension;
    const char* content;
    bool fails;
    bool download;
};

/// A dialog that cancels when a text arrives (as a step opens).
class FileExporterTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        std::filesystem::create_directories (work ("Export"));
        exporter = makeAuto<FileExporter> ();
        exporter->setDestination (fileUrl (work ("Export"), IUrl::kFolder));
    }

    bool add (TestPromise* promise)
    {
        AutoPtr<TestPromise> held = adopt (promise);
        return exporter->addPromise (held);
    }

    AutoPtr<FileExporter> exporter;
};

TEST_F (FileExporterTest, NamesAreMadeUniqueAtTheirTurnAndLegal)
{
    ASSERT_TRUE (add (new TestPromise ("Scene", "preset", "first")));
    ASSERT_TRUE (add (new TestPromise ("Scene", "preset", "second")));
    ASSERT_TRUE (add (new TestPromise ("", "preset", "unnamed")));
    ASSERT_TRUE (add (new TestPromise ("Hostile", "/../../escape", "hostile")));
    ASSERT_TRUE (add (new TestPromise ("Dotted", ".hidden", "dotted")));
    ASSERT_TRUE (add (new TestPromise ("a/../b", "txt", "slashed")));
    EXPECT_TRUE (exporter->run (String ()));
    EXPECT_EQ (listing (work ("Export")), "Dotted Exported.preset Hostile Scene 2.preset Scene.preset a_..txt");   // the type replaces "._b"
    EXPECT_EQ (readFile (work ("Export/Scene.preset")), "first");
    EXPECT_EQ (readFile (work ("Export/Scene 2.preset")), "second");
    EXPECT_EQ (listing (work ("")), "Export");
    EXPECT_EQ (announcements->count ("FileCreated"), 6);

    AutoPtr<Iterator> destinations = adopt (exporter->newDestinationIterator ());
    int count = 0;
    while (auto* url = dynamic_cast<Url*> (destinations->next ()))
    {
        char path[4096];
        ASSERT_TRUE (url->toPOSIXPath (path, sizeof (path)));
        EXPECT_TRUE (present (path)) << path;
        count++;
    }
    EXPECT_EQ (count, 6);
}

TEST_F (FileExporterTest, CancelingAfterTwoOfThreeRemovesTheWrittenFiles)
{
    add (new TestPromise ("one", "txt", "1"));
    add (new TestPromise ("two", "txt", "2"));
    add (new TestPromise ("three", "txt", "3"));
    auto dialog = makeAuto<CancelOnText> ("File 3 of 3");
    EXPECT_FALSE (exporter->runWithProgress (*dialog));
    EXPECT_EQ (listing (work ("Export")), "");
    EXPECT_EQ (announcements->count ("FileCreated"), 0);
}

TEST_F (FileExporterTest, AFailedPromiseLeavesNothingAndDownloadsAreLeftAlone)
{
    add (new TestPromise ("broken", "txt", "partial", true));
    add (new TestPromise ("fetched", "txt", "downloaded", false, true));
    EXPECT_TRUE (exporter->hasDownloads ());
    EXPECT_FALSE (exporter->run (String ()));
    EXPECT_EQ (exporter->getBatch ().getResult (), kResultFailed);
    EXPECT_EQ (listing (work ("Export")), "fetched.txt");
    EXPECT_EQ (announcements->count ("FileCreated"), 0);        // a download announces itself
    EXPECT_EQ (GetAlertService ()->countAlerts (), 0);          // the exporter shows no alert of its own

    // Cancelled: the download stays.
    exporter = makeAuto<FileExporter> ();
    exporter->setDestination (fileUrl (work ("Export"), IUrl::kFolder));
    add (new TestPromise ("late", "txt", "late", false, true));
    add (new TestPromise ("never", "txt", "never"));
    auto dialog = makeAuto<CancelOnText> ("File 2 of 2");
    EXPECT_FALSE (exporter->runWithProgress (*dialog));
    EXPECT_EQ (listing (work ("Export")), "fetched.txt late.txt");
}

} // namespace
