#pragma once

#include "app/models/ListViewItem.h"
#include "browser/nodes/IBrowserNode.h"
#include "tyx/app/commands/ICommandHandler.h"

namespace Tyx {

class INodeHost;
class Container;
class IMenu;
class ISearchProvider;
class NodeRemover;
class TranslatedString;

/// An entry of a browser tree: a list row that knows its parent, answers the browser's questions about itself
/// and carries its own commands. The parent is a plain back pointer: folders own their sub nodes, or the views
/// hold what a folder lists. Whatever holds a node may outlive its parent, so a node that goes clears the parent
/// of every node that names it: a node is never reached through a parent that is gone.
class BrowserNode : public ListViewItem, public IBrowserNode, public ICommandHandler
{
    TYX_DECLARE_CLASS (BrowserNode, ListViewItem)

public:
    explicit BrowserNode (const String& title = String (), BrowserNode* parent = nullptr);
    BrowserNode (const BrowserNode& other);     ///< what the list row copies, and the same parent
    BrowserNode& operator= (const BrowserNode&) = delete;
    ~BrowserNode () override;   ///< the nodes that name this one as their parent have none from then on

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return ListViewItem::retain (); }
    uint32 release () override { return ListViewItem::release (); }

    /// The folder above, or null: at the top, once taken out, or once the folder went.
    BrowserNode* getParent () const { return parent; }
    void setParent (BrowserNode* node);     ///< not retained; cleared when that node goes

    virtual INodeHost* getHost ();                  ///< the parent's; null at the top
    virtual void setTitleKey (const TranslatedString& key);
    virtual bool isFolder ();
    virtual bool hasSubNodes ();                    ///< isFolder
    virtual bool canExpand ();
    /// The node's component of a browser path: its title as UTF-8; false when that is empty.
    virtual bool getPathName (MutableCString& name);
    /// The kinds of sub nodes getSubNodes asks for (bits).
    enum SubNodeKinds : int32
    {
        kFolderNodes = 1 << 0,
        kOtherNodes = 1 << 1,
        kAllNodes = kFolderNodes | kOtherNodes
    };
    /// Adds sub nodes (retained by the container) of the kinds the flags (SubNodeKinds) ask for.
    virtual bool getSubNodes (Container& nodes, int32 flags);
    /// Whether the node is of a kind that getSubNodes' flags ask for.
    bool isOfKinds (int32 flags)
    {
        return flags == kAllNodes || (isFolder () ? (flags & kFolderNodes) : (flags & kOtherNodes)) != 0;
    }
    virtual bool drawIcon (const ItemDrawInfo& info);
    virtual bool refresh ();                        ///< true: rebuilt (nothing to rebuild here)
    virtual void removeSubNode (BrowserNode* node);
    virtual bool open ();                           ///< false: let the browser focus the node
    virtual bool removeNodes (NodeRemover& remover);
    /// A command for the node, with the selected nodes when there is a selection (may be null).
    virtual bool handleCommand (const CommandMsg& message, Container* selectedNodes);
    virtual tresult appendContextMenu (IMenu& menu, Container* selectedNodes);
    virtual ISearchProvider* getSearchProvider ();  ///< the parent's; null at the top

    // ICommandHandler
    bool checkCommandCategory (const CString& category) override;   ///< every category
    bool interpretCommand (const CommandMsg& message) override;     ///< handleCommand without selection

    // IBrowserNode
    MutableCString getNodeType () override;
    bool isNodeType (const CString& name) override;
    const String& getTitle () override { return ListViewItem::getTitle (); }
    using ListViewItem::getTitle;

    /// Adds the browser node behind an object (retained into the container); anything else is left out.
    static void collectNode (Container& nodes, IUnknown* object);
    /// True when the node is the parent, the parent's parent and so on.
    bool isDescendantOf (const BrowserNode* node) const;
    /// The nearest ancestor of that class (or derived), or null.
    BrowserNode* findParentOfType (const MetaClass& type) const;
    /// The image of that name in the theme of the node's browser; null without browser or theme.
    IImage* getThemeImage (const char* name);

    int32 compare (const Object& other) const override;   ///< folders first, then titles ignoring case
    Object* clone () const override;

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;       ///< "nodeType" too
    bool setProperty (const MemberID& id, const Variant& value) override; ///< a new title or icon is shown
    bool invokeMethod (Variant& result, Message& call) override;          ///< "isNodeType"

private:
    BrowserNode* parent = nullptr;
    // The nodes whose parent is this one, linked through their own fields (no allocation, constant time either
    // way): whether this node owns them or a view lists them, each forgets this node when it goes.
    BrowserNode* firstChild = nullptr;
    BrowserNode* previousSibling = nullptr;
    BrowserNode* nextSibling = nullptr;

    void unlinkFromParent ();
};

} // namespace Tyx
