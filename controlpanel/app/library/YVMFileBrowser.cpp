/*
 * Implements the panel's file browser, a FileBrowser that also answers ILibraryBrowser. It owns
 * the list model (CMFileBrowserModel), made when the first list view attaches and set on each
 * later view. Tree refreshes and removals keep the model's folder on live nodes, setting it to
 * null before setting it again so the model rereads. Selection queries and list commands read the
 * list view's selected items through the model. Drops from other sources go to the panel's
 * importFile, and renaming goes through CMFileRenamer for native, writable files.
 */
#include "controlpanel/app/library/YVMFileBrowser.h"

#include "controlpanel/app/library/CMFileBrowserModel.h"
#include "controlpanel/app/library/CMFileRenamer.h"
#include "controlpanel/app/library/YVMBrowserComponent.h"

#include "app/controls/CreateInstance.h"
#include "app/dragdrop/DraggedObjects.h"
#include "app/dragdrop/NullDragHandler.h"
#include "browser/filenodes/FileNode.h"
#include "core/containers/UnknownList.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

namespace Veltaron {

namespace {

/// The url of a node that stands for a file (not a folder), or null.
Tyx::Url* fileUrlOf (Tyx::BrowserNode* node)
{
    // canCast is checked before the static_cast, and folder nodes are excluded even when they are
    // file nodes.
    if (!node || node->isFolder () || !node->canCast (Tyx::Browsable::FileNode::metaClass))
        return nullptr;
    return static_cast<Tyx::Browsable::FileNode*> (node)->getUrl ();
}

} // namespace

YVMFileBrowser::YVMFileBrowser (YVMBrowserComponent* controller)
: FileBrowser (Tyx::String ("BrowserList"), Tyx::String ("Browser")),
  controller (controller)
{
}

YVMFileBrowser::~YVMFileBrowser ()
{
    // The model was made with new in attachListView; this releases that reference.
    if (fileList)
        fileList->release ();
}

Tyx::tresult YVMFileBrowser::queryInterface (Tyx::UIDRef iid, void** object)
{
    if (Tyx::answerInterface<ILibraryBrowser> (this, iid, object))
        return Tyx::kResultOk;
    return FileBrowser::queryInterface (iid, object);
}

void YVMFileBrowser::attachListView (Tyx::IItemView* view)
{
    // Only the first attach makes the model; later views share it.
    if (!fileList)
    {
        fileList = new CMFileBrowserModel (this, true);
        fileList->setPanel (controller);
        if (Tyx::AutoPtr<Tyx::IColumnHeaderList> columns = Tyx::createInstance<Tyx::IColumnHeaderList> (Tyx::kColumnHeaderListClass))
        {
            // Widths of 26 and 180 for the icon and name columns.
            columns->addColumn (26, "ic", Tyx::String ("icon"), 0, 0);
            columns->addColumn (180, "file", Tyx::String ("detail"), 0, 0);
            fileList->setColumns (columns);
        }
    }
    if (view)
        view->setItemModel (fileList->asUnknown ());
}

Tyx::IView* YVMFileBrowser::createListView (const Tyx::Rect& size)
{
    Tyx::AutoPtr<Tyx::IView> view = Tyx::createInstance<Tyx::IView> (Tyx::kListViewClass);
    if (!view)
        return nullptr;
    view->setSize (size, 0);
    Tyx::UnknownPtr<Tyx::IItemView> itemView (view);
    // A view without IItemView still gets the model made, but nothing is attached to it.
    attachListView (itemView);
    return view.detach ();
}

void YVMFileBrowser::addLibraryFolder (const Tyx::IUrl& folder, const Tyx::String& title)
{
    addFolder (folder, title);
}

void YVMFileBrowser::focusFolder (const Tyx::IUrl& url, bool expand)
{
    focusUrl (url, expand);
}

bool YVMFileBrowser::hasFocusedNode ()
{
    return getFocusNode () != nullptr;
}

void YVMFileBrowser::refreshList ()
{
    Tyx::BrowserNode* focused = getFocusNode ();
    if (!focused)
        return;
    // The tree node is rebuilt first so that the list reads current contents.
    FileBrowser::refreshNode (focused, true);   // the list reads the folder below
    if (!fileList)
        return;
    // The model reads a folder only when it changes: the same folder is set apart first.
    if (fileList->getFolder () == focused)
        fileList->setFolder (nullptr);
    fileList->setFolder (focused);
}

namespace {

/// Whether the list's folder is the node or lies below it.
bool listsBelow (CMFileBrowserModel* list, Tyx::BrowserNode* node)
{
    Tyx::BrowserNode* folder = list ? list->getFolder () : nullptr;
    return folder && node && (folder == node || folder->isDescendantOf (node));
}

} // namespace

void YVMFileBrowser::refreshNode (Tyx::BrowserNode* node, bool keepExpandState)
{
    // Refreshes above neither the list's folder nor the folder itself pass straight through.
    if (!listsBelow (fileList, node))
    {
        FileBrowser::refreshNode (node, keepExpandState);
        return;
    }
    // The path is taken while the folder still reaches the top; the rebuilt folder is found by it again.
    Tyx::BrowserNode* folder = fileList->getFolder ();
    const bool itself = folder == node;
    // The path must be taken before the rebuild, while the old folder is still linked to the top.
    const Tyx::MutableCString path = makePath (folder);
    // Holds the node alive across the base rebuild, so it can be reused when it was the list's
    // folder itself.
    const auto held = Tyx::retained (node);
    FileBrowser::refreshNode (node, keepExpandState);
    // The rebuild left the browser's focus on the rebuilt node; the focus goes back to the folder found again
    // (none when it went), and the list shows the focus, so the next refreshList reads the same folder.
    Tyx::BrowserNode* found = itself ? node : findNodeByPath (path, true, false);
    if (getFocusNode () != found)
        setFocusNode (found, true);
    // Null first, because setting the same folder would not make the model reread.
    fileList->setFolder (nullptr);
    fileList->setFolder (getFocusNode ());
}

bool YVMFileBrowser::removeNode (Tyx::BrowserNode* node)
{
    if (listsBelow (fileList, node))
        fileList->setFolder (nullptr);
    return FileBrowser::removeNode (node);
}

bool YVMFileBrowser::isSelectionEmpty ()
{
    Tyx::IItemView* view = fileList ? fileList->getItemView () : nullptr;
    // adopt takes the new iterator's reference; no view or no iterator counts as an empty
    // selection.
    Tyx::AutoPtr<Tyx::IItemIterator> selected = view ? Tyx::adopt (view->newSelectedItems ()) : nullptr;
    Tyx::ItemIndex item;
    return !selected || !selected->next (item);
}

bool YVMFileBrowser::getLastSelectedFile (Tyx::Url& file)
{
    Tyx::IItemView* view = fileList ? fileList->getItemView () : nullptr;
    Tyx::AutoPtr<Tyx::IItemIterator> selected = view ? Tyx::adopt (view->newSelectedItems ()) : nullptr;
    bool found = false;
    // Walks the whole selection and keeps the last file; folders are skipped. For example, [fileA,
    // folder, fileB] gives fileB.
    for (Tyx::ItemIndex item; selected && selected->next (item);)
        if (Tyx::Url* url = fileUrlOf (fileList->nodeOf (item)))
        {
            file = *url;
            found = true;
        }
    return found;
}

bool YVMFileBrowser::interpretListCommand (const Tyx::CommandMsg& command)
{
    Tyx::IItemView* view = fileList ? fileList->getItemView () : nullptr;
    if (!view)
        return false;
    auto selection = Tyx::makeAuto<Tyx::UnknownList> ();
    Tyx::AutoPtr<Tyx::IItemIterator> selected = Tyx::adopt (view->newSelectedItems ());
    for (Tyx::ItemIndex item; selected && selected->next (item);)
        if (Tyx::BrowserNode* node = fileList->nodeOf (item))
            selection->add (node->asUnknown (), true);
    // {0, -1} stays as the focus when the view reports no focus item.
    Tyx::ItemIndex focus {0, -1};
    view->getFocusItem (focus);
    return fileList->interpretItemCommand (command, focus, selection);
}

bool YVMFileBrowser::canInsertData (Tyx::BrowserNode* node, Tyx::IUnknown* data, Tyx::IDragSession* session,
                                    Tyx::IView* targetView)
{
    if (FileBrowser::canInsertData (node, data, session, targetView))
        return true;
    Tyx::IItemView* view = fileList ? fileList->getItemView () : nullptr;
    // A drag started by this browser or its list view gets a NullDragHandler and is refused; any
    // other drag is accepted so its drop reaches insertData.
    const bool ownDrag = isOwnDragSource (session)
                         || (session && view && isSameObject (session->getSource (), view));
    if (ownDrag)
    {
        if (session)
            session->setDragHandler (Tyx::makeAuto<Tyx::NullDragHandler> ());
        return false;
    }
    return true;
}

bool YVMFileBrowser::insertData (Tyx::BrowserNode* node, Tyx::IUnknown* data, Tyx::IDragSession* session)
{
    // The base result is not used; the import below decides the answer.
    FileBrowser::insertData (node, data, session);
    // Only the first dropped location: the panel copies it into the folder shown.
    if (!controller)
        return false;
    // Objects are read from the session when there is one, else from data; only the first URL is
    // imported, and any others are ignored.
    for (Tyx::IUnknown* item : Tyx::getDraggedObjects (session ? static_cast<Tyx::IUnknown*> (session) : data))
        if (Tyx::UnknownPtr<Tyx::IUrl> url (item); url)
        {
            controller->importFile (*url);
            return true;
        }
    return false;
}

Tyx::FileRenamer* YVMFileBrowser::createRenamer (Tyx::BrowserNode* node)
{
    Tyx::Url* url = fileUrlOf (node);
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    // A folder, a non-native path, no file system or a write-protected file gets no renamer, so
    // the rename is refused.
    if (!url || !url->isNativePath () || !fileSystem || fileSystem->isWriteProtected (*url))
        return nullptr;
    return new CMFileRenamer (*url, this);
}

} // namespace Veltaron
