// A browser's search over directory nodes: the focused folder's provider goes to the search component, the
// file system's searcher finds the real files (after a Python walk), hits become file node rows of the
// browser's result list, and a focused hit row reaches the browser. The search runs on the component's worker
// (a UserThread), so this file is one of the thread sanitizer's.

#include "framework/browser/nodes/NodeTestSupport.h"
#include "browser/browser/BrowserSearchResultList.h"
#include "browser/files/FileIcons.h"
#include "browser/search/SearchComponent.h"

#include "support/FakeClock.h"
#include "support/MessageRecorder.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IItemView.h"
#include "tyx/system/ISignalHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

/// What the file system's searcher finds, after Python: a walk that enters no link and no hidden entry and
/// matches names ignoring case; folders (links followed) end in "/".
const char* const kSearchWalkModel = R"(import os, sys
top, terms = sys.argv[1], sys.argv[2].lower ()
hits, stack = [], [top]
while stack:
    try:
        entries = list (os.scandir (stack.pop ()))
    except OSError:
        continue
    for e in entries:
        if e.name.startswith ('.'):
            continue
        if terms in e.name.lower ():
            hits.append (e.path + ('/' if e.is_dir () else ''))
        if e.is_dir (follow_symlinks = False):
            stack.append (e.path)
sys.stdout.write ('\n'.join (hits))
)";

class BrowserSearchTest : public NodeBrowserTest
{
protected:
    void SetUp () override
    {
        NodeBrowserTest::SetUp ();
        clock.emplace (50000);
        // the process's icons take the theme current when they are made
        freshIcons = FileIcons::peekInstance () == nullptr;
        useTheme ("<Images><Image name=\"folderIcon\" width=\"16\" height=\"16\"/>"
                  "<Image name=\"FileIcon:unknown\" width=\"16\" height=\"16\"/></Images>");
        FileIcons::instance ();
        browser->enableSearch ();
        search = browser->getSearchComponent ();
        ASSERT_TRUE (search);
        list = Tyx::unknownCast<Tyx::SearchResultList> (search->getResultViewer ());
        ASSERT_TRUE (list);
        listRecorder = makeAuto<MessageRecorder> ();
        list->addObserver (listRecorder);
        browserRecorder = makeAuto<MessageRecorder> ();
        browser->addObserver (browserRecorder);
    }

    void TearDown () override
    {
        if (list)
            list->removeObserver (listRecorder);
        browser->removeObserver (browserRecorder);
        search = nullptr;
        list = nullptr;
        GetSignalHandler ()->flush ();
        clock.reset ();
        NodeBrowserTest::TearDown ();
    }

    /// Types the terms, lets the clock pass the typing delay and waits for the search to end.
    bool find (const char* terms)
    {
        const int before = listRecorder->count ("changed");
        search->findParameter (CString ("searchTerms"))->setValue (Variant (String (terms)), true);
        clock->advance (2000);
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (20);
        while (!(listRecorder->count ("changed") > before && search->getSearchState () == SearchComponent::kIdle))
        {
            if (std::chrono::steady_clock::now () > deadline)
                return false;
            clock->advance (100);
            GetSignalHandler ()->waitForPending (5);
            GetSignalHandler ()->flush ();
        }
        GetSignalHandler ()->flush ();
        return true;
    }

    /// The POSIX paths of the rows, folders ending in "/".
    std::set<std::string> rowPaths ()
    {
        std::set<std::string> paths;
        for (int32 row = 0; row < list->countItems (); ++row)
        {
            auto* node = Tyx::unknownCast<FileNode> (list->rowAt (row)->asUnknown ());
            EXPECT_TRUE (node && node->getUrl ());
            if (!node || !node->getUrl ())
                continue;
            char path[4096] = {};
            node->getUrl ()->toPOSIXPath (path, sizeof (path));
            std::string text = path;
            if (node->getUrl ()->getType () == IUrl::kFolder && text.back () != '/')
                text += "/";
            paths.insert (text);
        }
        return paths;
    }

    std::set<std::string> model (const char* terms)
    {
        const std::string script = work ("walk.py");
        writeFile (script, kSearchWalkModel);
        std::string output;
        EXPECT_EQ (runCommand ("python3 '" + script + "' '" + top + "' '" + terms + "' 2>/dev/null", output), 0);
        std::set<std::string> paths;
        size_t start = 0;
        while (start < output.size ())
        {
            size_t end = std::min (output.find ('\n', start), output.size ());
            paths.insert (output.substr (start, end - start));
            start = end + 1;
        }
        return paths;
    }

    SearchComponent* search = nullptr;
    Tyx::SearchResultList* list = nullptr;
    AutoPtr<MessageRecorder> listRecorder;
    AutoPtr<MessageRecorder> browserRecorder;
    std::optional<FakeClock> clock;        ///< the typing delay passes on it
    bool freshIcons = false;
};

} // namespace

TEST_F (BrowserSearchTest, FocusingAFolderHandsItsProviderToTheSearch)
{
    EXPECT_EQ (search->getSearchProvider (), nullptr);
    browser->setFocusNode (directory, true);
    EXPECT_EQ (search->getSearchProvider (), static_cast<ISearchProvider*> (directory));
    BrowserNode* inner = node ("A");
    ASSERT_TRUE (inner);
    browser->setFocusNode (inner, true);
    EXPECT_EQ (search->getSearchProvider (), static_cast<ISearchProvider*> (Tyx::unknownCast<DirectoryNode> (inner->asUnknown ())));
    // a file's provider is its folder's
    BrowserNode* file = node ("A/inner.txt");
    ASSERT_TRUE (file);
    browser->setFocusNode (file, true);
    EXPECT_EQ (search->getSearchProvider (), static_cast<ISearchProvider*> (Tyx::unknownCast<DirectoryNode> (inner->asUnknown ())));
}

TEST_F (BrowserSearchTest, TermsGiveFileNodeRowsForTheRealFiles)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    browser->setFocusNode (directory, true);
    for (const char* terms : {"a", "TXT"})
    {
        SCOPED_TRACE (terms);
        ASSERT_TRUE (find (terms));
        const std::set<std::string> expected = model (terms);
        EXPECT_FALSE (expected.empty ());
        EXPECT_EQ (rowPaths (), expected);
        EXPECT_GE (listRecorder->count ("itemAdded"), 1);
    }

    // folder hits carry the folder icon
    ASSERT_TRUE (find ("A"));
    IImage* folderIcon = FileIcons::instance ()->getFolderIcon (false);
    if (freshIcons)
    {
        EXPECT_TRUE (folderIcon);
    }
    int folders = 0;
    for (int32 row = 0; row < list->countItems (); ++row)
    {
        auto* node = Tyx::unknownCast<FileNode> (list->rowAt (row)->asUnknown ());
        if (node->getUrl ()->getType () != IUrl::kFolder)
            continue;
        folders++;
        EXPECT_EQ (node->getIcon (), folderIcon) << nodeTitle (node);
    }
    EXPECT_GE (folders, 1);
}

TEST_F (BrowserSearchTest, AFocusedHitRowReachesTheBrowser)
{
    browser->setFocusNode (directory, true);
    ASSERT_TRUE (find ("inner"));
    ASSERT_EQ (list->countItems (), 1);
    const int focused = browserRecorder->count ("nodeFocused");
    EXPECT_TRUE (list->onItemFocused (ItemIndex {0, 0}));
    EXPECT_EQ (browserRecorder->count ("nodeFocused"), focused + 1);
    // the hit belongs to no browser: the search keeps its provider
    EXPECT_EQ (search->getSearchProvider (), static_cast<ISearchProvider*> (directory));
    EXPECT_FALSE (list->onItemFocused (ItemIndex {0, 5}));
}
