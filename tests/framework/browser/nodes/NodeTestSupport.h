#pragma once

// What the file-system node tests share: a temporary tree with the kinds of entries a listing meets, the titles
// of listed nodes, and a browser with a directory node over the tree.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/RootNode.h"
#include "core/containers/ObjectList.h"
#include "support/OutsideTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tyx::Testing {

/// The UTF-8 title of a node.
inline std::string nodeTitle (BrowserNode* node)
{
    return node ? std::string (MutableCString (node->getTitle (), Encoding::kUTF8).str ()) : std::string ();
}

/// The titles of the nodes in the container, in order.
inline std::vector<std::string> nodeTitles (const ObjectList& nodes)
{
    std::vector<std::string> titles;
    for (int32 index = 0; index < nodes.count (); ++index)
        titles.push_back (nodeTitle (static_cast<BrowserNode*> (nodes.at (index))));
    return titles;
}

/// A new folder url of a path for a node (the caller's reference).
inline Url* newFolderUrl (const std::string& path, int32 type = IUrl::kFolder)
{
    auto* url = new Url;
    url->fromPOSIXPath (path.c_str (), type);
    return url;
}

/// The temporary tree "tree": b.txt, a.txt, A/ (with inner.txt), .hidden, .hiddenFolder/, "é x.txt", a link L to
/// the folder A and an unreadable folder "locked".
class NodeTreeTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        top = work ("tree");
        std::filesystem::create_directories (top + "/A");
        std::filesystem::create_directories (top + "/.hiddenFolder");
        std::filesystem::create_directories (top + "/locked");
        for (const char* name : {"b.txt", "a.txt", ".hidden", "\xc3\xa9 x.txt", "A/inner.txt"})
            writeFile (top + "/" + name, name);
        ASSERT_EQ (symlink ((top + "/A").c_str (), (top + "/L").c_str ()), 0);
        chmod ((top + "/locked").c_str (), 0);
    }

    void TearDown () override
    {
        chmod ((top + "/locked").c_str (), 0700);
        BrowserTest::TearDown ();
    }

    /// A directory node over a folder of the tree ("" is the tree itself); the caller's reference.
    Browsable::DirectoryNode* newDirectory (const std::string& relative = std::string (), IUrlFilter* filter = nullptr)
    {
        AutoPtr<Url> url = adopt (newFolderUrl (relative.empty () ? top : top + "/" + relative));
        return new Browsable::DirectoryNode (url, nullptr, filter);
    }

    std::string top;
};

/// A browser (files shown in the tree, a list) whose one top-level node is a directory node over the tree.
class NodeBrowserTest : public NodeTreeTest
{
protected:
    void SetUp () override
    {
        NodeTreeTest::SetUp ();
        browser = makeAuto<Browser> (String ("files"));
        browser->setOptions (Browser::kShowFiles | Browser::kShowList);
        directory = newDirectory ();
        browser->addTopLevelNode (directory);
    }

    void TearDown () override
    {
        browser = nullptr;
        NodeTreeTest::TearDown ();
    }

    /// The node of a path below the tree's node ("a.txt", "A/inner.txt"), made in the browser's tree.
    BrowserNode* node (const std::string& relative)
    {
        return browser->findNodeByPath (CString (("root/tree/" + relative).c_str ()), true, false);
    }

    AutoPtr<Browser> browser;
    Browsable::DirectoryNode* directory = nullptr;  ///< owned by the browser's root
};

} // namespace Tyx::Testing
