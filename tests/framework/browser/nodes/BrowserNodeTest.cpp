// Browser nodes: ordering, sub node listing, kinds, path names, properties and sorted nodes with their pruning.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/browser/Browser.h"
#include "browser/nodes/RootNode.h"
#include "browser/nodes/SortFolderNode.h"
#include "browser/nodes/SortedNode.h"

#include "app/lists/IRecognizer.h"
#include "core/containers/ObjectArray.h"
#include "core/objects/Message.h"
#include "support/References.h"
#include "tyx/base/Variant.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// Collects node titles in order, each through a 256 byte buffer, so a title longer than 255 bytes
// in UTF-8 is cut short.
std::vector<std::string> titlesOf (const Container& nodes)
{
    std::vector<std::string> titles;
    for (int32 index = 0; index < nodes.count (); ++index)
    {
        char text[256] = {};
        // Every entry must be a BrowserNode; the cast is not checked.
        static_cast<BrowserNode*> (nodes.at (index))->getTitle ().toCString (Encoding::kUTF8, text, sizeof (text));
        titles.emplace_back (text);
    }
    return titles;
}

// Lists a folder's sub nodes by flags: 1 gives folders, 2 other nodes, and the default 3 both, in
// the folder's own order.
std::vector<std::string> subTitles (FolderNode& folder, int32 flags = 3)
{
    ObjectArray nodes;
    // The array releases the references that getSubNodes added when it goes out of scope.
    nodes.setOwnsObjects (true);
    folder.getSubNodes (nodes, flags);
    return titlesOf (nodes);
}

String utf8 (const char* text)
{
    String result;
    result.appendCString (Encoding::kUTF8, text);
    return result;
}

/// Sort paths by title, the slash as delimiter; also a sort source that announces a change of its paths.
class PathSorter : public Object, public INodeSorter
{
public:
    // Maps a node title to its sort path, such as "A/B" for folder A and then folder B.
    std::map<std::string, std::string> paths;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<INodeSorter> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // A title missing from paths answers false, and such a node is expected to stay directly under
    // the sorted node, as "free" does.
    bool getSortPath (String& path, IUnknown* node) override
    {
        auto* browserNode = Tyx::unknownCast<BrowserNode> (node);
        char title[256] = {};
        browserNode->getTitle ().toCString (Encoding::kUTF8, title, sizeof (title));
        auto found = paths.find (title);
        if (found == paths.end ())
            return false;
        path = String (found->second.c_str ());
        return true;
    }
    String getPathDelimiters () override { return String ("/"); }
};

/// Holds the sorter that sorted nodes observing it take; a new one is announced by "changed".
class SortSource : public Object
{
public:
    AutoPtr<PathSorter> current;

    // INodeSorter queries go to the current sorter, so replacing current changes what the next
    // query answers. With no current sorter, the query falls to Object.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (current && iid == INodeSorter::iid)
            return current->queryInterface (iid, object);
        return Object::queryInterface (iid, object);
    }
};

/// A sorted node whose build adds the nodes named in a list.
class ListedSortedNode : public SortedNode
{
public:
    // Titles inserted on each build; a change affects only later builds.
    std::vector<std::string> names;
    int builds = 0;

    void buildSubNodes () override
    {
        // Counting builds lets the tests tell a plain listing from a rebuild.
        ++builds;
        for (auto& name : names)
            insertSorted (new BrowserNode (String (name.c_str ())));
    }
};

class TitleRecognizer : public Unknown, public IRecognizer
{
public:
    // Keeps the pointer, so the text must outlive the recognizer; the tests pass literals.
    explicit TitleRecognizer (const char* title) : title (title) {}
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IRecognizer> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    bool recognize (IUnknown* object) override
    {
        auto* node = unknownCast<BrowserNode> (object);
        return node && node->getTitle () == title;
    }
    const char* title;
};

class BrowserNodeTest : public BrowserTest
{
};

} // namespace

TEST_F (BrowserNodeTest, OrdersFoldersFirstThenTitlesIgnoringCase)
{
    auto folderB = makeAuto<FolderNode> (String ("b"));
    auto nodeA = makeAuto<BrowserNode> (String ("a"));
    auto alpha = makeAuto<BrowserNode> (String ("Alpha"));
    auto alphaLower = makeAuto<BrowserNode> (String ("alpha"));
    auto rootZ = makeAuto<RootNode> (nullptr, String ("z"));
    auto sortFolder = makeAuto<SortFolderNode> (String ("y"));
    auto sortedNode = makeAuto<ListedSortedNode> ();
    sortedNode->setTitle (String ("c"));

    // Each row compares left with right and expects -1, 0 or 1, with the reason printed on
    // failure.
    struct Case { Object* left; Object* right; int32 expected; const char* why; };
    const Case cases[] = {
        {folderB, nodeA, -1, "a folder comes first"},
        {nodeA, folderB, 1, "from the other side too"},
        {alpha, alphaLower, 0, "titles ignore case"},
        {rootZ, nodeA, 1, "a root is no folder: by title"},
        {nodeA, rootZ, -1, "and back"},
        {nodeA, sortFolder, 1, "a sort folder counts as a folder for the other side"},
        {sortFolder, nodeA, -1, "a sort folder sorts before a node that puts it first"},
        {sortedNode, nodeA, 1, "a sorted node is no folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (c.left->compare (*c.right), c.expected) << c.why;

    // an object that is no node falls back to the object ordering, from both sides
    auto plain = makeAuto<Object> ();
    // Against an object that is not a node, a node's compare gives the same result as
    // Object::compare.
    EXPECT_EQ (nodeA->compare (*plain), nodeA->Object::compare (*plain));
    EXPECT_EQ (sortFolder->compare (*plain), sortFolder->Object::compare (*plain));
    EXPECT_NE (nodeA->compare (*plain), 0);
}

TEST_F (BrowserNodeTest, ListsSubNodesByKindAndSearchesDepthFirst)
{
    auto folder = makeAuto<FolderNode> (String ("top"));
    folder->addSubNode (new BrowserNode (String ("n1")));
    folder->addSubNode (new FolderNode (String ("F1")));
    folder->addSubNode (new BrowserNode (String ("n2")));
    auto* second = new FolderNode (String ("F2"));
    second->addSubNode (new BrowserNode (String ("deep")));
    folder->addSubNode (second);
    folder->addSubNode (new BrowserNode (String ("n3")));

    struct Case { int32 flags; std::vector<std::string> expected; };
    // The sub nodes are n1, F1, n2, F2 and n3 in insertion order; the flags filter them without
    // reordering.
    const Case cases[] = {
        {1, {"F1", "F2"}},
        {2, {"n1", "n2", "n3"}},
        {3, {"n1", "F1", "n2", "F2", "n3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (subTitles (*folder, c.flags), c.expected) << c.flags;

    // listing retains each node for the list
    ObjectArray nodes;
    nodes.setOwnsObjects (true);
    folder->getSubNodes (nodes, 1);
    // Two references: the folder's own and the one the listing added. Clearing the array drops the
    // count back to one.
    EXPECT_EQ (countOf (second->asUnknown ()), 2u);
    nodes.removeAll ();
    EXPECT_EQ (countOf (second->asUnknown ()), 1u);

    // Found ignoring case, so "f2" finds F2; a matching title that is not a folder gives null.
    EXPECT_EQ (folder->findSubFolder (String ("f2")), second);
    EXPECT_EQ (folder->findSubFolder (String ("n1")), nullptr);     // not a folder
    TitleRecognizer deep ("deep");
    // The search goes down into F2 to find "deep", whose parent chain reaches the folder but no
    // RootNode.
    BrowserNode* found = folder->findNode (deep);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->getParent (), second);
    EXPECT_TRUE (found->isDescendantOf (folder));
    EXPECT_EQ (found->findParentOfType (FolderNode::metaClass), second);
    EXPECT_EQ (found->findParentOfType (RootNode::metaClass), nullptr);
    TitleRecognizer none ("none");
    EXPECT_EQ (folder->findNode (none), nullptr);

    // a removed node is released and loses its parent; detaching hands the reference over
    auto* n2 = static_cast<BrowserNode*> (folder->getSubNode (2));
    // Retained first so the node survives the removal; a count of one afterwards shows the folder
    // let its reference go.
    n2->retain ();
    folder->removeSubNode (n2);
    EXPECT_EQ (n2->getParent (), nullptr);
    EXPECT_EQ (countOf (n2->asUnknown ()), 1u);
    n2->release ();
    // Detaching hands the folder's reference to the caller, so second stays alive until the
    // release at the end. A second detach finds nothing and answers false.
    EXPECT_TRUE (folder->detachSubNode (second));
    EXPECT_FALSE (folder->detachSubNode (second));
    EXPECT_EQ (subTitles (*folder), (std::vector<std::string> {"n1", "F1", "n3"}));
    second->release ();
}

TEST_F (BrowserNodeTest, AnswersItsKindAndPathName)
{
    auto node = makeAuto<BrowserNode> (String ("x"));
    auto root = makeAuto<RootNode> (nullptr, String ("Top"));
    auto sorted = makeAuto<ListedSortedNode> ();

    struct KindCase { BrowserNode* node; const char* name; bool expected; };
    // A type name matches the node's own class, its bases and IBrowserNode; an empty or unknown
    // name gives false.
    const KindCase kinds[] = {
        {node, "IBrowserNode", true}, {root, "IBrowserNode", true}, {root, "FolderNode", true},
        {node, "FolderNode", false},  {root, "RootNode", true},     {node, "BrowserNode", true},
        {node, "NoSuchNode", false},  {node, "", false},
        {sorted, "SortedNode", false},  // hidden classes are not found by name
    };
    for (const KindCase& c : kinds)
        EXPECT_EQ (c.node->isNodeType (CString (c.name)), c.expected) << c.name;
    EXPECT_STREQ (node->getNodeType ().str (), "BrowserNode");
    EXPECT_STREQ (root->getNodeType ().str (), "RootNode");

    // the script method and the property read
    Variant result;
    // Called as a script method, isNodeType answers 1 for a match; a number instead of a string
    // answers 0.
    Message call (CString ("isNodeType"), Variant (String ("FolderNode"), true));
    ASSERT_TRUE (root->invokeMethod (result, call));
    EXPECT_EQ (result.getInt (), 1);
    Message numeric (CString ("isNodeType"), Variant (int32 (5)));
    ASSERT_TRUE (root->invokeMethod (result, numeric));
    EXPECT_EQ (result.getInt (), 0);
    Variant type;
    // The "nodeType" property gives the same text as getNodeType.
    ASSERT_TRUE (root->getProperty (type, MemberID ("nodeType")));
    EXPECT_EQ (String (type.getString ()), "RootNode");

    // the interfaces of a node are the node itself
    UnknownPtr<IBrowserNode> asNode (node->asUnknown ());
    ASSERT_TRUE (asNode);
    EXPECT_EQ (asNode->getTitle (), "x");
    // A node answers ICommandHandler and accepts any command category.
    UnknownPtr<ICommandHandler> handler (node->asUnknown ());
    ASSERT_TRUE (handler);
    EXPECT_TRUE (handler->checkCommandCategory (CString ("Anything")));

    struct PathCase { BrowserNode* node; String title; bool answer; std::string expected; };
    auto untitled = makeAuto<BrowserNode> ();
    auto accented = makeAuto<FolderNode> (utf8 ("\xc3\xa9"));
    auto japanese = makeAuto<FolderNode> (utf8 ("\xe6\x97\xa5\xe6\x9c\xac"));
    // A RootNode names itself "root" whatever its title. Other nodes use their title in UTF-8, and
    // an untitled node answers false with an empty name.
    const PathCase paths[] = {
        {untitled, String (), false, ""},
        {root, String ("Top"), true, "root"},
        {accented, String (), true, "\xc3\xa9"},
        {japanese, String (), true, "\xe6\x97\xa5\xe6\x9c\xac"},
        {node, String (), true, "x"},
    };
    for (const PathCase& c : paths)
    {
        MutableCString name;
        EXPECT_EQ (c.node->getPathName (name), c.answer);
        EXPECT_EQ (std::string (name.str ()), c.expected);
    }
}

TEST_F (BrowserNodeTest, TitleSetWithoutBrowserChangesOnlyTheTitle)
{
    auto folder = makeAuto<FolderNode> (String ("F"));
    auto* node = new BrowserNode (String ("old"));
    folder->addSubNode (node);
    // Under a folder with no browser above it, a node has no host, theme image or search provider,
    // yet setting "title" still takes effect.
    EXPECT_EQ (node->getHost (), nullptr);
    EXPECT_EQ (node->getThemeImage ("anything"), nullptr);
    EXPECT_EQ (node->getSearchProvider (), nullptr);
    EXPECT_TRUE (node->setProperty (MemberID ("title"), Variant (String ("new"), true)));
    EXPECT_EQ (node->getTitle (), "new");
}

// Whatever holds a node may outlive the folder above it: the node then has no parent, and nothing is reached
// through the folder that went.
TEST_F (BrowserNodeTest, ANodeOutlivingItsFolderHasNoParent)
{
    Browser browser (String ("b"));
    auto* top = new FolderNode (String ("top"));
    browser.addTopLevelNode (top);
    auto* middle = new FolderNode (String ("middle"));
    top->addSubNode (middle);
    std::vector<AutoPtr<BrowserNode>> held;
    for (const char* title : {"a", "b", "c", "moved"})
    {
        auto* node = new BrowserNode (String (title));
        middle->addSubNode (node);
        // held keeps its own reference to each node, so the nodes outlive middle.
        held.push_back (retained (node));
    }
    // The host is reached through the parents, up to the browser's top level node.
    ASSERT_EQ (held[1]->getHost (), &browser);
    // moved now names top as its parent although middle still lists it, so it keeps its host after
    // middle goes.
    held[3]->setParent (top);       // named by another folder from now on
    ASSERT_TRUE (top->detachSubNode (middle));
    // When middle is destroyed, the parent of each node it still listed is cleared.
    middle->release ();             // the folder goes; its sub nodes live on in held
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ (held[index]->getParent (), nullptr) << index;
        EXPECT_EQ (held[index]->getHost (), nullptr) << index;
        EXPECT_EQ (held[index]->getSearchProvider (), nullptr) << index;
        EXPECT_FALSE (held[index]->isDescendantOf (top)) << index;
    }
    EXPECT_EQ (held[3]->getParent (), top);
    EXPECT_EQ (held[3]->getHost (), &browser);

    // a folder that lets all its sub nodes go leaves none of them naming it
    auto* kept = new BrowserNode (String ("kept"));
    top->addSubNode (kept);
    const auto keptHeld = retained (kept);
    // removeAllSubNodes releases the folder's reference and clears the parent, leaving keptHeld as
    // the only reference.
    top->removeAllSubNodes ();
    EXPECT_EQ (kept->getParent (), nullptr);
    EXPECT_EQ (countOf (kept->asUnknown ()), 1u);
}

TEST_F (BrowserNodeTest, FolderCloneCopiesItsSubNodes)
{
    auto folder = makeAuto<FolderNode> (String ("F"));
    folder->addSubNode (new BrowserNode (String ("a")));
    folder->addSubNode (new FolderNode (String ("B")));
    // clone returns a new reference, which the AutoPtr takes over; the copy gets new sub nodes
    // rather than the same ones.
    AutoPtr<FolderNode> copy (static_cast<FolderNode*> (folder->clone ()));
    EXPECT_TRUE (copy->isClass (FolderNode::metaClass));
    EXPECT_EQ (subTitles (*copy), (std::vector<std::string> {"a", "B"}));
    EXPECT_NE (copy->getSubNode (0), folder->getSubNode (0));

    Browser browser (String ("b"));
    RootNode root (&browser, String ("r"));
    AutoPtr<RootNode> rootCopy (static_cast<RootNode*> (root.clone ()));
    // A copied root keeps the browser as its host.
    EXPECT_EQ (rootCopy->getHost (), &browser);
}

TEST_F (BrowserNodeTest, SortedNodeBuildsFoldersAlongSortPaths)
{
    auto sorter = makeAuto<PathSorter> ();
    // "A/B" and "a/C" share their first folder; since sub folders are found ignoring case, both
    // end up in one folder titled "A".
    sorter->paths = {{"one", "A/B"}, {"two", "a/C"}};
    auto sorted = makeAuto<ListedSortedNode> ();
    sorted->names = {"one", "two", "free"};
    sorted->setSorter (sorter);

    // before the first listing a node is dropped: it appears with the build
    auto* early = new BrowserNode (String ("early"));
    early->retain ();
    // Before the first build, addNode answers false and releases the node, leaving only the test's
    // own reference.
    EXPECT_FALSE (sorted->addNode (early, nullptr));
    EXPECT_EQ (countOf (early->asUnknown ()), 1u);
    early->release ();

    // Folders come first: A holds B and C, and "free", which has no sort path, sits at the top
    // level.
    EXPECT_EQ (subTitles (*sorted), (std::vector<std::string> {"A", "free"}));
    EXPECT_EQ (sorted->builds, 1);
    FolderNode* a = sorted->findSubFolder (String ("A"));
    ASSERT_NE (a, nullptr);
    EXPECT_TRUE (a->isClass (SortFolderNode::metaClass));
    EXPECT_EQ (subTitles (*a), (std::vector<std::string> {"B", "C"}));
    FolderNode* b = a->findSubFolder (String ("B"));
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (subTitles (*b), (std::vector<std::string> {"one"}));

    // listing again does not rebuild; refresh does
    subTitles (*sorted);
    EXPECT_EQ (sorted->builds, 1);
    // refresh drops the build, so the next listing builds again.
    EXPECT_TRUE (sorted->refresh ());
    subTitles (*sorted);
    EXPECT_EQ (sorted->builds, 2);

    // a node added after the build is placed along its path
    sorter->paths["three"] = "A/B";
    // After a build, addNode places the node along its current path and answers true.
    EXPECT_TRUE (sorted->addNode (new BrowserNode (String ("three")), nullptr));
    a = sorted->findSubFolder (String ("A"));
    b = a->findSubFolder (String ("B"));
    EXPECT_EQ (subTitles (*b), (std::vector<std::string> {"one", "three"}));

    // without a browser, emptying a folder prunes nothing
    while (b->countSubNodes () > 0)
        b->removeSubNode (b->getSubNode (0));
    EXPECT_EQ (a->findSubFolder (String ("B")), b);
}

TEST_F (BrowserNodeTest, SortedNodeInABrowserPrunesTheEmptiedChain)
{
    Browser browser (String ("Nodes"));
    auto sorter = makeAuto<PathSorter> ();
    sorter->paths = {{"one", "A/B"}, {"two", "X/Y/Z"}};
    auto* sorted = new ListedSortedNode ();
    sorted->setTitle (String ("S"));
    sorted->names = {"one", "two"};
    // The browser takes over the reference created by new.
    browser.addTopLevelNode (sorted);
    auto source = makeAuto<SortSource> ();
    source->current = sorter;
    // The node observes the source and asks it for the INodeSorter, so the first listing builds
    // with sorter.
    sorted->setSortSource (source->asUnknown ());
    subTitles (*sorted);

    // B held only "one" and A held only B: both go
    FolderNode* b = sorted->findSubFolder (String ("A"))->findSubFolder (String ("B"));
    // Removing the only node of B empties B and then A, so the chain is pruned up to the sorted
    // node and only X remains.
    b->removeSubNode (b->getSubNode (0));
    EXPECT_EQ (subTitles (*sorted), (std::vector<std::string> {"X"}));

    // a sort source's "changed" makes the next listing rebuild with its sorter
    auto other = makeAuto<PathSorter> ();
    other->paths = {{"one", "Q"}};
    EXPECT_TRUE (sorted->isBuilt ());
    // A change that brings back the same sorter keeps the build.
    source->signalChanged ();
    EXPECT_TRUE (sorted->isBuilt ());    // the same sorter again changes nothing
    source->current = other;
    source->signalChanged ();
    EXPECT_FALSE (sorted->isBuilt ());
    // Rebuilt with other: "one" goes under Q, and "two", which has no path there, sits at the top
    // level.
    EXPECT_EQ (subTitles (*sorted), (std::vector<std::string> {"Q", "two"}));
    EXPECT_EQ (sorted->builds, 2);
    // Stops the node observing the source, which is destroyed before the browser that holds the
    // node.
    sorted->setSortSource (nullptr);
}
