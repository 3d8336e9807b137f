/*
 * Turns the item-model questions of the browser's item views into questions to the node behind an
 * item, which each derived model finds through resolveNode, or to the browser. It keeps the shared
 * column description used for detail columns and forwards observer messages to the browser. It
 * also builds context menus and dispatches item commands to the selected nodes or to the effective
 * root. A menu built with no item behind it is remembered by its IUnknown identity, so that a
 * later command from that menu goes to the root node.
 */
#include "browser/browser/BrowserModelBase.h"

#include "browser/browser/Browser.h"
#include "browser/nodes/NodeRemover.h"
#include "browser/nodes/BrowserNode.h"
#include "core/containers/ObjectList.h"
#include "tyx/base/Variant.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {
// The scope object and the end object bracket the translated strings defined between them.
const TranslationScope browserModelScope ("Browser");
const TranslatedString setAsRootTitle ("Set as Root");
const TranslationScopeEnd browserModelScopeEnd;
} // namespace

namespace {
/// The identity of an interface: its IUnknown as queryInterface answers it (no reference kept).
IUnknown* canonicalOf (IUnknown* object)
{
    if (!object)
        return nullptr;
    IUnknown* identity = nullptr;
    // When the query fails or answers null, the given pointer itself serves as the identity.
    if (object->queryInterface (IUnknown::iid, reinterpret_cast<void**> (&identity)) != kResultOk || !identity)
        return object;
    // The reference added by queryInterface is dropped at once, because the pointer is only ever
    // compared.
    identity->release ();
    return identity;
}
} // namespace

BrowserModelBase::BrowserModelBase (Browser* browser) : browser (browser) {}

BrowserModelBase::~BrowserModelBase ()
{
    // Signals are detached while the model is still fully alive.
    detachSignals ();
}

tresult BrowserModelBase::queryInterface (UIDRef iid, void** object)
{
    // A null out pointer skips the IItemModel answer and falls through to Object.
    if (object && answerInterface<IItemModel> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

void BrowserModelBase::setColumns (IColumnHeaderList* list)
{
    // The description is shared, that is retained, and the old one is released.
    columns.share (list);
}

CString BrowserModelBase::getColumnID (int32 column) const
{
    const char* id = columns ? columns->getColumnID (column) : nullptr;
    // With no description, or no identifier for the column, the identifier is empty.
    return CString (id ? id : "");
}

bool BrowserModelBase::getItemTitle (String& title, const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    if (!node)
        return false;
    title = node->getTitle ();
    return true;
}

bool BrowserModelBase::getItemName (String& name, const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    MutableCString pathName;
    if (!node || !node->getPathName (pathName))
        return false;
    name = String ();
    // The node's path name is UTF-8 text and is appended into a fresh string.
    name.appendCString (Encoding::kUTF8, pathName.str ());
    return true;
}

IImage* BrowserModelBase::getItemIcon (const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    return node ? node->getIcon () : nullptr;
}

bool BrowserModelBase::getItemDetail (Variant& value, const ItemIndex& item, int32 column)
{
    BrowserNode* node = resolveNode (item);
    return node && node->getColumnDetail (value, getColumnID (column));
}

bool BrowserModelBase::drawItemIcon (const ItemIndex& item, const ItemDrawInfo& info)
{
    BrowserNode* node = resolveNode (item);
    return node && node->drawIcon (info);
}

bool BrowserModelBase::drawItemDetail (const ItemIndex& item, int32 column, const ItemDrawInfo& info)
{
    BrowserNode* node = resolveNode (item);
    if (!node)
        return false;
    // With a description, each column draws by its identifier; without one, only column 0 draws,
    // with an empty identifier.
    if (columns)
        return node->drawDetail (info, getColumnID (column));
    return column == 0 && node->drawDetail (info, CString (""));
}

bool BrowserModelBase::onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& info)
{
    BrowserNode* node = resolveNode (item);
    return node && browser->onNodeDetailClicked (node, getColumnID (column), info);
}

bool BrowserModelBase::openItem (const ItemIndex& item)
{
    return browser && browser->openNode (resolveNode (item));
}

bool BrowserModelBase::getColumns (IColumnHeaderList& receiver)
{
    if (!columns)
        return false;
    receiver.copyFrom (*columns);
    return true;
}

IUnknown* BrowserModelBase::getItemObject (const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    return node ? node->getItemObject () : nullptr;
}

bool BrowserModelBase::canSelectItem (const ItemIndex& item)
{
    return browser->canSelectNode (resolveNode (item));
}

bool BrowserModelBase::canInsertData (const ItemIndex& item, IUnknown* data, IDragSession* session, IView* view)
{
    return browser->canInsertData (resolveNode (item), data, session, view);
}

bool BrowserModelBase::insertData (const ItemIndex& item, IUnknown* data, IDragSession* session)
{
    return browser->insertData (resolveNode (item), data, session);
}

bool BrowserModelBase::canInsertData (const ItemIndex& item, IUnknown* data)
{
    // The drag session is obtained from the data by interface query; the view is the one attached
    // to this model.
    UnknownPtr<IDragSession> session (data);
    UnknownPtr<IView> view (getItemView ());
    return canInsertData (item, data, session, view);
}

bool BrowserModelBase::insertData (const ItemIndex& item, IUnknown* data)
{
    UnknownPtr<IDragSession> session (data);
    return insertData (item, data, session);
}

void BrowserModelBase::attachView (IItemView* view)
{
    ItemViewObserver<AbstractItemModel>::attachView (view);
    browser->onViewAttached (view);
}

void BrowserModelBase::notify (ISubject* subject, IMessage& message)
{
    // the views tell their model without a subject: the model stands for its view
    browser->notify (subject ? subject : static_cast<ISubject*> (this), message);
}

bool BrowserModelBase::appendItemMenu (IMenu& menu, const ItemIndex& item, IUnknownList* selection)
{
    BrowserNode* node = resolveNode (item);
    const bool onItem = node != nullptr;
    // No item behind the menu means the menu is for the effective root; with no root there is no
    // menu.
    if (!node)
    {
        node = browser->getRootNode ();
        if (!node)
            return false;
        // the menu interface has no way to rename a menu: the model remembers which menu is the root's
        rootMenuIdentity = canonicalOf (&menu);
    }
    // A new item menu with the remembered identity is a different menu at the same address, so the
    // root mark is dropped.
    if (onItem && canonicalOf (&menu) == rootMenuIdentity)
        rootMenuIdentity = nullptr;     // a menu at the old root menu's address is an item's now
    // "Set as Root" is offered only on item menus and only with root navigation enabled.
    if (onItem && (browser->getOptions () & Browser::kRootNavigation))
        menu.addCommandItem (setAsRootTitle, CString ("Browser"), CString ("Set as Root"));

    ObjectList selected;
    selected.setOwnsObjects (true);
    if (selection)
        browser->collectNodes (selected, *selection);
    browser->appendNodeMenu (node, menu, &selected);
    browser->extendNodeMenu (node, menu, &selected);
    // The browser's entries and extensions go in first; the result reflects only whether the
    // node's own appendContextMenu returned kResultOk.
    return node->appendContextMenu (menu, &selected) == kResultOk;
}

bool BrowserModelBase::interpretItemCommand (const CommandMsg& command, const ItemIndex& item, IUnknownList* selection)
{
    ObjectList selected;
    selected.setOwnsObjects (true);
    if (selection)
        browser->collectNodes (selected, *selection);

    // Delete goes to a NodeRemover over the raw selection; in check-only mode it only asks whether
    // removal is possible.
    if (command.category == "Edit" && command.name == "Delete")
    {
        auto remover = makeAuto<NodeRemover> (browser, selection);
        return remover->perform (command.isCheckOnly ());
    }

    if (command.category == "Browser" && command.name == "Set as Root")
    {
        if (!(browser->getOptions () & Browser::kRootNavigation))
            return false;
        // The first selected node is used, otherwise the item's node. It must have sub nodes, and
        // a check-only command answers true without changing the root.
        auto* first = selected.isEmpty () ? resolveNode (item) : static_cast<BrowserNode*> (selected.at (0));
        if (!first || !first->hasSubNodes ())
            return false;
        if (!command.isCheckOnly ())
            browser->setRootNode (first, true, true);
        return true;
    }

    // a command from the tree's own menu is for the effective root alone
    bool forRoot = false;
    // A command comes from a root menu when the invoking menu's context name is "TreeRoot" or its
    // identity matches the remembered root menu.
    if (UnknownPtr<IMenu> menu (command.invoker); menu)
    {
        String contextName;
        menu->getContextName (contextName);
        forRoot = contextName == "TreeRoot" || (rootMenuIdentity && canonicalOf (menu) == rootMenuIdentity);
    }
    ObjectList rootOnly;
    rootOnly.setOwnsObjects (true);
    if (forRoot)
    {
        BrowserNode* root = browser->getRootNode ();
        if (!root)
            return false;
        root->retain ();
        rootOnly.add (root);
    }
    else if (selected.isEmpty ())
    {
        // With no selection, the item's own node becomes the only target; it is retained because
        // the list owns its entries.
        if (BrowserNode* node = resolveNode (item))
        {
            node->retain ();
            selected.add (node);
        }
    }
    ObjectList& nodes = forRoot ? rootOnly : selected;
    // a command may take nodes out of the list, the asking one included: walk a copy, and skip those taken out
    ObjectList asked;
    asked.setOwnsObjects (true);
    // The copy shares the nodes, so they stay alive even when a handler removes them from the
    // walked list; the first node that handles the command ends the walk.
    asked.addFrom (nodes, Container::kAddShared);
    for (int32 index = 0; index < asked.count (); ++index)
    {
        auto* node = static_cast<BrowserNode*> (asked.at (index));
        if (nodes.indexOf (node) >= 0 && node->handleCommand (command, &nodes))
            return true;
    }
    return false;
}

} // namespace Tyx
