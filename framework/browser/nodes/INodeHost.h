#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class BrowserNode;
class Container;
class CString;
class FileRenamer;
class IDragSession;
class IItemView;
class ITheme;
class IUnknownList;
class IView;
class MutableCString;
struct ItemIndex;

/// What a node asks of the tree that shows it (the browser): the node's side of the browser, so that nodes
/// never reach into the browser itself. A node finds its host through its parents (BrowserNode::getHost); the
/// node remover and the file drag handlers are handed it. It holds only what those callers use: the browser's
/// own models call the browser.
class INodeHost : public IUnknown
{
public:
    /// Rebuilds a node's sub nodes and brings the tree up to date.
    virtual void refreshNode (BrowserNode* node, bool keepExpandState) = 0;
    /// Shows a node just added to the parent's sub nodes; takes over the caller's reference.
    virtual bool insertNode (BrowserNode* parent, BrowserNode* node, int32 index) = 0;
    /// Takes a node out of the tree and out of its parent; false (nothing changed) for a node that is in no
    /// parent and no view.
    virtual bool removeNode (BrowserNode* node) = 0;
    /// Redraws a node whose title or icon changed.
    virtual void updateNode (BrowserNode* node) = 0;
    /// Focuses a folder; true when a node was focused.
    virtual bool setFocusNode (BrowserNode* node, bool select) = 0;
    /// The node of a path (path names joined by "/", UTF-8), or null.
    virtual BrowserNode* findNodeByPath (const CString& path, bool expand, bool acceptAncestor) = 0;
    /// The path names of the node's ancestors and of the node, joined by "/" (UTF-8).
    virtual MutableCString makePath (BrowserNode* node) = 0;
    /// The theme the nodes take their images from, or null.
    virtual ITheme* getTheme () = 0;
    /// The node behind an item of one of the host's views, or null.
    virtual BrowserNode* nodeForItem (IItemView* itemView, const ItemIndex& item) = 0;
    /// The node shown at the top. Borrowed.
    virtual BrowserNode* getRootNode () = 0;

    /// The renamer "Rename File" uses for the node (the caller's reference), or null for the standard one.
    virtual FileRenamer* createRenamer (BrowserNode* node) = 0;
    /// Puts a handler for a drop of files onto a folder on the session; false when the data holds none.
    virtual bool installFileDropHandler (IUnknown* data, IDragSession* session, IView* view) = 0;
    /// Resolves the items of a view's selection to nodes (retained into the container).
    virtual void collectNodes (Container& nodes, IUnknownList& selection) = 0;
    virtual IItemView* getTreeView () const = 0;    ///< the view showing the tree, or null
    virtual IItemView* getListView () const = 0;    ///< the view showing a folder's nodes, or null

    static constexpr UIDBytes iid = uidFromText ("{c3f0a4d2-5e7b-4b19-9a61-2d8e47f0b5c3}");
};

} // namespace Tyx
