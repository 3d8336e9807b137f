/*
 * Adapts a browser's nodes to an item list. An item index is either a list position, resolved
 * through the subclass's getItem, or a node object itself, and nodeOf turns both into a node.
 * Titles, icons, details and drawing read that node. Menus and commands go to the selected nodes,
 * except the delete command, which collects the selected file nodes and hands them to the file
 * remover. Drag-and-drop checks and inserts defer to the browser, with the item's node as the
 * target.
 */
#include "controlpanel/app/library/CMBrowserModelBase.h"

#include "controlpanel/app/library/ILibraryBrowser.h"
#include "controlpanel/app/library/LibraryFileRemover.h"
#include "controlpanel/app/library/YVMBrowserComponentBase.h"

#include "app/models/ItemModelPainter.h"
#include "browser/browser/Browser.h"
#include "browser/filenodes/FileNode.h"
#include "core/containers/ObjectList.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/Graphics.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IPopupSelector.h"

#include <vector>

namespace Veltaron {

namespace {

/// The url of a node that stands for a file (not a folder), or null.
Tyx::Url* presetFileOf (Tyx::BrowserNode* node)
{
    // Folders and nodes that are not file nodes give null, so deletion never collects them.
    if (!node || node->isFolder () || !node->canCast (Tyx::Browsable::FileNode::metaClass))
        return nullptr;
    return static_cast<Tyx::Browsable::FileNode*> (node)->getUrl ();
}

} // namespace

CMBrowserModelBase::CMBrowserModelBase (Tyx::Browser* browser) : browser (browser) {}

CMBrowserModelBase::~CMBrowserModelBase ()
{
    if (columns)
        columns->release ();
    detachSignals ();
}

Tyx::tresult CMBrowserModelBase::queryInterface (Tyx::UIDRef iid, void** object)
{
    if (object && Tyx::answerInterface<Tyx::IItemModel> (this, iid, object))
        return Tyx::kResultOk;
    return Object::queryInterface (iid, object);
}

void CMBrowserModelBase::setColumns (Tyx::IColumnHeaderList* list)
{
    // The new list is retained before the old one is released, so setting the current list again
    // does not free it.
    if (list)
        list->retain ();
    if (columns)
        columns->release ();
    columns = list;
}

Tyx::CString CMBrowserModelBase::getColumnID (Tyx::int32 column) const
{
    // Without a list, or for a column the list has no ID for, the ID is empty.
    const char* id = columns ? columns->getColumnID (column) : nullptr;
    return Tyx::CString (id ? id : "");
}

Tyx::BrowserNode* CMBrowserModelBase::nodeOf (const Tyx::ItemIndex& item)
{
    // Kind 0 is a list position limited to the int32 range: value 3 asks getItem(3), and value -1
    // gives null. Any other kind is resolved as an object and cast to a node.
    if (item.kind == 0)
        return item.value >= 0 && item.value <= 0x7FFFFFFF ? getItem (Tyx::int32 (item.value)) : nullptr;
    return Tyx::unknownCast<Tyx::BrowserNode> (resolveObject (item));
}

bool CMBrowserModelBase::getItemTitle (Tyx::String& title, const Tyx::ItemIndex& item)
{
    Tyx::BrowserNode* node = nodeOf (item);
    if (!node || !node->canCast (Tyx::Browsable::FileNode::metaClass))
        return false;
    Tyx::Url* url = static_cast<Tyx::Browsable::FileNode*> (node)->getUrl ();
    if (!url)
        return false;
    url->getName (title, false);
    return true;
}

Tyx::IImage* CMBrowserModelBase::getItemIcon (const Tyx::ItemIndex& item)
{
    Tyx::BrowserNode* node = nodeOf (item);
    return node ? node->getIcon () : nullptr;
}

bool CMBrowserModelBase::getItemDetail (Tyx::Variant& value, const Tyx::ItemIndex& item, Tyx::int32 column)
{
    Tyx::BrowserNode* node = nodeOf (item);
    return node && node->getColumnDetail (value, getColumnID (column));
}

bool CMBrowserModelBase::drawItemDetail (const Tyx::ItemIndex& item, Tyx::int32 column, const Tyx::ItemDrawInfo& info)
{
    Tyx::BrowserNode* node = nodeOf (item);
    if (!node)
        return false;
    // Only columns 0 and 1 are drawn here; any other column answers false.
    if (column == 1)
    {
        Tyx::String title;
        if (!getItemTitle (title, item))
            return false;
        Tyx::ItemModelPainter::drawText (info, title, Tyx::kAlignLeft, true);
        return true;
    }
    if (column == 0)
    {
        Tyx::IImage* icon = panel ? panel->getFileIcon () : nullptr;
        Tyx::ItemModelPainter::drawIcon (info, icon ? icon : node->getIcon (), true);
        return true;
    }
    return false;
}

bool CMBrowserModelBase::getColumns (Tyx::IColumnHeaderList& receiver)
{
    if (!columns)
        return false;
    receiver.copyFrom (*columns);
    return true;
}

Tyx::IUnknown* CMBrowserModelBase::getItemObject (const Tyx::ItemIndex& item)
{
    Tyx::BrowserNode* node = nodeOf (item);
    return node ? node->getItemObject () : nullptr;
}

bool CMBrowserModelBase::appendItemMenu (Tyx::IMenu& menu, const Tyx::ItemIndex& item, Tyx::IUnknownList* selection)
{
    Tyx::BrowserNode* node = nodeOf (item);
    if (!node)
        node = browser ? browser->getRootNode () : nullptr;   // the empty area: the root's menu
    if (!node)
        return false;
    // The list owns what it collects and releases it when it goes out of scope.
    Tyx::ObjectList selected;
    selected.setOwnsObjects (true);
    if (selection)
        browser->collectNodes (selected, *selection);
    // Only kResultOk counts as a filled menu.
    return node->appendContextMenu (menu, &selected) == Tyx::kResultOk;
}

bool CMBrowserModelBase::interpretItemCommand (const Tyx::CommandMsg& command, const Tyx::ItemIndex& item,
                                               Tyx::IUnknownList* selection)
{
    Tyx::ObjectList selected;
    selected.setOwnsObjects (true);
    // An explicit selection wins; otherwise the clicked item's node alone is the target.
    if (selection && browser)
        browser->collectNodes (selected, *selection);
    else if (Tyx::BrowserNode* node = nodeOf (item))
    {
        // Retained because the owning list releases it; if adding fails, the retain is undone
        // here.
        node->retain ();
        if (!selected.add (node))
            node->release ();
    }

    if (command.category == "Edit" && command.name == "Delete")
    {
        std::vector<Tyx::Url> files;
        for (Tyx::int32 i = 0; i < selected.count (); i++)
            if (Tyx::Url* url = presetFileOf (static_cast<Tyx::BrowserNode*> (selected.at (i))))
                files.push_back (*url);
        // A check-only command answers whether any selected file could be removed, and removes
        // nothing.
        if (command.isCheckOnly ())
            return !files.empty ();
        // The files are gone once this returns: the nodes do not get the command as well, which would ask and
        // remove a second time.
        Tyx::UnknownPtr<ILibraryBrowser> list (browser ? browser->asUnknown () : nullptr);
        // Answers true unless the remover reports kDeclined.
        return LibraryFileRemover::removeFiles (files, list) != LibraryFileRemover::kDeclined;
    }

    bool handled = false;
    for (Tyx::int32 i = 0; i < selected.count (); i++)
        if (auto* node = static_cast<Tyx::BrowserNode*> (selected.at (i)))
            handled = node->handleCommand (command, &selected) || handled;
    return handled;
}

bool CMBrowserModelBase::canInsertData (const Tyx::ItemIndex& item, Tyx::IUnknown* data)
{
    // The session is null when the data is not a drag session.
    Tyx::UnknownPtr<Tyx::IDragSession> session (data);
    return browser && browser->canInsertData (nodeOf (item), data, session, nullptr);
}

bool CMBrowserModelBase::insertData (const Tyx::ItemIndex& item, Tyx::IUnknown* data)
{
    Tyx::UnknownPtr<Tyx::IDragSession> session (data);
    return browser && browser->insertData (nodeOf (item), data, session);
}

} // namespace Veltaron
