// Directory nodes: listings against Python's scandir, filters, unreadable folders, sub nodes made by the
// factory, "New Folder" and the search provider.

#include "framework/browser/nodes/NodeTestSupport.h"
#include "browser/filenodes/FileNodeFactory.h"
#include "browser/search/SearchDescription.h"

#include "core/url/UrlFilter.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/ISearcher.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

/// What a listing shows, after Python: the file system's iterator order (names by bytes), names starting with "."
/// left out, entries that are folders (links followed) first when folders are asked for, then the others.
const char* const kListingModel = R"(import os, sys
top = sys.argv[1]
try:
    entries = sorted (os.scandir (top), key = lambda e: os.fsencode (e.name))
except OSError:
    entries = []
sections = []
for flags in (1, 2, 3):
    folders = [e.name for e in entries if not e.name.startswith ('.') and e.is_dir () and flags & 1]
    files = [e.name for e in entries if not e.name.startswith ('.') and not e.is_dir () and flags & 2]
    sections.append (b'\n'.join (os.fsencode (n) for n in folders + files))
sys.stdout.buffer.write (b'\1'.join (sections))
)";

/// A filter that refuses everything.
class RefusingFilter : public Unknown, public IUrlFilter
{
public:
    // Answers IUrlFilter itself and leaves any other interface to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IUrlFilter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    // Refuses every url, so a directory using this filter lists nothing.
    bool matches (const IUrl&) const override { return false; }
};

class DirectoryNodeTest : public NodeTreeTest
{
protected:
    /// The titles a listing of the node gives for the flags; `answer` gets getSubNodes' answer.
    static std::vector<std::string> list (DirectoryNode& node, int32 flags, bool* answer = nullptr)
    {
        ObjectList nodes;
        // The list owns the listed nodes, so they are freed along with it.
        nodes.setOwnsObjects (true);
        const bool result = node.getSubNodes (nodes, flags);
        if (answer)
            *answer = result;
        // Every listed node must have the listed directory as its parent.
        for (int32 index = 0; index < nodes.count (); ++index)
            EXPECT_EQ (static_cast<BrowserNode*> (nodes.at (index))->getParent (), &node);
        return nodeTitles (nodes);
    }

    /// The model's listings of the folder for the flags 1, 2 and 3.
    std::vector<std::vector<std::string>> model (const std::string& folder)
    {
        // Writes the model script into the work folder and runs it with python3, the folder
        // single-quoted and stderr discarded.
        const std::string script = work ("listing.py");
        writeFile (script, kListingModel);
        std::string output;
        EXPECT_EQ (runCommand ("python3 '" + script + "' '" + folder + "' 2>/dev/null", output), 0);
        // Starts with one listing. A '\1' byte starts the next listing and a newline ends a name;
        // the newline appended to the output flushes the last name. For example,
        // "A\nL\1a.txt\1A\na.txt" gives [A, L], [a.txt], [A, a.txt]. Empty names are skipped, so
        // an empty section stays an empty list.
        std::vector<std::vector<std::string>> listings (1);
        std::string name;
        for (char c : output + '\n')
        {
            if (c == '\n' || c == '\1')
            {
                if (!name.empty ())
                    listings.back ().push_back (name);
                name.clear ();
                if (c == '\1')
                    listings.emplace_back ();
            }
            else
                name += c;
        }
        return listings;
    }
};

} // namespace

TEST_F (DirectoryNodeTest, ListsFoldersFirstInTheIteratorsOrderWithoutHiddenEntries)
{
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    AutoPtr<DirectoryNode> node = adopt (newDirectory ());
    const auto listings = model (top);
    ASSERT_EQ (listings.size (), 3u);
    for (int32 flags : {1, 2, 3})
    {
        SCOPED_TRACE (flags);
        bool answer = false;
        const std::vector<std::string> titles = list (*node, flags, &answer);
        // The model's listings are stored in flag order, so flags 1, 2 and 3 map to indexes 0, 1
        // and 2.
        EXPECT_EQ (titles, listings[size_t (flags - 1)]);
        EXPECT_TRUE (answer);
        EXPECT_FALSE (node->isEmpty ());
    }
    const std::vector<std::string> all = list (*node, 3);
    // Folders come first, including the link L and the unreadable "locked" folder, then the files
    // by bytes. The UTF-8 bytes 0xC3 0xA9 of the accented letter sort after every ASCII name.
    EXPECT_EQ (all, (std::vector<std::string> {"A", "L", "locked", "a.txt", "b.txt", "\xc3\xa9 x.txt"}));
    ASSERT_EQ (all.size (), 6u);
    for (const char* hidden : {".hidden", ".hiddenFolder"})
        EXPECT_EQ (std::count (all.begin (), all.end (), std::string (hidden)), 0);

    // the kinds of nodes: folders and the link to one are directory nodes with the parent's filter
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    node->getSubNodes (nodes, 3);
    for (int32 index = 0; index < nodes.count (); ++index)
    {
        auto* sub = static_cast<BrowserNode*> (nodes.at (index));
        // Given the order above, the first three nodes are the folders.
        const bool folder = index < 3;
        EXPECT_EQ (sub->isFolder (), folder) << nodeTitle (sub);
        EXPECT_EQ (Tyx::unknownCast<DirectoryNode> (sub->asUnknown ()) != nullptr, folder) << nodeTitle (sub);
        // Every sub node is a FileNode, folders included.
        EXPECT_TRUE (Tyx::unknownCast<FileNode> (sub->asUnknown ()));
    }
}

TEST_F (DirectoryNodeTest, ARefusingFilterOrAnUnreadableFolderListsNothing)
{
    AutoPtr<RefusingFilter> filter = makeAuto<RefusingFilter> ();
    // An empty name stands for the top folder itself.
    AutoPtr<DirectoryNode> refusing = adopt (newDirectory (std::string (), filter));
    bool answer = true;
    EXPECT_TRUE (list (*refusing, 3, &answer).empty ());
    // getSubNodes answers false when nothing was listed.
    EXPECT_FALSE (answer);
    EXPECT_TRUE (refusing->isEmpty ());

    // the filter goes on to the folders it lists
    AutoPtr<UrlFilter> accepting = makeAuto<UrlFilter> ();
    AutoPtr<DirectoryNode> filtered = adopt (newDirectory (std::string (), accepting));
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    filtered->getSubNodes (nodes, 1);
    ASSERT_FALSE (nodes.isEmpty ());
    // A sub folder carries the parent's filter object itself.
    EXPECT_EQ (Tyx::unknownCast<DirectoryNode> (nodes.at (0)->asUnknown ())->getUrlFilter (), accepting.get ());

    if (geteuid () == 0)
        GTEST_SKIP () << "root reads every folder";
    AutoPtr<DirectoryNode> locked = adopt (newDirectory ("locked"));
    answer = true;
    EXPECT_TRUE (list (*locked, 3, &answer).empty ());
    EXPECT_FALSE (answer);
    EXPECT_TRUE (locked->isEmpty ());
    // An unreadable folder is treated as empty and raises neither an alert nor a pending error.
    EXPECT_EQ (GetAlertService ()->countAlerts (), 0);
    EXPECT_EQ (GetErrorHandler ()->countPending (), 0);
}

TEST_F (DirectoryNodeTest, NoUrlOrAFileUrlListsNothing)
{
    // One node has no url at all; the other is given a file url.
    DirectoryNode* nodes[] = {new DirectoryNode (), nullptr};
    AutoPtr<Url> file = adopt (newFolderUrl (top + "/a.txt", IUrl::kFile));
    nodes[1] = new DirectoryNode (file);
    for (DirectoryNode* node : nodes)
    {
        bool answer = true;
        EXPECT_TRUE (list (*node, 3, &answer).empty ());
        EXPECT_FALSE (answer);
        EXPECT_TRUE (node->isEmpty ());
        // Both nodes were made with new, so each one is released here.
        node->release ();
    }
}

TEST_F (NodeBrowserTest, ANewEntryIsShownAtTheEndOfItsFolder)
{
    browser->setFocusNode (directory, true);
    ASSERT_EQ (browser->getListModel ()->countItems (), 6);
    writeFile (top + "/0 new.txt", "new");
    // The name "0 new" sorts first by bytes, yet the node is appended at index 6, the end of the
    // list.
    EXPECT_TRUE (directory->addSubNodeForUrl (fileUrl (top + "/0 new.txt")));
    ASSERT_EQ (browser->getListModel ()->countItems (), 7);
    BrowserNode* added = browser->getListModel ()->getListedNode (6);
    EXPECT_EQ (nodeTitle (added), "0 new.txt");
    EXPECT_EQ (added->getParent (), directory);
    EXPECT_TRUE (Tyx::unknownCast<FileNode> (added->asUnknown ()));

    // a node of no browser shows nothing
    AutoPtr<DirectoryNode> loose = adopt (newDirectory ("A"));
    EXPECT_FALSE (loose->addSubNodeForUrl (fileUrl (top + "/0 new.txt")));
}
