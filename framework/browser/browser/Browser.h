#pragma once

#include "app/components/Component.h"
#include "core/containers/ObjectList.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class BrowserNode;
class IItemTree;
class ITreeItem;
class IUnknownIterator;
class RootNode;

/// The framework's tree browser: a component that owns a tree of browser nodes, keeps an effective root (the
/// node shown at the top, which the user can move) with its chain of ancestors, answers node lookups by path
/// and keeps the item tree current when nodes come, go, change or are rebuilt.
class Browser : public Component
{
    TYX_DECLARE_CLASS (Browser, Component)

public:
    /// Bits of the options.
    enum Options : int32
    {
        kShowFiles = 0x1,           ///< nodes that are not folders are shown in the tree and may be focused
        kShowList = 0x2,            ///< the list view beside the tree view
        kSaveTabs = 0x4,            ///< the tabs go into the application settings
        kRootNavigation = 0x8,      ///< the root can be moved, and a restored tab applies its root path
        kTabMenu = 0x10             ///< the tab entries appear in the browser's context menu
    };

    explicit Browser (const String& name = String (), const String& title = String ());
    ~Browser () override;

    int32 getOptions () const { return options; }
    void setOptions (int32 value) { options = value; }

    /// The root of the node tree, made on first use with the browser's title.
    virtual RootNode* getTreeRoot ();
    /// The effective root: the cached one, else the default root, else the tree root. Borrowed.
    BrowserNode* getRootNode ();
    /// Appends a node (the caller's reference) to the tree root's sub nodes.
    virtual void addTopLevelNode (BrowserNode* node);
    /// A direct sub node of the tree root becomes the root that "Reset Root" returns to.
    void setDefaultRoot (BrowserNode* node);
    BrowserNode* getDefaultRoot ();     ///< the default root, else the tree root

    /// The path names of the node's ancestors and of the node, joined by "/" (UTF-8).
    MutableCString makePath (BrowserNode* node);
    /// The node of a path: along the root chain first, then through the item tree. Null when the path leaves
    /// the effective root's branch or cannot be resolved.
    BrowserNode* findNodeByPath (const CString& path, bool expand, bool acceptAncestor);
    /// The tree item showing the node; with create, a missing one is made by looking its path up expanded.
    ITreeItem* findTreeItem (BrowserNode* node, bool create);
    /// An iterator over the objects of the built tree items below the node's item, or null.
    IUnknownIterator* newChildItemIterator (BrowserNode* node);
    bool isNodeExpanded (BrowserNode* node);

    /// Rebuilds a node's sub nodes and brings the tree up to date.
    void refreshNode (BrowserNode* node, bool keepExpandState);
    /// Shows a node just added to the parent's sub nodes; takes over the caller's reference.
    bool insertNode (BrowserNode* parent, BrowserNode* node, int32 index);
    /// Takes a node out of the tree and out of its parent; false (nothing changed) for a node that is in no
    /// parent and no view.
    bool removeNode (BrowserNode* node);
    /// Redraws a node whose title or icon changed.
    void updateNode (BrowserNode* node);

    IItemTree* getItemTree () const { return itemTree; }

protected:
    virtual void onTreeRootCreated () {}

    int32 options = kShowList;
    RootNode* treeRoot = nullptr;           ///< owned
    BrowserNode* defaultRoot = nullptr;
    BrowserNode* effectiveRoot = nullptr;
    ObjectList rootChain;                   ///< the effective root and its ancestors, top first; owns them
    AutoPtr<IItemTree> itemTree;

    ITreeItem* getTreeRootItem ();
    ITreeItem* putIntoTree (BrowserNode* parent, BrowserNode* node, int32 index, ITreeItem* root);
};

} // namespace Tyx
