#pragma once

#include "core/containers/ObjectList.h"
#include "core/objects/Object.h"
#include "tyx/app/commands/ICommandHandler.h"

namespace Tyx {

class BrowserNode;
class INodeHost;
class IUnknownList;

/// Carries out "Delete" on selected nodes. The desktop may keep the work for later and send "perform" back; a
/// node kind may ask for the nodes to leave the browser only on a posted "removeNodes" (deferRemoval). The
/// remover holds a reference of its own while either is outstanding, and holds its browser, which a closed window
/// or a terminated component may otherwise free before the deferred step runs.
class NodeRemover : public Object, public ICommandHandler
{
public:
    /// The nodes the host resolves the selection to, retained.
    NodeRemover (INodeHost* host, IUnknownList* selection);
    /// The container's nodes, retained.
    NodeRemover (INodeHost* host, Container& nodes);
    ~NodeRemover () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    /// Checking: whether any node takes part. Deleting: hands the work to the desktop, or does it now. True
    /// when deleting.
    bool perform (bool checkOnly);
    /// A node kind reports a node it deleted: it leaves the browser afterwards.
    void markRemoved (BrowserNode* node);
    /// A node kind reports a node it took care of without deleting it.
    void markHandled (BrowserNode* node);

    bool isCheckOnly () const { return checkOnly; }
    void setDeferRemoval (bool state) { deferRemoval = state; }
    INodeHost* getHost () const { return browser.get (); }
    const ObjectList& getSelected () const { return selected; }
    bool isPending (const BrowserNode* node) const;

    // ICommandHandler
    bool checkCommandCategory (const CString&) override { return true; }
    bool interpretCommand (const CommandMsg& message) override;     ///< "perform"

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;    ///< "removeNodes"

private:
    bool checkOnly = false;
    bool deferRemoval = false;
    AutoPtr<INodeHost> browser;
    ObjectList selected;        ///< owns its nodes
    ObjectList pending;         ///< not owning
    ObjectList removed;         ///< not owning; the selected list keeps them alive

    bool run (bool check);
    void removeFromBrowser ();
};

} // namespace Tyx
