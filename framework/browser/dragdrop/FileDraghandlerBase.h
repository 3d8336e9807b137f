#pragma once

#include "app/dragdrop/DragHandler.h"
#include "core/url/Url.h"
#include "tyx/app/models/IItemDragVerifier.h"

namespace Tyx {

class INodeHost;
class BrowserNode;
class IItemView;

} // namespace Tyx

namespace Tyx::Browsable {

/// What the file drop targets of a browser share: the folder node under the pointer that would take the drop
/// (with its url), the decision which item of the view is that target (the item view's own drag handler asks
/// verifyTarget on every step), and the tests a target folder passes.
///
/// The target node is retained: a refresh during the drag ("FileCreated", "PackagesChanged") may free the
/// browser's nodes, and subclasses still read the node after the drop.
class FileDraghandlerBase : public DragHandler, public IItemDragVerifier
{
    TYX_DECLARE_CLASS (FileDraghandlerBase, DragHandler)

public:
    /// Bits of the flags.
    enum Flags : int32
    {
        kSearchParents = 1 << 0     ///< a node that refuses the drop hands it to its nearest ancestor that takes it
    };

    /// With an item view on the view and a browser, the item view's own drag handler (mode 2, asking this
    /// verifier) becomes the child handler.
    FileDraghandlerBase (IView* view, INodeHost* browser);
    ~FileDraghandlerBase () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IItemDragVerifier, else DragHandler's
    uint32 retain () override { return DragHandler::retain (); }
    uint32 release () override { return DragHandler::release (); }

    // IItemDragVerifier
    /// The node behind the item becomes the target when it takes the drop (with kSearchParents, its nearest
    /// ancestor that does; the item then names that ancestor). Over no item, the browser's effective root, at
    /// position kInView.
    bool verifyTarget (ItemIndex& item, int32* position) override;

    /// The target url becomes a copy of the url.
    virtual void setTargetUrl (const IUrl& url);
    /// The node when it may take the drop (a local, writable folder node with a url), else null.
    virtual BrowserNode* acceptTargetNode (BrowserNode* node);

    /// The node acceptTargetNode answers becomes the target (retained) and its url the target url; false, with
    /// nothing changed, when it answers null.
    bool setTargetNode (BrowserNode* node);
    /// Drops the target node; the target url stays as it was.
    void clearTargetNode ();
    /// The format with "%(1)" replaced by the target folder's name.
    String formatTargetText (const String& format) const;

    INodeHost* getHost () const { return browser; }
    BrowserNode* getTargetNode () const { return targetNode; }     ///< borrowed; null while there is no target
    const Url& getTargetUrl () const { return targetUrl; }
    IItemView* getItemView () const { return itemView; }            ///< borrowed; null when the view has none
    int32 getFlags () const { return flags; }

protected:
    AutoPtr<IItemView> itemView;
    INodeHost* browser = nullptr;         ///< not retained: the browser outlives the drags over its views
    AutoPtr<BrowserNode> targetNode;
    Url targetUrl;
    int32 flags = 0;
};

} // namespace Tyx::Browsable
