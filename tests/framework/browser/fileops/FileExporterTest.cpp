/*
 * Tests FileExporter, which writes promised files into a destination folder. Each test creates an
 * Export work folder, points a fresh exporter at it, and hands it TestPromise objects through add.
 * It then runs the exporter, either plainly or with a progress dialog that cancels. The checks
 * cover the folder listing, the file contents, the FileCreated announcements and the destination
 * URLs the exporter reports.
 */
#include "framework/browser/BrowserTestSupport.h"
#include "framework/browser/TestPromise.h"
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

/// A dialog that cancels when a text arrives (as a step opens).
class FileExporterTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // The folder must exist before it is set as the destination, because the exporter is only
        // given its URL.
        std::filesystem::create_directories (work ("Export"));
        exporter = makeAuto<FileExporter> ();
        exporter->setDestination (fileUrl (work ("Export"), IUrl::kFolder));
    }

    bool add (TestPromise* promise)
    {
        // adopt takes over the reference made by the caller's new, so each promise is released
        // once the exporter no longer holds it.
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
    // An empty name becomes "Exported", a type made of path parts is dropped, and slashes turn
    // into underscores.
    EXPECT_EQ (listing (work ("Export")), "Dotted Exported.preset Hostile Scene 2.preset Scene.preset a_..txt");   // the type replaces "._b"
    EXPECT_EQ (readFile (work ("Export/Scene.preset")), "first");
    EXPECT_EQ (readFile (work ("Export/Scene 2.preset")), "second");
    // Nothing escaped from the Export folder into the work folder.
    EXPECT_EQ (listing (work ("")), "Export");
    EXPECT_EQ (announcements->count ("FileCreated"), 6);

    // Every destination the exporter reports must exist on disk, one for each of the six written
    // files.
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
    // The dialog cancels as the third step opens, after two files have been written, and those two
    // are removed again.
    auto dialog = makeAuto<CancelOnText> ("File 3 of 3");
    EXPECT_FALSE (exporter->runWithProgress (*dialog));
    EXPECT_EQ (listing (work ("Export")), "");
    EXPECT_EQ (announcements->count ("FileCreated"), 0);
}

TEST_F (FileExporterTest, AFailedPromiseLeavesNothingAndDownloadsAreLeftAlone)
{
    // The first promise writes part of its content and then fails. The second counts as a
    // download, which makes hasDownloads true.
    add (new TestPromise ("broken", "txt", "partial", true));
    add (new TestPromise ("fetched", "txt", "downloaded", false, true));
    EXPECT_TRUE (exporter->hasDownloads ());
    EXPECT_FALSE (exporter->run (String ()));
    EXPECT_EQ (exporter->getBatch ().getResult (), kResultFailed);
    // Only the download remains; the failed promise's partial file is removed.
    EXPECT_EQ (listing (work ("Export")), "fetched.txt");
    EXPECT_EQ (announcements->count ("FileCreated"), 0);        // a download announces itself
    EXPECT_EQ (GetAlertService ()->countAlerts (), 0);          // the exporter shows no alert of its own

    // Cancelled: the download stays.
    exporter = makeAuto<FileExporter> ();
    exporter->setDestination (fileUrl (work ("Export"), IUrl::kFolder));
    add (new TestPromise ("late", "txt", "late", false, true));
    add (new TestPromise ("never", "txt", "never"));
    // Canceling at the second step leaves the download "late" in place and never writes "never".
    auto dialog = makeAuto<CancelOnText> ("File 2 of 2");
    EXPECT_FALSE (exporter->runWithProgress (*dialog));
    EXPECT_EQ (listing (work ("Export")), "fetched.txt late.txt");
}

} // namespace
