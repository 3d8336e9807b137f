/*
 * Runs "Delete" on selected nodes in three steps. The first step is a pass in which each selected
 * node's removeNodes reports what it deleted or took care of. In the second step, nodes reported
 * as deleted become the removal list. In the third step, only the outermost of those leave the
 * browser. The remover keeps itself alive with a reference of its own across the deferred command
 * or the posted message.
 */
#include "browser/nodes/NodeRemover.h"

#include "browser/nodes/BrowserNode.h"
#include "browser/nodes/INodeHost.h"
#include "core/objects/Message.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"

#include <unordered_set>
#include <vector>

namespace Tyx {

NodeRemover::NodeRemover (INodeHost* host, IUnknownList* selection)
{
    // share keeps a reference to the host, so the deferred steps still find the browser.
    browser.share (host);
    selected.setOwnsObjects (true);
    // Nodes are collected only when there is both a selection and a host to resolve it.
    if (selection && browser)
        browser->collectNodes (selected, *selection);
}

NodeRemover::NodeRemover (INodeHost* owner, Container& nodes)
{
    browser.share (owner);
    selected.setOwnsObjects (true);
    // Objects that are not browser nodes are left out.
    for (int32 index = 0; index < nodes.count (); ++index)
        if (Object* node = nodes.at (index))
            BrowserNode::collectNode (selected, node->asUnknown ());
}

NodeRemover::~NodeRemover ()
{
    detachSignals ();
    // The non-owning lists are cleared before the owning list releases the nodes, so they never
    // point at freed nodes.
    pending.removeAll ();
    removed.removeAll ();
    selected.removeAll ();
    browser = nullptr;
}

tresult NodeRemover::queryInterface (UIDRef iid, void** object)
{
    // Answering ICommandHandler lets the desktop send the deferred "perform" back to the remover.
    if (object && answerInterface<ICommandHandler> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool NodeRemover::perform (bool check)
{
    if (!check)
    {
        CommandMsg command;
        command.name = CString ("perform");
        IDesktop* desktop = GetDesktop ();
        // If the desktop does not keep the command, the work runs now.
        if (desktop && desktop->deferCommand (command, this))
        {
            retain ();      // until the desktop sends the command back
            return true;
        }
    }
    return run (check);
}

bool NodeRemover::run (bool check)
{
    checkOnly = check;
    // pending starts as a copy of the selection.
    pending.removeAll ();
    for (int32 index = 0; index < selected.count (); ++index)
        pending.add (selected.at (index));

    if (checkOnly)
    {
        // Checking stops at the first node that takes part.
        for (int32 index = 0; index < selected.count (); ++index)
            if (static_cast<BrowserNode*> (selected.at (index))->removeNodes (*this))
                return true;
        return false;
    }
    // A node that an earlier node marked as removed or handled is no longer pending and is
    // skipped. The loop ends early once nothing is pending.
    for (int32 index = 0; index < selected.count () && !pending.isEmpty (); ++index)
    {
        auto* node = static_cast<BrowserNode*> (selected.at (index));
        if (isPending (node))
            node->removeNodes (*this);
    }
    if (deferRemoval)
    {
        retain ();      // until "removeNodes" arrives
        (new Message (CString ("removeNodes")))->post (this, 0);
    }
    else
        removeFromBrowser ();
    return true;
}

bool NodeRemover::isPending (const BrowserNode* node) const
{
    return node && pending.indexOf (node) >= 0;
}

void NodeRemover::markRemoved (BrowserNode* node)
{
    if (!node)
        return;
    // A duplicate report is recorded once.
    if (removed.indexOf (node) < 0)
        removed.add (node);
    pending.remove (node);
}

void NodeRemover::markHandled (BrowserNode* node)
{
    if (node)
        pending.remove (node);
}

void NodeRemover::removeFromBrowser ()
{
    if (!browser)
        return;
    // The tree view is preferred; the list view is used when there is no tree.
    IItemView* itemView = browser->getTreeView () ? browser->getTreeView () : browser->getListView ();
    UnknownPtr<IView> view (itemView);
    IWindow* window = view ? view->getWindow () : nullptr;
    // Window updates are held during removal and restored to the previous count at the end.
    const int32 previous = window ? window->holdUpdates (1) : 0;
    // A node whose ancestor leaves too goes with that ancestor: taking the ancestor out may free the folders
    // between them, so such nodes are set aside before anything is taken out.
    std::unordered_set<const BrowserNode*> leaving;
    for (int32 index = 0; index < removed.count (); ++index)
        leaving.insert (static_cast<BrowserNode*> (removed.at (index)));
    std::vector<BrowserNode*> outermost;
    // For example, with removed nodes A, a child of A and C, only A and C go to removeNode; the
    // child leaves with A.
    for (int32 index = 0; index < removed.count (); ++index)
    {
        auto* node = static_cast<BrowserNode*> (removed.at (index));
        bool inside = false;
        for (const BrowserNode* above = node->getParent (); above && !inside; above = above->getParent ())
            inside = leaving.count (above) != 0;
        if (!inside)
            outermost.push_back (node);
    }
    // The list is emptied before the browser runs, so it holds no pointers to nodes that are taken
    // out.
    removed.removeAll ();
    // the nodes stay alive in the selected list while the browser takes them out
    for (BrowserNode* node : outermost)
        browser->removeNode (node);
    if (window)
        window->holdUpdates (previous);
}

bool NodeRemover::interpretCommand (const CommandMsg& message)
{
    if (message.name != "perform")
        return false;
    // Runs the deferred delete.
    run (false);
    release ();     // the reference taken when the desktop kept the command
    return true;
}

void NodeRemover::notify (ISubject* subject, IMessage& message)
{
    if (CString (message.getID ()) == "removeNodes")
    {
        removeFromBrowser ();
        release ();     // the reference taken when the message was posted
        return;
    }
    Object::notify (subject, message);
}

} // namespace Tyx
