/*
 * Keeps one folder node's sub-nodes as a flat, owned list for an item view. setFolder retains the
 * new folder, empties the list, releases the old folder, refills the list from the new folder's
 * sub-nodes and signals a change. getItem and onItemFocused then read that list by position.
 */
#include "controlpanel/app/library/CMFileBrowserModel.h"

#include "browser/browser/Browser.h"
#include "browser/nodes/BrowserNode.h"
#include "tyx/gui/IItemView.h"

namespace Veltaron {

CMFileBrowserModel::CMFileBrowserModel (Tyx::Browser* browser, bool removable)
: CMBrowserModelBase (browser),
  files (10),
  removable (removable)
{
    files.setOwnsObjects (true);
}

CMFileBrowserModel::~CMFileBrowserModel ()
{
    files.removeAll ();
    if (folder)
        folder->release ();
}

void CMFileBrowserModel::setFolder (Tyx::BrowserNode* newFolder)
{
    if (newFolder == folder)
        return;
    // The new folder is retained before the old one is released, so a folder that is still
    // referenced elsewhere is not freed during the swap.
    if (newFolder)
        newFolder->retain ();
    Tyx::BrowserNode* old = folder;
    folder = newFolder;
    files.removeAll ();
    if (old)
        old->release ();
    if (folder)
        folder->getSubNodes (files, Tyx::BrowserNode::kAllNodes);
    signalChanged ();
}

Tyx::BrowserNode* CMFileBrowserModel::getItem (Tyx::int32 position)
{
    if (position < 0 || position >= files.count ())
        return nullptr;
    Tyx::Object* listed = files.at (position);
    // Positions out of range, and entries that are not a BrowserNode, both give null.
    return listed && listed->canCast (Tyx::BrowserNode::metaClass) ? static_cast<Tyx::BrowserNode*> (listed) : nullptr;
}

bool CMFileBrowserModel::onItemFocused (const Tyx::ItemIndex& item)
{
    return browser && browser->focusListedNode (nodeOf (item));
}

} // namespace Veltaron
