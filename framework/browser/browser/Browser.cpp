/*
 * A Component that shows a tree of BrowserNodes in item views, adding tabs, search, extensions and
 * frame navigation. construct makes the optional item tree through the plug-in manager, a list
 * model and a tree model built on the list model, and the tab-state list and zoom parameters.
 * rootChain owns one reference to the effective root and to each of its ancestors; setRootNode
 * swaps the whole chain, while the tree root itself is made lazily. createView builds tree, list
 * or split views wired to the models, and releaseModels unhooks them again at terminate and at
 * destruction. notify reacts to view messages and to the messages this class posts to itself for
 * deferred work.
 */
#include "browser/browser/Browser.h"

#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserSearchResultList.h"
#include "browser/browser/BrowserState.h"
#include "browser/browser/NewTabTarget.h"
#include "browser/dragdrop/FileDraghandler.h"
#include "browser/extensions/BrowserExtender.h"
#include "browser/extensions/IBrowserExtension.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/nodes/RootNode.h"
#include "app/dragdrop/IDataTarget.h"
#include "browser/search/ISearchProvider.h"
#include "browser/search/SearchComponent.h"
#include "core/attributes/Storage.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IScrollView.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowSizeLimits.h"
#include "tyx/gui/ViewAttributes.h"
#include "core/containers/ObjectList.h"
#include "core/messages/SignalSink.h"
#include "tyx/app/params/ICommandParameter.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeView.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <vector>

namespace Tyx {

Object* Browser::createNewObject (MetaClass&)
{
    // Used by metaClass to make a default browser.
    return new Browser;
}
MetaClass Browser::metaClass (&Component::metaClass, "Browser", &Browser::createNewObject, nullptr, true);

Browser::Browser (const String& name, const String& title) : Component (name, title)
{
    construct ();
    // the extender comes with construct's caller: a copy clones the other's
    extender = new BrowserExtender;
    addComponent (extender);
}

Browser::Browser (const Browser& other)
    : Component (other), INavigationServer (), options (other.options),
      formName (other.formName), treeContainerStyle (other.treeContainerStyle), treeItemStyle (other.treeItemStyle),
      listItemStyle (other.listItemStyle)
{
    // the component copy shares the other's parameters, whose controller is the other browser
    IParameter* otherZoom = other.findParameterByTag (kItemZoomTag);
    // The zoom is read before the shared parameters are dropped; without a zoom parameter it falls
    // back to 1.0.
    const double zoom = otherZoom ? otherZoom->getValue ().getFloat () : 1.0;
    // Emptied so that construct adds this browser's own parameters instead of sharing the other's.
    parameters.removeAll ();
    construct ();
    if (IParameter* zoomParam = findParameterByTag (kItemZoomTag))
        zoomParam->setValue (Variant (zoom), false);

    // the cloned children: the extender starts empty, the search and the tab bar's target work for this copy
    if (Component* child = findChildComponent (String ("BrowserExtender")))
        extender = Tyx::unknownCast<BrowserExtender> (child->asUnknown ());
    // Used when the cloned children hold no extender.
    if (!extender)
    {
        extender = new BrowserExtender;
        addComponent (extender);
    }
    if (Component* search = findChildComponent (String ("Search")))
        if ((searchComponent = Tyx::unknownCast<SearchComponent> (search->asUnknown ())))
            searchComponent->setResultViewer (makeAuto<SearchResultList> (this));
    if (Component* tabsTarget = findChildComponent (String ("TabsDropTarget")))
        if (auto* target = Tyx::unknownCast<NewTabTarget> (tabsTarget->asUnknown ()))
            target->setBrowser (this);

    // Passes the other's columns on to this copy's new models.
    setColumns (other.columns);
    searchProviderOverride = other.searchProviderOverride;
    treeViewDelegate = other.treeViewDelegate;
    tabs.cloneTabs (other.tabs);
}

void Browser::construct ()
{
    // rootChain owns its entries, so removing them drops the references taken in getTreeRoot and
    // setRootNode.
    rootChain.setOwnsObjects (true);
    if (IPlugInManager* plugIns = GetPlugInManager ())
    {
        IItemTree* made = nullptr;
        // The item tree is optional; without a plug-in manager or a working class it stays null
        // and the tree model is not handed to it.
        if (plugIns->createInstance (kItemTreeClass, IItemTree::iid, reinterpret_cast<void**> (&made)) == kResultOk)
            itemTree = adopt (made);
    }
    listModel = makeAuto<BrowserListModel> (this);
    // The tree model is given the list model.
    treeModel = makeAuto<BrowserTreeModel> (this, listModel);
    if (itemTree)
        itemTree->setItemModel (static_cast<IItemModel*> (treeModel));
    // The states list is tied to kBrowserStatesTag, which paramChanged turns into a tab selection.
    parameters.addList (CString ("browserStates"), kBrowserStatesTag);
    if (IParameter* zoom = parameters.addFloat (CString ("itemZoom"), kItemZoomTag, 1.0, 2.0))
        zoom->setPrecision (10);
}

bool Browser::load (const Storage& storage)
{
    return tabs.loadStates (storage.getAttributes ());
}

bool Browser::save (const Storage& storage) const
{
    // the current tab is captured first; the tabs belong to this browser, not to its callers' constness
    auto& self = const_cast<Browser&> (*this);
    // The current tab's state is captured before the tab states are written.
    self.tabs.saveCurrentState (nullptr);
    return tabs.saveStates (storage.getAttributes ());
}

tresult Browser::appendContextMenu (IMenu& menu)
{
    return tabs.appendContextMenu (menu);
}

Object* Browser::clone () const
{
    return new Browser (*this);
}

tresult Browser::queryInterface (UIDRef iid, void** object)
{
    // The browser's own interfaces are checked before the Component's.
    if (object && answerInterface<INavigationServer> (this, iid, object))
        return kResultOk;
    if (object && answerInterface<INodeHost> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

Browser::~Browser ()
{
    // Signals are detached first, so no notification reaches the browser while it is being torn
    // down.
    detachSignals ();
    // a browser dropped without terminate must not stay registered with the process-wide settings
    tabs.unregisterSaver ();
    // Views are unhooked from the models before the tabs, the root chain and the item tree go.
    releaseModels ();
    tabs.removeAll ();
    rootChain.removeAll ();
    itemTree = nullptr;
    // The root node may outlive the browser, so it is cut from it here.
    if (treeRoot)
        treeRoot->detachHost ();
}

void Browser::releaseModels ()
{
    // views may outlive the browser: they must not keep models that point back to it
    if (IItemView* treeView = getTreeView ())
        treeView->setItemModel (nullptr);
    if (IItemView* listView = getListView ())
        listView->setItemModel (nullptr);
    if (itemTree)
        itemTree->setItemModel (nullptr);
    treeModel = nullptr;
    listModel = nullptr;
}

IItemView* Browser::getTreeView () const
{
    return treeModel ? treeModel->getItemView () : nullptr;
}

IItemView* Browser::getListView () const
{
    return listModel ? listModel->getItemView () : nullptr;
}

void Browser::setColumns (IColumnHeaderList* list)
{
    // The list is kept for copies and for makeItemView's test for more than one column.
    columns.share (list);
    if (treeModel)
        treeModel->setColumns (list);
    if (listModel)
        listModel->setColumns (list);
}

BrowserNode* Browser::getFocusNode () const
{
    // The focus node is the node the list model shows.
    return listModel ? listModel->getNode () : nullptr;
}

ITreeItem* Browser::getWorkingRootItem ()
{
    // With a tree view the root item comes from that view, otherwise from getTreeRootItem.
    if (UnknownPtr<ITreeView> treeView (getTreeView ()); treeView)
        return treeView->getRootItem ();
    return getTreeRootItem ();
}

RootNode* Browser::getTreeRoot ()
{
    if (!treeRoot)
    {
        // Made on first use and titled with the component title.
        treeRoot = makeAuto<RootNode> (this, Component::getTitle ());
        if (itemTree)
            itemTree->setRootObject (treeRoot->asUnknown ());
        // This second reference is the one rootChain owns, next to the one treeRoot holds.
        treeRoot->retain ();
        rootChain.add (treeRoot);
        effectiveRoot = treeRoot;
        // The new root also becomes the effective root before the hook runs.
        onTreeRootCreated ();
    }
    return treeRoot;
}

BrowserNode* Browser::getRootNode ()
{
    // The first call fixes the effective root to the default root, or to the tree root when no
    // default root is set.
    if (!effectiveRoot)
        effectiveRoot = defaultRoot ? defaultRoot : getTreeRoot ();
    return effectiveRoot;
}

void Browser::addTopLevelNode (BrowserNode* node)
{
    getTreeRoot ()->addSubNode (node);
}

void Browser::setDefaultRoot (BrowserNode* node)
{
    // Only a direct child of an existing tree root is accepted; any other node is ignored.
    if (node && treeRoot && node->getParent () == treeRoot)
        defaultRoot = node;
}

BrowserNode* Browser::getDefaultRoot ()
{
    return defaultRoot ? defaultRoot : getTreeRoot ();
}

bool Browser::setRootNode (BrowserNode* node, bool keepExpandState, bool renameTab)
{
    // A null node switches to the default root. Switching to the current root changes nothing but
    // still returns true.
    if (!node)
        node = getDefaultRoot ();
    if (node == effectiveRoot)
        return true;
    // The expand state is kept only when the old root lies under the new one, so its items still
    // exist in the new tree.
    keepExpandState = keepExpandState && effectiveRoot && effectiveRoot->isDescendantOf (node);
    AutoPtr<IExpandState> state;
    MutableCString oldRootPath;
    if (keepExpandState)
        if (ITreeItem* root = getTreeRootItem ())
        {
            state = adopt (root->captureExpandState ());
            oldRootPath = makePath (effectiveRoot);
        }
    // The listed node is remembered by path so it can be found again after the switch.
    BrowserNode* listed = getFocusNode ();
    const MutableCString listedPath = listed ? makePath (listed) : MutableCString ();

    // the old chain stays alive until the switch is over
    ObjectList oldChain;
    oldChain.setOwnsObjects (true);
    // Moved into oldChain, which owns the entries, so the old ancestors are released only when
    // this method returns.
    while (!rootChain.isEmpty ())
    {
        Object* first = rootChain.at (0);
        rootChain.remove (first);
        oldChain.add (first);
    }
    std::vector<BrowserNode*> chain;
    // The chain is built from the root down: node C under B under A gives A, B, C, and each entry
    // gets its own reference.
    for (BrowserNode* step = node; step; step = step->getParent ())
        chain.insert (chain.begin (), step);
    for (BrowserNode* step : chain)
    {
        step->retain ();
        rootChain.add (step);
    }
    effectiveRoot = node;
    Message newRoot (CString ("newRootItem"));
    treeModel->signal (newRoot);
    // Without a tree view the item tree is given the new root directly.
    if (!getTreeView () && itemTree)
        itemTree->setRootObject (node->asUnknown ());

    if (state)
    {
        // The old root is looked up once before the working root item is fetched, then again with
        // other flags to get the node whose item receives the captured state.
        findNodeByPath (oldRootPath, true, false);
        if (ITreeItem* root = getWorkingRootItem ())
        {
            BrowserNode* oldRoot = findNodeByPath (oldRootPath, false, false);
            if (ITreeItem* item = oldRoot ? root->findItem (oldRoot->asUnknown (), ITreeItem::kSearchSubtree) : nullptr)
                item->applyExpandState (state);
        }
    }
    // The list follows its node into the new tree; a node outside the new root's branch is no longer shown
    // (its ancestors may go with the old chain), so the list is cleared then.
    if (listed)
        setFocusNode (listedPath.isEmpty () ? nullptr : findNodeByPath (listedPath, true, false), true);
    if (renameTab)
        setCurrentTabName (node->getTitle ());
    // This method returns true on every path.
    return true;
}

bool Browser::setFocusNode (BrowserNode* node, bool select)
{
    // Only a folder qualifies, or any node when kShowFiles is set; anything else clears the focus.
    BrowserNode* target = node && (node->isFolder () || (options & kShowFiles)) ? node : nullptr;
    if (IItemView* treeView = getTreeView ())
    {
        if (target)
        {
            // The tree item is looked up before the selection is made.
            findTreeItem (target, true);
            treeView->selectItem (ItemIndex {1, reinterpret_cast<intptr_t> (target->asUnknown ())}, select);
        }
        else
        {
            // the view only clears its selection: the model reports the empty focus as the view would
            treeView->selectItem (ItemIndex {1, 0}, select);
            treeModel->onItemFocused (ItemIndex {1, 0});
        }
    }
    else
    {
        // Without a tree view the browser reports the focus itself and sets the list directly.
        if (target)
            onNodeFocused (target);
        if (listModel)
            listModel->setNode (target);
    }
    // Example: a file node without kShowFiles clears the focus and returns false.
    return target != nullptr;
}

void Browser::expandNode (BrowserNode* node, bool expand)
{
    UnknownPtr<ITreeView> treeView (getTreeView ());
    if (!treeView || !node)
        return;
    // Expanding passes 1 as the third argument and collapsing passes 0.
    if (ITreeItem* item = findTreeItem (node, true))
        treeView->expandItem (ItemIndex {2, reinterpret_cast<intptr_t> (item)}, expand, expand ? 1 : 0);
}

namespace {
/// Whether a node a view's row holds still has its place in the tree: one whose folder was rebuilt or went has no
/// host above it, and is neither focused nor opened.
bool hasPlaceInTree (BrowserNode* node)
{
    return node && node->getHost ();
}
} // namespace

bool Browser::openNode (BrowserNode* node)
{
    if (!hasPlaceInTree (node))
        return false;
    // The node's own open wins; if it declines and the node is already focused, there is nothing
    // more to do.
    if (node->open ())
        return true;
    if (getFocusNode () == node)
        return false;
    return setFocusNode (node, true);
}

void Browser::onNodeFocused (BrowserNode* node)
{
    updateCommandParameters ();
    // The search provider changes only for a node that is still hosted; the signal goes out in
    // every case, with null for no node.
    if (searchComponent && node && node->getHost ())
        searchComponent->setSearchProvider (getSearchProvider (node));
    Message focused (CString ("nodeFocused"), Variant (node ? node->asUnknown () : nullptr));
    signal (focused);
}

bool Browser::focusListedNode (BrowserNode* node)
{
    // Folders are refused here, as are nodes that lost their host.
    if (!hasPlaceInTree (node) || node->isFolder ())
        return false;
    onNodeFocused (node);
    return true;
}

void Browser::updateCommandParameters ()
{
    // Each parameter that is a command parameter updates its enabled state.
    for (int32 index = 0; index < parameters.count (); ++index)
        if (UnknownPtr<ICommandParameter> command (parameters.at (index)); command)
            command->updateEnabled ();
}

bool Browser::onNodeDetailClicked (BrowserNode*, const CString&, const ItemClickInfo&)
{
    // This default handles no click.
    return false;
}

bool Browser::appendNodeMenu (BrowserNode*, IMenu&, Container*)
{
    // This default adds nothing and reports success.
    return true;
}

void Browser::extendNodeMenu (BrowserNode* node, IMenu& menu, Container* selectedNodes)
{
    if (extender)
        extender->extendBrowserNodeMenu (node, menu, selectedNodes);
}

void Browser::addExtension (IBrowserExtension* extension)
{
    // Without an extender, the reference handed in is released here.
    if (extender)
        extender->addExtension (extension);
    else if (extension)
        extension->release ();
}

void Browser::loadExtensions (const CString& category)
{
    if (extender)
        extender->loadExtensions (category);
}

BrowserNode* Browser::nodeForItem (IItemView* itemView, const ItemIndex& item)
{
    if (!itemView)
        return nullptr;
    IUnknown* model = itemView->getItemModel ();
    // The view's model decides which model resolves the item; a model that is neither of this
    // browser's gives null.
    if (treeModel && Object::unknownCast (model) == treeModel)
        return treeModel->resolveNode (item);
    if (listModel && Object::unknownCast (model) == listModel)
        return listModel->resolveNode (item);
    return nullptr;
}

FileRenamer* Browser::createRenamer (BrowserNode*)
{
    // By default no node can be renamed.
    return nullptr;
}

bool Browser::installFileDropHandler (IUnknown* data, IDragSession* session, IView* view)
{
    return Browsable::FileDraghandler::install (data, session, view, this);
}

void Browser::collectNodes (Container& nodes, IUnknownList& selection)
{
    AutoPtr<IUnknownIterator> iterator = adopt (selection.createIterator ());
    // A null iterator collects nothing.
    while (iterator && !iterator->done ())
    {
        IUnknown* entry = iterator->nextUnknown ();
        // a view's selection holds its tree items, or the objects themselves
        if (UnknownPtr<ITreeItem> treeItem (entry); treeItem)
            entry = treeItem->getObject ();
        BrowserNode::collectNode (nodes, entry);
    }
}

void Browser::notify (ISubject* subject, IMessage& message)
{
    const CString id (message.getID ());
    IItemView* treeView = getTreeView ();
    // the models pass themselves when their view gives no subject
    const bool fromTreeView = treeView && subject
                              && (isSameObject (subject, treeView) || Object::unknownCast (subject) == treeModel);
    // These three messages are handled entirely here and do not reach Component::notify.
    if (id == "selectionChanged")
    {
        updateCommandParameters ();
        return;
    }
    if (id == "expandAll")
    {
        expandAll (message.getArgCount () > 0 && message.getArg (0).getInt () != 0, false);
        return;
    }
    if (id == "refreshAll")
    {
        refreshAll (false);
        return;
    }
    // Restoring is posted rather than run at once.
    if (id == "viewAttached" && fromTreeView)
        (new Message (CString ("restoreState")))->post (this, 0);
    else if (id == "viewRemoved" && fromTreeView)
    {
        UnknownPtr<ITreeView> removedView (treeView);
        // The state is saved before the list is cleared, so the list node is still part of the
        // saved state.
        saveCurrentState (removedView);
        if (listModel)
            listModel->setNode (nullptr);
    }
    else if (id == "restoreState")
    {
        IGUI* gui = GetGUI ();
        // The GUI's restoring flag is set for the restoration and then put back to its earlier
        // value, so a restore already in progress stays marked.
        const bool wasRestoring = gui && gui->isRestoring ();
        if (gui)
            gui->setRestoring (true);
        // Tab states are read from the settings only once, and only with kSaveTabs; after that
        // only the current state is restored.
        if ((options & kSaveTabs) && !tabs.isRestoredFromSettings ())
            restoreFromSettings ();
        else
            restoreCurrentState ();
        if (gui)
            gui->setRestoring (wasRestoring);
    }
    Component::notify (subject, message);
}

} // namespace Tyx

namespace Tyx {

namespace {
/// The view of a class made through the plug-in manager, or null when the class is missing.
AutoPtr<IView> makeViewOfClass (UIDRef viewClass)
{
    IPlugInManager* plugIns = GetPlugInManager ();
    void* object = nullptr;
    if (!plugIns || plugIns->createInstance (viewClass, IView::iid, &object) != kResultOk || !object)
        return {};
    // The caller gets the reference created here.
    return adopt (static_cast<IView*> (object));
}

int64 styleOf (int32 common, int32 custom)
{
    // Common fills the low 32 bits unsigned and custom the high ones. Example: common -1 and
    // custom 1 give 0x1FFFFFFFF.
    return static_cast<int64> (static_cast<uint32> (common)) | static_cast<int64> (custom) << 32;
}

} // namespace

IUnknown* Browser::commandObjectOf (IItemView* view)
{
    ItemIndex focus;
    // A view without a focus item gives null.
    if (!view || !view->getFocusItem (focus))
        return nullptr;
    BrowserNode* node = nodeForItem (view, focus);
    return node ? node->asUnknown () : nullptr;
}

float Browser::getItemZoom ()
{
    IParameter* zoom = findParameterByTag (kItemZoomTag);
    // Without a zoom parameter the zoom is 1.
    return zoom ? static_cast<float> (zoom->getValue ().getFloat ()) : 1.f;
}

IView* Browser::makeItemView (UIDRef viewClass, const Rect& bounds, bool tree)
{
    AutoPtr<IView> view = makeViewOfClass (viewClass);
    if (!view)
        return nullptr;
    view->setSize (bounds, 0);
    view->setAttribute (kAttrStyle, Variant (styleOf (treeContainerStyle.common, treeContainerStyle.custom)));
    view->setAttribute (kAttrTitle, Variant (String (), true));
    view->setAttribute (kAttrSizeMode, Variant (int32 (kAttachAll)));
    const bool manyColumns = columns && columns->countColumns () > 1;
    // A tree view adds one custom bit, and more than one column adds another.
    StyleWords style = tree ? treeItemStyle : listItemStyle;
    if (tree)
        style.custom |= 0x2;
    if (manyColumns)
        style.custom |= 0x1;
    if (tree)
        if (UnknownPtr<ITreeView> treeView (view); treeView)
        {
            treeView->setItemTree (itemTree);
            treeView->setDelegate (treeViewDelegate);
        }
    if (UnknownPtr<IItemViewOptions> options (view); options)
    {
        options->setItemStyle (styleOf (style.common, style.custom));
        options->setZoom (getItemZoom ());
    }
    if (UnknownPtr<IItemView> itemView (view); itemView)
        itemView->setItemModel (tree ? static_cast<IItemModel*> (treeModel) : static_cast<IItemModel*> (listModel));
    // The caller gets the view's reference.
    return view.detach ();
}

IView* Browser::createView (const CString& name, const Variant& data, const Rect& bounds)
{
    if (name == "TreeView")
        return makeItemView (kTreeViewClass, bounds, true);
    if (name == "ListView")
    {
        // The list starts at the current root before its view exists.
        listModel->setNode (getRootNode ());
        return makeItemView (kListViewClass, bounds, false);
    }
    if (name == "BrowserView")
    {
        const int32 width = bounds.getWidth ();
        const int32 height = bounds.getHeight ();
        // Without kShowList the view is a tree alone covering the whole area.
        if (!(options & kShowList))
            return makeItemView (kTreeViewClass, Rect (0, 0, width, height), true);
        // Example: width 1000 with a divider 4 wide gives a tree of 300 and a list of 696.
        const int32 treeWidth = static_cast<int32> (width * 0.3);
        ITheme* theme = getTheme ();
        const int32 dividerWidth = theme ? theme->getMetric (8) : 0;
        AutoPtr<IView> layout = makeViewOfClass (kBoxLayoutClass);
        AutoPtr<IView> divider = makeViewOfClass (kDividerClass);
        // A missing layout or divider gives no view; a missing tree or list is only left out.
        if (!layout || !divider)
            return nullptr;
        layout->setAttribute (kAttrStyle, Variant (styleOf (1, 0)));
        layout->setAttribute (kAttrSizeMode, Variant (int32 (kAttachAll)));
        layout->setProperty ("spacing", Variant (int32 (0)));
        layout->setSize (bounds, 0);
        AutoPtr<IView> tree (makeItemView (kTreeViewClass, Rect (0, 0, treeWidth, height), true));
        divider->setAttribute (kAttrStyle, Variant (styleOf (1, 0)));
        divider->setAttribute (kAttrSizeMode, Variant (int32 (kFollowHeight)));
        divider->setSize (Rect (0, 0, dividerWidth, height), 0);
        if (UnknownPtr<IWindowSizeLimits> limits (divider); limits)
            limits->setSizeLimits (WindowSizeLimits {dividerWidth, 0, dividerWidth, 32767});
        AutoPtr<IView> list (createView (CString ("ListView"), data, Rect (0, 0, width - treeWidth - dividerWidth, height)));
        if (tree)
            layout->getChildren ().add (tree);
        layout->getChildren ().add (divider);
        if (list)
            layout->getChildren ().add (list);
        return layout.detach ();
    }
    if (name == "Browser")
    {
        if (!formName.isEmpty ())
            if (ITheme* theme = getTheme ())
                if (IView* form = theme->createView (formName.str (), static_cast<IController*> (this), 0))
                {
                    form->setSize (bounds, 0);
                    return form;
                }
        return createView (CString ("BrowserView"), data, bounds);
    }
    return nullptr;
}

tresult Browser::initialize (IUnknown* newContext)
{
    // The tab saver is registered before the Component initializes.
    tabs.registerSaver ();
    return Component::initialize (newContext);
}

tresult Browser::terminate ()
{
    tabs.unregisterSaver ();
    // The models are released and the tree reset before the Component terminates.
    releaseModels ();
    resetTree ();
    return Component::terminate ();
}

IUnknown* Browser::getObject (const CString& name)
{
    if (name == "tabsDropTarget")
    {
        Component* target = findChildComponent (String ("TabsDropTarget"));
        return target ? target->asUnknown () : nullptr;
    }
    return Component::getObject (name);
}

tresult Browser::paramChanged (IParameter* parameter)
{
    if (parameter && parameter->getTag () == kBrowserStatesTag)
    {
        // A tab choice is handled entirely here and does not reach Component::paramChanged.
        selectTab (static_cast<int32> (parameter->getValue ().getInt ()));
        return kResultOk;
    }
    if (parameter && parameter->getTag () == kItemZoomTag)
    {
        const float zoom = static_cast<float> (parameter->getValue ().getFloat ());
        // The new zoom goes to both views; a missing view is skipped.
        for (IItemView* view : {getTreeView (), getListView ()})
            if (UnknownPtr<IItemViewOptions> viewOptions (view); viewOptions)
                viewOptions->setZoom (zoom);
        return Component::paramChanged (parameter);
    }
    return Component::paramChanged (parameter);
}

bool Browser::isOwnDragSource (IUnknown* dragOperation)
{
    UnknownPtr<IDragSession> session (dragOperation);
    IUnknown* source = session ? session->getSource () : nullptr;
    if (!source)
        return false;
    // The drag counts as the browser's own only when its source is one of the browser's two item
    // views.
    return isSameObject (getTreeView (), source) || isSameObject (getListView (), source);
}

ISearchProvider* Browser::getSearchProvider (BrowserNode* node)
{
    // The override comes first, then the node's provider, then the root's.
    if (searchProviderOverride)
        return searchProviderOverride;
    if (node)
        if (ISearchProvider* provider = node->getSearchProvider ())
            return provider;
    BrowserNode* root = getRootNode ();
    return root ? root->getSearchProvider () : nullptr;
}

void Browser::setSearchProviderOverride (ISearchProvider* provider)
{
    // Takes over the caller's reference.
    searchProviderOverride = adopt (provider);
}

void Browser::enableSearch ()
{
    // Calling this again after search was enabled does nothing.
    if (searchComponent)
        return;
    searchComponent = new SearchComponent ();
    addComponent (searchComponent);
    searchComponent->setResultViewer (makeAuto<SearchResultList> (this));
}

void Browser::resetTree ()
{
    // The list is cleared first so that it holds no node of the chain being released.
    if (listModel)
        listModel->setNode (nullptr);
    rootChain.removeAll ();
    if (treeRoot)
        treeRoot->detachHost ();
    treeRoot = nullptr;
    defaultRoot = nullptr;      // a sub node of the root that went
    effectiveRoot = nullptr;
}

bool Browser::getProperty (Variant& value, const MemberID& id)
{
    if (CString (id.name) == "hasSearch")
    {
        // 1 when search is enabled, otherwise 0.
        value = Variant (int32 (searchComponent ? 1 : 0));
        return true;
    }
    return Component::getProperty (value, id);
}

bool Browser::checkCommandCategory (const CString& category)
{
    // Commands in the "Browser" category are accepted besides the Component's.
    return category == "Browser" || Component::checkCommandCategory (category);
}

bool Browser::interpretCommand (const CommandMsg& message)
{
    IItemView* treeView = getTreeView ();
    IItemView* listView = getListView ();
    UnknownPtr<IView> view (treeView ? static_cast<IUnknown*> (treeView) : listView);
    if (!view)
        return false;
    // the nearest enclosing view that knows whether it is active; the window at last
    UnknownPtr<IActivity> activity;
    // The activity is searched from the item view up through its parents, then on its window; an
    // inactive browser handles no command.
    for (IView* step = view; step && !activity; step = step->getParent ())
        activity = UnknownPtr<IActivity> (step);
    if (!activity)
        if (IWindow* window = view->getWindow ())
            activity = UnknownPtr<IActivity> (window);
    if (!activity || !activity->isActive ())
        return false;
    // The tabs come first.
    if (tabs.dispatchCommand (message))
        return true;

    if (treeModel && listModel)
    {
        IUnknown* treeObject = commandObjectOf (treeView);
        IUnknown* listObject = commandObjectOf (listView);
        IWindow* window = view->getWindow ();
        // Example: with the window focus on the list view, the list's focused node handles the
        // command before the tree's does.
        const bool listFirst = window && isSameObject (window->getFocusObject (), listView);
        IUnknown* order[2] = {listFirst ? listObject : treeObject, listFirst ? treeObject : listObject};
        for (IUnknown* object : order)
            if (UnknownPtr<ICommandHandler> handler (object); handler && handler->interpretCommand (message))
                return true;
    }
    return Component::interpretCommand (message);
}

void Browser::expandAll (bool expand, bool deferred)
{
    if (deferred)
    {
        (new Message (CString ("expandAll"), Variant (int32 (expand ? 1 : 0))))->post (this, 0);
        return;
    }
    UnknownPtr<ITreeView> treeView (getTreeView ());
    if (ITreeItem* root = treeView ? treeView->getRootItem () : nullptr)
        treeView->expandItem (ItemIndex {2, reinterpret_cast<intptr_t> (root)}, expand, ITreeItem::kExpandSubtree);
}

void Browser::refreshAll (bool deferred)
{
    if (deferred)
    {
        (new Message (CString ("refreshAll")))->post (this, 0);
        return;
    }
    BrowserNode* root = getRootNode ();
    if (!root)
        return;
    AutoPtr<BrowserState> state;
    // The state is saved into the current tab's state when there is one, otherwise into a fresh
    // one, then restored after the root refresh.
    if (BrowserState* current = tabs.getCurrentState ())
        state.share (current);
    else
        state = makeAuto<BrowserState> ();
    saveState (state, nullptr);
    refreshNode (root, false);
    restoreState (state);
}

bool Browser::prepareRefresh ()
{
    // The listed node is refreshed unless it is the root; the result is always true.
    if (BrowserNode* listed = getFocusNode (); listed && listed != getRootNode ())
        listed->refresh ();
    return true;
}

bool Browser::canInsertData (BrowserNode* node, IUnknown* data, IDragSession* session, IView* targetView)
{
    UnknownPtr<IDataTarget> target (node ? node->asUnknown () : nullptr);
    // Only a node that is a data target takes data.
    return target && target->canInsertData (data, session, targetView);
}

bool Browser::insertData (BrowserNode* node, IUnknown* data, IDragSession* session)
{
    UnknownPtr<IDataTarget> target (node ? node->asUnknown () : nullptr);
    return target && target->insertData (data, session);
}

bool Browser::testNodeItemState (BrowserNode* node)
{
    // Found with its second argument false; no item means the node is not selected.
    ITreeItem* item = findTreeItem (node, false);
    return item && (item->getState () & ITreeItem::kSelected) != 0;
}

void Browser::setTreeViewDelegate (IUnknown* object)
{
    treeViewDelegate.share (object);
    if (UnknownPtr<ITreeView> treeView (getTreeView ()); treeView)
        treeView->setDelegate (object);
}

} // namespace Tyx

namespace Tyx {

//------------------------------------------------------------------------------------------------------------------
// Navigation and node searches
//------------------------------------------------------------------------------------------------------------------

tresult Browser::navigate (const NavigationRequest& request)
{
    // Fills the request's frame with the browser's content inside a container view controlled by
    // this browser.
    IView* frame = request.frame;
    if (!frame)
        return kInvalidArgument;
    const Rect frameSize = frame->getSize ();
    const Rect client (0, 0, frameSize.getWidth (), frameSize.getHeight ());
    // createView hands over a reference, which is adopted here.
    AutoPtr<IView> content = adopt (createView (CString ("Browser"), Variant (), client));
    AutoPtr<IView> container = makeViewOfClass (kContainerViewClass);
    if (!content || !container)
        return kResultFalse;
    const Rect contentSize = content->getSize ();
    // The container takes the content's size before the content is added and the client size only
    // afterwards, so the resize happens with the content already inside.
    container->setSize (Rect (0, 0, contentSize.getWidth (), contentSize.getHeight ()), 0);
    container->setAttribute (kAttrSizeMode, Variant (int32 (kAttachAll)));
    if (UnknownPtr<IContainerView> controlled (container); controlled)
        controlled->setController (static_cast<IController*> (this));
    container->getChildren ().add (content);
    container->setSize (client, 0);
    // The frame's earlier children are replaced, and it takes the browser's title.
    frame->getChildren ().removeAll ();
    frame->setAttribute (kAttrTitle, Variant (getTitle (), true));
    frame->getChildren ().add (container);
    return kResultOk;
}

} // namespace Tyx
