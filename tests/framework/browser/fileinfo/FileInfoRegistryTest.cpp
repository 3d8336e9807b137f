/*
 * Tests for the file-info registry and the preview component built on it. The registry asks its
 * factories in the order they were added and stops at the first panel it gets. It skips local-only
 * factories for urls that are not local files. When no factory answers, it returns a volume panel
 * for a folder root and a default standard panel for anything else. Factories added through the
 * fixture are kept in `added` and taken out of the singleton registry in TearDown. The preview
 * fixture builds the preview's frame view under a theme that has the panel forms, and reads the
 * shown panel back through the frame's first child.
 */
#include "FileInfoTestSupport.h"

#include "browser/fileinfo/FileInfoFactory.h"
#include "browser/fileinfo/FileInfoRegistry.h"
#include "browser/fileinfo/FilePreviewComponent.h"
#include "browser/fileinfo/StandardFileInfo.h"
#include "browser/fileinfo/VolumeInfoComponent.h"
#include "core/objects/Message.h"
#include "tyx/gui/IContainerView.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tyx {
namespace {

using Testing::FileInfoTest;

/// A panel that takes only urls with its extension, so a preview can keep it.
class ExtensionPanel : public StandardFileInfo
{
public:
    // The extension is compared as given, so "txt" here must match exactly what getExtension
    // reports.
    explicit ExtensionPanel (const String& extension) : extension (extension) {}

    // Because of the &&, the base setFile runs only for a url with this extension. A false answer
    // is what lets the preview replace this panel when the next file has another extension.
    bool setFile (const IUrl& url) override
    {
        String own;
        url.getExtension (own);
        return own == extension && StandardFileInfo::setFile (url);
    }

    String extension;
};

/// Answers an ExtensionPanel for urls with its extension and records every url it is asked about.
class ExtensionFactory : public FileInfoFactory
{
public:
    // localOnly is the base's flag; the registry reads it to keep non-local urls away from this
    // factory.
    ExtensionFactory (const char* extension, bool local) : extension (extension) { localOnly = local; }

    // The name is recorded before the extension check, so `asked` shows every time this factory
    // was consulted, including the times it declined. `made` keeps each panel's address only for
    // identity checks against what the registry or the preview returns.
    IFileInfoComponent* createFileInfo (const IUrl& url) override
    {
        String name;
        url.getName (name, true);
        asked.push_back (name);
        String own;
        url.getExtension (own);
        if (own != extension)
            return nullptr;
        auto* panel = new ExtensionPanel (extension);
        panel->setFile (url);
        made.push_back (panel);
        return panel;
    }

    String extension;
    std::vector<String> asked;
    std::vector<void*> made;
};

class FileInfoRegistryTest : public FileInfoTest
{
protected:
    // Removing every factory this fixture added leaves the shared registry without them for the
    // next test; a test that clears `added` itself takes on that removal.
    void TearDown () override
    {
        for (auto& factory : added)
            FileInfoRegistry::instance ()->removeFactory (factory);
        added.clear ();
        FileInfoTest::TearDown ();
    }

    // The fixture shares one reference to the factory and hands the same object to the registry.
    // The returned raw pointer stays valid while `added` holds it.
    ExtensionFactory* add (const char* extension, bool localOnly)
    {
        auto* factory = new ExtensionFactory (extension, localOnly);
        added.push_back (AutoPtr<ExtensionFactory> ());
        added.back ().share (factory);
        FileInfoRegistry::instance ()->addFactory (factory);
        return factory;
    }

    /// The panel whose view the frame holds, or null.
    static IFileInfoComponent* shownPanel (IView& frame)
    {
        // Any missing link (no child, no container view, or a controller that is no file-info
        // panel) gives null. The result is not retained, so a test that must keep the panel shares
        // it.
        IView* child = frame.getChildren ().getAt (0);
        UnknownPtr<IContainerView> container (child);
        UnknownPtr<IFileInfoComponent> panel (container ? container->getController () : nullptr);
        return panel.get ();
    }

    std::vector<AutoPtr<ExtensionFactory>> added;
};

TEST_F (FileInfoRegistryTest, TheFirstFactoryThatAnswersWinsAndLocalOnlyOnesSeeOnlyLocalFiles)
{
    ExtensionFactory* first = add ("txt", true);
    ExtensionFactory* second = add ("txt", false);
    ExtensionFactory* remote = add ("zip", false);
    writeFile (work ("a.txt"), "a");

    // "a.txt" is local, so the local-only factory is asked first and answers. The second txt
    // factory is never reached.
    AutoPtr<IFileInfoComponent> panel = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl (work ("a.txt"))));
    ASSERT_EQ (first->made.size (), 1u);
    EXPECT_EQ (static_cast<void*> (static_cast<ExtensionPanel*> (panel.get ())), first->made[0]);
    EXPECT_TRUE (second->asked.empty ()) << "the search stops at the first panel";

    // A url the file system does not report as a local file is not offered to a local-only factory.
    Url remoteUrl;
    remoteUrl.setUrl (String ("package://nothing/b.zip"), IUrl::kFile);
    // Because this url is not local, the local-only factory is skipped: its asked count stays at
    // 1. The second txt factory is asked and declines, and the zip factory answers.
    ASSERT_FALSE (isLocalFile (remoteUrl));
    AutoPtr<IFileInfoComponent> other = adopt (FileInfoRegistry::instance ()->createFileInfo (remoteUrl));
    EXPECT_EQ (first->asked.size (), 1u);
    EXPECT_EQ (second->asked.size (), 1u);
    ASSERT_EQ (remote->made.size (), 1u);
    EXPECT_EQ (static_cast<void*> (static_cast<ExtensionPanel*> (other.get ())), remote->made[0]);
}

TEST_F (FileInfoRegistryTest, WithoutAFactoryTheRegistryAnswersVolumeAndDefaultPanels)
{
    writeFile (work ("plain.dat"), "x");
    // The default panel's "fileName" parameter holds the name without its extension: "plain", not
    // "plain.dat".
    AutoPtr<IFileInfoComponent> panel = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl (work ("plain.dat"))));
    ASSERT_TRUE (panel);
    EXPECT_TRUE (panel->isDefault ());
    auto* standard = dynamic_cast<StandardFileInfo*> (panel.get ());
    ASSERT_TRUE (standard);
    EXPECT_EQ (standard->getFormName (), CString ("StandardFileInfo"));
    EXPECT_EQ (standard->getName (), String ("StandardFileInfo"));
    EXPECT_EQ (paramText (*standard, "fileName"), String ("plain"));

    // A folder url for the root gives a volume panel, which does not count as a default panel.
    AutoPtr<IFileInfoComponent> volume = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl ("/", IUrl::kFolder)));
    ASSERT_TRUE (volume);
    EXPECT_FALSE (volume->isDefault ());
    EXPECT_TRUE (dynamic_cast<VolumeInfoComponent*> (volume.get ()));

    AutoPtr<IFileInfoComponent> missing = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl (work ("none/x.y"))));
    EXPECT_TRUE (missing && missing->isDefault ()) << "a url nobody takes still gets a panel";
}

TEST_F (FileInfoRegistryTest, ARemovedFactoryIsNoLongerAsked)
{
    ExtensionFactory* factory = add ("txt", false);
    // keep holds the factory once `added` is cleared, so TearDown does not remove it a second
    // time. removeFactory answers true only while the factory is still registered.
    AutoPtr<ExtensionFactory> keep = added.back ();
    added.clear ();
    EXPECT_TRUE (FileInfoRegistry::instance ()->removeFactory (factory));
    EXPECT_FALSE (FileInfoRegistry::instance ()->removeFactory (factory));
    AutoPtr<IFileInfoComponent> panel = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl (work ("a.txt"))));
    EXPECT_TRUE (factory->asked.empty ());
    EXPECT_TRUE (panel->isDefault ());
}

/// Takes itself out of the registry when it is asked, and answers nothing.
class LeavingFactory : public FileInfoFactory
{
public:
    LeavingFactory () { localOnly = false; }

    // This removes itself from the registry while the registry is walking its factories. The test
    // checks that the next factory is still asked.
    IFileInfoComponent* createFileInfo (const IUrl&) override
    {
        asked++;
        FileInfoRegistry::instance ()->removeFactory (this);
        return nullptr;
    }

    int asked = 0;
};

TEST_F (FileInfoRegistryTest, AFactoryThatRemovesItselfWhileAskedLetsTheSearchGoOn)
{
    auto* leaving = new LeavingFactory;
    // The test's own reference keeps the factory alive after it removes itself. It is added
    // directly rather than through add, so TearDown never touches it.
    AutoPtr<LeavingFactory> keep;
    keep.share (leaving);
    FileInfoRegistry::instance ()->addFactory (leaving);
    ExtensionFactory* after = add ("txt", false);
    AutoPtr<IFileInfoComponent> panel = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl (work ("a.txt"))));
    EXPECT_EQ (keep->asked, 1);
    ASSERT_EQ (after->made.size (), 1u);
    EXPECT_FALSE (FileInfoRegistry::instance ()->removeFactory (leaving)) << "it is gone";
    // A second lookup no longer reaches the removed factory, so asked stays 1.
    panel = adopt (FileInfoRegistry::instance ()->createFileInfo (fileUrl (work ("b.txt"))));
    EXPECT_EQ (keep->asked, 1);
}

class FilePreviewTest : public FileInfoRegistryTest
{
protected:
    void SetUp () override
    {
        FileInfoRegistryTest::SetUp ();
        // The theme must be in place before createView, so the frame and its panels find their
        // forms.
        useFileInfoTheme ();
        preview = makeAuto<FilePreviewComponent> (String ("Preview"), CString ());
        frame = adopt (preview->createView (CString ("FileInfoFrame"), Variant (), Rect (0, 0, 300, 120)));
        ASSERT_TRUE (frame);
    }

    void TearDown () override
    {
        // The frame is released before the preview that made it.
        frame = nullptr;
        preview = nullptr;
        FileInfoRegistryTest::TearDown ();
    }

    // The file is written first, then set on the preview; an empty title leaves the panel to show
    // the file's own name.
    void show (const std::string& path, const char* title = "")
    {
        writeFile (work (path), "x");
        preview->setFile (fileUrl (work (path)), nullptr, String (title));
    }

    AutoPtr<FilePreviewComponent> preview;
    AutoPtr<IView> frame;
};

TEST_F (FilePreviewTest, APanelIsKeptWhileItTakesTheNextFileAndADefaultOneIsReplaced)
{
    add ("txt", true);
    EXPECT_EQ (preview->getFormPrefix (), CString ("Tyx"));
    EXPECT_EQ (frame->getChildren ().count (), 0) << "nothing to show yet";

    show ("a.txt", "Title A");
    AutoPtr<IFileInfoComponent> first;     // held, so a later panel cannot take its address
    first.share (shownPanel (*frame));
    ASSERT_TRUE (first);
    auto* panel = dynamic_cast<ExtensionPanel*> (first.get ());
    ASSERT_TRUE (panel);
    // A non-empty title given to setFile is shown in the panel's "fileName" instead of the file
    // name. The panel's view takes the frame's full 300 by 120.
    EXPECT_EQ (paramText (*panel, "fileName"), String ("Title A"));
    EXPECT_EQ (frame->getChildren ().getAt (0)->getSize (), Rect (0, 0, 300, 120));

    show ("b.txt");
    EXPECT_EQ (shownPanel (*frame), first.get ()) << "the panel takes the second file";
    // With no title, the kept panel shows "b", the name of the second file without its extension.
    EXPECT_EQ (paramText (*panel, "fileName"), String ("b"));

    // The ExtensionPanel refuses a ".dat" url, so a default panel replaces it, still as the
    // frame's only child.
    show ("c.dat");
    AutoPtr<IFileInfoComponent> fallback;
    fallback.share (shownPanel (*frame));
    ASSERT_TRUE (fallback);
    EXPECT_NE (fallback.get (), first.get ());
    EXPECT_TRUE (fallback->isDefault ());
    EXPECT_EQ (frame->getChildren ().count (), 1);

    show ("d.dat");
    EXPECT_NE (shownPanel (*frame), fallback.get ()) << "a default panel is always replaced";
    show ("e.txt");
    EXPECT_TRUE (dynamic_cast<ExtensionPanel*> (shownPanel (*frame))) << "so that a factory gets its chance";
}

TEST_F (FilePreviewTest, ReleaseFileOfTheShownUrlClearsThePreviewAndOfAnotherChangesNothing)
{
    show ("shown.dat", "Shown");
    ASSERT_TRUE (shownPanel (*frame));
    const std::string other = work ("other.dat");
    {
        Url url = fileUrl (other);
        // The Variant holds a pointer to the Url on the stack, so the signal is sent inside the
        // block where the url lives.
        Message message (Signals::kReleaseFile, Variant (static_cast<IUrl*> (&url)));
        channel->signal (message);
    }
    // A release for a url other than the shown one leaves the panel and the title as they were.
    EXPECT_TRUE (shownPanel (*frame));
    EXPECT_EQ (preview->getFileTitle (), String ("Shown"));
    {
        Url url = fileUrl (work ("shown.dat"));
        Message message (Signals::kReleaseFile, Variant (static_cast<IUrl*> (&url)));
        channel->signal (message);
    }
    EXPECT_TRUE (preview->getUrl ().isEmpty ());
    EXPECT_TRUE (preview->getFileTitle ().isEmpty ());
    EXPECT_EQ (preview->getIcon (), nullptr);
    EXPECT_EQ (frame->getChildren ().count (), 0) << "the default panel is dropped";
}

TEST_F (FilePreviewTest, AfterTheFrameIsDestroyedANewFrameShowsTheLastUrl)
{
    show ("first.dat");
    frame = nullptr;                // the frame goes: the preview forgets it
    show ("second.dat", "Second");  // nothing to update
    // After the old frame is gone, setFile only stores the url and title. A new frame shows them,
    // sized to its own 100 by 50 rectangle.
    frame = adopt (preview->createView (CString ("FileInfoFrame"), Variant (), Rect (0, 0, 100, 50)));
    ASSERT_TRUE (frame);
    auto* panel = dynamic_cast<StandardFileInfo*> (shownPanel (*frame));
    ASSERT_TRUE (panel);
    EXPECT_EQ (paramText (*panel, "fileName"), String ("Second"));
    EXPECT_EQ (frame->getChildren ().getAt (0)->getSize (), Rect (0, 0, 100, 50));
    // Only the "FileInfoFrame" name yields a view; any other name gives null.
    EXPECT_EQ (preview->createView (CString ("Other"), Variant (), Rect ()), nullptr);
}

} // namespace
} // namespace Tyx
