/*
 * Manages a browser's tabs. Each tab is a BrowserState held in an owning array and mirrored in the
 * browser's "browserStates" list parameter, whose value is the index of the current tab. Switching
 * tabs first captures the views into the old state (saveState), then applies the new one
 * (restoreState), which sets the root node, the tree's expansion, the focus node and the scroll
 * positions in that order. The tabs are written to and read from an Attributes set, and through
 * the SettingsSaver into the application settings section named after the browser. The
 * commandTable handlers and the context menu drive the same functions.
 */
#include "browser/browser/BrowserTabs.h"

#include "browser/browser/Browser.h"

#include "app/gui/DialogBox.h"
#include "app/params/ParamContainer.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserState.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/nodes/RootNode.h"
#include "browser/search/SearchComponent.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/IScrollView.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/IView.h"
#include "tyx/translation/TranslatedString.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Tyx {

namespace {
// Titles of the context menu entries, translated within the "Browser" scope that the end marker
// below closes.
const TranslationScope browserTabsScope ("Browser");
const TranslatedString refreshTitle ("Refresh");
const TranslatedString upTitle ("Up");
const TranslatedString resetRootTitle ("Reset Root");
const TranslatedString newTabFromHereTitle ("New Tab From Here");
const TranslatedString newRootTabTitle ("New Root Tab");
const TranslatedString closeTabTitle ("Close Tab");
const TranslatedString renameTabTitle ("Rename Tab");
const TranslationScopeEnd browserTabsScopeEnd;

// Context names of menus opened on the tab bar start with this; appendContextMenu reads the tab
// index that follows it.
constexpr char kTabBarMenuPrefix[] = "TabView:browserStates";
/// The tab bar's menu names its tab after the prefix and one separator.
constexpr size_t kTabBarIndexOffset = 22;

/// The nearest view around the view (itself included) that scrolls, or null.
IScrollView* scrollViewAround (IUnknown* view)
{
    // Starts at the view itself and walks up through the parents, so a view that scrolls by itself
    // is returned before any enclosing one.
    UnknownPtr<IView> step (view);
    for (IView* current = step; current; current = current->getParent ())
        if (UnknownPtr<IScrollView> scroll (current); scroll)
            return scroll;
    return nullptr;
}

/// An integer value of a Variant; a real value is truncated, anything else is 0.
int64 integerOf (const Variant& value)
{
    // Example: a stored 2.9 gives 2, so an index held as a real value still selects a tab.
    if (value.isFloat ())
        return static_cast<int64> (value.getFloat ());
    return value.getInt ();
}
} // namespace

// clang-format off
const BrowserTabs::Row BrowserTabs::commandTable[] = {
    {"Browser", "Ascend Root", &BrowserTabs::onAscendRoot, 0},
    {"Browser", "Reset Root", &BrowserTabs::onResetRoot, 0},
    {"Browser", "New Tab", &BrowserTabs::onNewTab, 0},
    {"Browser", "New Root Tab", &BrowserTabs::onNewRootTab, 0},
    {"Browser", "Close Tab", &BrowserTabs::onCloseTab, 0},
    {"Browser", "Rename Tab", &BrowserTabs::onRenameTab, 0},
    {"Browser", "Refresh", &BrowserTabs::onRefresh, 0},
    {nullptr, nullptr, nullptr, 0},
};
// clang-format on

namespace {
// Calls registerCommands during static initialization, so the commandTable rows are registered
// once for the program; the variable only keeps the result.
const bool browserCommandsRegistered = BrowserTabs::registerCommands ();
}

//------------------------------------------------------------------------------------------------------------------
// The tab list
//------------------------------------------------------------------------------------------------------------------

BrowserTabs::BrowserTabs (Browser& browser) : browser (browser)
{
    // The array owns the tabs; addState hands the caller's reference over to it.
    states.setOwnsObjects (true);
}

// Clones are appended in the other's order. The clone of the other's current tab becomes current
// here without being applied; only the parameter's index moves to it. Example: the other has A, B
// and C with B current, and this has no tabs: A', B' and C' are appended, currentState is B', and
// the parameter is set to 1.
void BrowserTabs::cloneTabs (const BrowserTabs& other)
{
    for (int32 index = 0; index < other.states.count (); ++index)
    {
        auto* copy = static_cast<BrowserState*> (other.states.at (index)->clone ());
        const bool wasCurrent = other.states.at (index) == other.currentState;
        addState (copy);
        if (wasCurrent)
            currentState = copy;
    }
    if (currentState)
        setStatesIndex (states.indexOf (currentState));
}

BrowserTabs::~BrowserTabs ()
{
    // a browser dropped without terminate must not stay registered with the process-wide settings
    unregisterSaver ();
    // The saver is removed first. Its declaration says removal flushes it, and that flush still
    // reads the tabs before removeAll drops them.
    removeAll ();
}

void BrowserTabs::removeAll ()
{
    // Cleared before the array drops the tabs, so currentState never points at a released tab.
    currentState = nullptr;
    states.removeAll ();
}

void BrowserTabs::registerSaver ()
{
    // A second call keeps the saver that is already registered.
    if (settingsSaver)
        return;
    settingsSaver = makeAuto<SettingsSaver> (this);
    Settings::instance ().addSaver (settingsSaver);
}

void BrowserTabs::unregisterSaver ()
{
    if (!settingsSaver)
        return;
    Settings::instance ().removeSaver (settingsSaver);
    // Dropping the reference lets a later registerSaver register a fresh saver.
    settingsSaver = nullptr;
}

IParameter* BrowserTabs::getStatesParameter () const
{
    // Looked up on every call. When it is null, the index and list updates in the callers are
    // skipped.
    return browser.findParameterByTag (Browser::kBrowserStatesTag);
}

BrowserState* BrowserTabs::getState (int32 index) const
{
    return static_cast<BrowserState*> (states.at (index));
}

void BrowserTabs::setStatesIndex (int32 index)
{
    // The false argument keeps the browser from being called back, so moving the index cannot
    // re-enter setCurrentState.
    if (IParameter* parameter = getStatesParameter ())
        parameter->setValue (Variant (index), false);
}

void BrowserTabs::addState (BrowserState* state)
{
    if (!state)
        return;
    // A state the array refuses is released, because the caller's reference was handed over either
    // way.
    if (!states.add (state))
    {
        state->release ();
        return;
    }
    // Runs after the add, so the count already includes this tab. Example: a third tab added with
    // an empty name is named "3".
    if (state->getName ().isEmpty ())
    {
        String number;
        number.appendIntValue (states.count ());
        state->setName (number);
    }
    // The same object is appended at the end (-1), which keeps the parameter's entries in the
    // array's order.
    if (UnknownPtr<IListParameter> list (getStatesParameter ()); list)
        list->appendValue (Variant (state->asUnknown ()), -1);
}

bool BrowserTabs::selectTab (int32 index)
{
    // getState gives null outside the tabs, so an index out of range returns false and changes
    // nothing.
    BrowserState* state = getState (index);
    return state && setCurrentState (state);
}

bool BrowserTabs::setCurrentState (BrowserState* state)
{
    if (!state)
        return false;
    // Selecting the current tab again reports success without capturing and reapplying the views.
    if (state == currentState)
        return true;
    // The old tab captures the views before currentState moves. Capturing afterwards would write
    // the old views into the new tab.
    if (currentState)
        saveState (currentState, nullptr);
    currentState = state;
    // Without a tree view nothing is applied yet; restoreCurrentState applies the tab once a view
    // exists.
    if (browser.getTreeView ())
        restoreState (state);
    setStatesIndex (states.indexOf (state));
    // A search belongs to the shown tab, so every switch resets it.
    if (SearchComponent* search = browser.getSearchComponent ())
        search->reset ();
    return true;
}

void BrowserTabs::removeState (BrowserState* state)
{
    // A null or unknown state is ignored. The index is taken before removal because the list
    // parameter is updated by position.
    const int32 index = state ? states.indexOf (state) : -1;
    if (index < 0)
        return;
    states.remove (state);
    if (UnknownPtr<IListParameter> list (getStatesParameter ()); list)
        list->removeAt (index);
    // Compared before the release, because state must not be used after it.
    const bool wasCurrent = state == currentState;
    state->release ();
    if (wasCurrent)
    {
        currentState = nullptr;
        // Selects the tab that moved into the removed index, or the new last tab. Example: with
        // tabs 0 to 3, removing current tab 3 selects min(3, 2) = 2. With no tabs left, min gives
        // -1 and nothing is selected. Clearing currentState first keeps setCurrentState from
        // capturing the views into the released tab.
        selectTab (std::min (index, states.count () - 1));
    }
    else if (currentState)
    {
        // Removing a tab before the current one shifts the current index down. Example: current at
        // 3, tab 1 removed, so the current tab is now at 2 and the parameter is set to 2.
        const int32 currentIndex = states.indexOf (currentState);
        if (currentIndex >= index)
            setStatesIndex (currentIndex);
    }
}

void BrowserTabs::setCurrentTabName (const String& name)
{
    if (!currentState)
        return;
    currentState->setName (name);
    // Only a caption changes, so the list parameter is signalled instead of rebuilt.
    if (Object* list = Object::unknownCast (getStatesParameter ()))
        list->signalChanged ();
}

void BrowserTabs::addTabForNode (BrowserNode* node)
{
    if (!node)
        return;
    // The new tab has only a root path and a name; it gets focus, expansion and scroll positions
    // when it is captured. It is not made current here.
    auto* state = new BrowserState;
    state->setRootPath (browser.makePath (node));
    state->setName (node->getTitle ());
    addState (state);
}

//------------------------------------------------------------------------------------------------------------------
// Capturing and applying a tab
//------------------------------------------------------------------------------------------------------------------

ITreeView* BrowserTabs::getTreeViewInterface () const
{
    // Null when the browser has no tree view or its view has no ITreeView.
    UnknownPtr<ITreeView> treeView (browser.getTreeView ());
    return treeView;
}

void BrowserTabs::saveState (BrowserState* state, ITreeView* treeView)
{
    if (!state)
        return;
    if (!treeView)
        treeView = getTreeViewInterface ();
    BrowserNode* root = browser.getRootNode ();
    // The tree root is stored as an empty path, as BrowserState requires; any other effective root
    // is stored by its path.
    state->setRootPath (root && root != browser.findTreeRoot () ? browser.makePath (root) : MutableCString ());
    BrowserNode* listed = browser.getFocusNode ();
    state->setFocusPath (listed ? browser.makePath (listed) : MutableCString ());
    // The paths are captured even without a tree view. The expansion and scroll positions need one
    // and otherwise keep their earlier values.
    if (!treeView)
        return;
    if (ITreeItem* rootItem = treeView->getRootItem ())
        state->setExpandState (rootItem->captureExpandState ());
    if (IScrollView* scroll = scrollViewAround (treeView))
        state->setScroll (scroll->getScrollValue (0), scroll->getScrollValue (1));
}

void BrowserTabs::restoreState (BrowserState* state)
{
    if (!state)
        return;
    // The earlier flag is kept and put back at the end, so a nested restore does not clear it for
    // the outer one.
    const bool wasRestoring = restoring;
    restoring = true;
    // a state may be dropped while it is applied (a node's focus hook closing tabs)
    AutoPtr<BrowserState> held = retained (state);

    // The root is applied before the expansion and the focus, so those land on the tree shown from
    // that root.
    if (browser.getOptions () & Browser::kRootNavigation)
    {
        BrowserNode* node = browser.findNodeByPath (state->getRootPath (), true, false);
        if (!node)
        {
            // When the root path is not found, focus and root are reset and the lookup is tried
            // again from there. A path still not found leaves the root null.
            browser.setFocusNode (nullptr, true);
            browser.setRootNode (nullptr, false, false);
            node = browser.findNodeByPath (state->getRootPath (), true, false);
        }
        // A node that is not a folder cannot serve as the root, so its parent is used.
        if (node && !node->isFolder ())
            node = node->getParent ();
        browser.setRootNode (node, false, false);
    }

    ITreeView* treeView = getTreeViewInterface ();
    // Without a tree view or a root item the expansion step is skipped.
    if (ITreeItem* rootItem = treeView ? treeView->getRootItem () : nullptr)
    {
        // The tab's stored form is made live by this view's tree when needed.
        if (IExpandState* expandState = state->getExpandState (treeView->getItemTree ()))
        {
            rootItem->applyExpandState (expandState);
            if (browser.getTreeItemStyle ().custom & 0x1000)
                rootItem->expand (true, ITreeItem::kExpandItem);
            // The tree view is told to update its size after the expansion changed, before the
            // scroll positions below are set.
            if (UnknownPtr<IObserver> observer (treeView); observer)
            {
                auto updateSize = makeAuto<Message> (CString ("updateSize"));
                observer->notify (nullptr, *updateSize);
            }
        }
        else
        {
            // A tab without an expand state shows the root opened one level: the subtree is
            // collapsed first, then only the root item is expanded.
            rootItem->expand (false, ITreeItem::kExpandSubtree);
            rootItem->expand (true, ITreeItem::kExpandItem);
        }
    }

    // A focus path that is not found gives null, which clears the focus.
    browser.setFocusNode (browser.findNodeByPath (state->getFocusPath (), true, false), true);

    // Scrolling comes last, after the expansion and the focus have changed what the view shows.
    if (IScrollView* scroll = treeView ? scrollViewAround (treeView) : nullptr)
    {
        scroll->setScrollValue (0, state->getScrollFirst (), false);
        scroll->setScrollValue (1, state->getScrollSecond (), false);
    }
    restoring = wasRestoring;
}

void BrowserTabs::saveCurrentState (ITreeView* treeView)
{
    if (currentState)
        saveState (currentState, treeView);
}

void BrowserTabs::restoreCurrentState ()
{
    if (currentState && browser.getTreeView ())
        restoreState (currentState);
}

//------------------------------------------------------------------------------------------------------------------
// The stored form
//------------------------------------------------------------------------------------------------------------------

bool BrowserTabs::saveStates (Attributes& attributes) const
{
    // queueAttribute appends, so old entries are removed first; otherwise each flush would add the
    // tabs again.
    attributes.remove (CString ("states"));
    // copies: what the settings hold must not change with the live tabs until the next flush
    for (int32 index = 0; index < states.count (); ++index)
        attributes.queueAttribute (CString ("states"), Variant (states.at (index)->asUnknown ()),
                                   IAttributeList::kClone);
    IParameter* parameter = getStatesParameter ();
    // The index comes from the parameter, not from currentState; without the parameter, 0 is
    // saved.
    const int64 current = parameter ? integerOf (parameter->getValue ()) : 0;
    attributes.setAttribute (CString ("stateIndex"), Variant (current), 0);

    auto children = makeAuto<Attributes> ();
    // "childs" is written only when the children saved something; otherwise an entry left from an
    // earlier save is removed.
    if (browser.saveChildren (Storage (*children)) && !children->isEmpty ())
        attributes.setAttribute (CString ("childs"), Variant (children->asUnknown ()), IAttributeList::kShare);
    else
        attributes.remove (CString ("childs"));
    return true;
}

bool BrowserTabs::loadStates (Attributes& attributes)
{
    if (auto* children = attributes.getObject<Attributes> (CString ("childs")))
        browser.loadChildren (Storage (*children));
    // unqueueObject takes each entry out as it goes, so the loop ends when none are left. Loaded
    // tabs are appended after any existing ones.
    while (BrowserState* state = attributes.unqueueObject<BrowserState> (CString ("states")))
        addState (state);

    Variant stored;
    // A missing "stateIndex" selects the first tab.
    int64 index = attributes.getAttribute (stored, CString ("stateIndex")) ? integerOf (stored) : 0;
    bool addedEmpty = false;
    // Guarantees at least one tab, so the clamp below never gets the range 0 to -1.
    if (states.isEmpty ())
    {
        addState (new BrowserState);
        addedEmpty = true;
    }
    // the settings file can be edited by hand: any stored index selects one of the tabs
    index = std::clamp<int64> (index, 0, states.count () - 1);
    // The index is set before selectTab because selectTab does nothing when the tab is already
    // current. Example: a stored 7 with three tabs becomes 2, and a stored -1 becomes 0.
    setStatesIndex (static_cast<int32> (index));
    selectTab (static_cast<int32> (index));
    // Only a tab made here is named after the root; loaded tabs keep their stored names.
    if (addedEmpty)
        if (BrowserNode* root = browser.getRootNode ())
            setCurrentTabName (root->getTitle ());
    browser.statesLoaded ();
    return true;
}

String BrowserTabs::getSettingsPath () const
{
    // Example: a browser named Files uses the section "Browser.Files".
    String path ("Browser.");
    path.append (browser.getName ());
    return path;
}

void BrowserTabs::restoreFromSettings ()
{
    Settings& settings = Settings::instance ();
    if (Settings::Section* section = settings.getSection (getSettingsPath (), true))
        loadStates (section->getOrCreateAttributes ());
    // Marks the tabs as loaded; flush writes nothing until this is set.
    restoredFromSettings = true;
}

void BrowserTabs::SettingsSaver::restore (Settings& settings)
{
    if (Settings::Section* section = settings.getSection (tabs->getSettingsPath (), true))
        tabs->loadStates (section->getOrCreateAttributes ());
    // Loads from the Settings object the saver is handed rather than from the global instance.
    tabs->restoredFromSettings = true;
}

void BrowserTabs::SettingsSaver::flush (Settings& settings)
{
    // Writing before the tabs were loaded would replace the stored tabs with ones that were never
    // read from them.
    if (!(tabs->browser.getOptions () & Browser::kSaveTabs) || !tabs->restoredFromSettings)
        return;
    if (Settings::Section* section = settings.getSection (tabs->getSettingsPath (), true))
        tabs->saveStates (section->getOrCreateAttributes ());
}

//------------------------------------------------------------------------------------------------------------------
// Commands
//------------------------------------------------------------------------------------------------------------------

bool BrowserTabs::onAscendRoot (const CommandMsg& message)
{
    BrowserNode* root = browser.getRootNode ();
    BrowserNode* parent = root ? root->getParent () : nullptr;
    // Needs root navigation, a root that has a parent, and a root other than the default root. A
    // check-only message gets the answer without moving the root.
    const bool available = (browser.getOptions () & Browser::kRootNavigation) && parent && root != browser.getDefaultRoot ();
    if (available && !message.isCheckOnly ())
        browser.setRootNode (parent, true, true);
    return available;
}

bool BrowserTabs::onResetRoot (const CommandMsg& message)
{
    // Available with root navigation whenever the root differs from the default root.
    const bool available =
        (browser.getOptions () & Browser::kRootNavigation) && browser.getRootNode () != browser.getDefaultRoot ();
    if (available && !message.isCheckOnly ())
        browser.setRootNode (browser.getDefaultRoot (), true, true);
    return available;
}

bool BrowserTabs::onNewTab (const CommandMsg& message)
{
    BrowserNode* listed = browser.getFocusNode ();
    // Needs a focused folder; no focus or a focused leaf makes the command unavailable.
    if (!listed || !listed->isFolder ())
        return false;
    // Without a current tab the command reports itself available but does nothing.
    if (message.isCheckOnly () || !currentState)
        return true;
    // Capturing first makes the copy start from what the views show. The copy is then rooted at
    // the focused folder instead of the old root.
    saveState (currentState, nullptr);
    auto* copy = new BrowserState (*currentState);
    if (!copy->getFocusPath ().isEmpty ())
        copy->setRootPath (copy->getFocusPath ());
    openTab (copy);
    return true;
}

bool BrowserTabs::onNewRootTab (const CommandMsg& message)
{
    if (message.isCheckOnly () || !currentState)
        return true;
    saveState (currentState, nullptr);
    // A fresh state has an empty root path, meaning the tree root, and no expand state.
    openTab (new BrowserState);
    return true;
}

void BrowserTabs::openTab (BrowserState* state)
{
    // setCurrentState captures the old tab and applies this one; then the tab takes the title of
    // the root it now shows.
    addState (state);
    setCurrentState (state);
    if (BrowserNode* root = browser.getRootNode ())
        setCurrentTabName (root->getTitle ());
}

bool BrowserTabs::onCloseTab (const CommandMsg& message)
{
    // The last remaining tab cannot be closed.
    const bool available = currentState && states.count () >= 2;
    if (available && !message.isCheckOnly ())
        removeState (currentState);
    return available;
}

bool BrowserTabs::onRenameTab (const CommandMsg& message)
{
    if (!currentState)
        return false;
    if (message.isCheckOnly ())
        return true;
    // The name is edited as the single parameter of a container shown in a dialog form; any dialog
    // result other than 1 leaves the name unchanged.
    auto container = makeAuto<ParamContainer> ();
    IParameter* nameParam = container->addString (CString ("Name"), 0);
    if (!nameParam)
        return true;
    nameParam->setValue (Variant (currentState->getName ()), false);
    if (DialogBox ().runWithForm (CString ("RenameBrowserTabDialog"), container->asUnknown (), renameTabTitle, 0x42,
                                  0x30000)
        != 1)
        return true;
    const Variant value = nameParam->getValue ();
    // A value that is not a string gives an empty name.
    const String newName = value.isString () ? String (value.getString ()) : String ();
    // currentState is checked again after the dialog. An unchanged name skips the rename and the
    // tab bar's redraw.
    if (currentState && newName.compare (currentState->getName (), false) != 0)
        setCurrentTabName (newName);
    return true;
}

bool BrowserTabs::onRefresh (const CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    // prepareRefresh runs before every node is refreshed.
    browser.prepareRefresh ();
    browser.refreshAll (false);
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// The context menu
//------------------------------------------------------------------------------------------------------------------

tresult BrowserTabs::appendContextMenu (IMenu& menu)
{
    String contextName;
    menu.getContextName (contextName);
    const MutableCString context (contextName, Encoding::kUTF8);
    const std::string text = context.str ();
    // Only a menu opened on the tab bar selects a tab and gets the tree model's entries.
    if (text.rfind (kTabBarMenuPrefix, 0) == 0)
    {
        long long index = 0;
        // The number is read after the prefix and one separator. A name that is too short, lacks a
        // number, or names an index outside the tabs selects nothing. Example: with three tabs, a
        // trailing "2" selects the third tab.
        if (text.size () >= kTabBarIndexOffset && std::sscanf (text.c_str () + kTabBarIndexOffset, "%lld", &index) == 1
            && index >= 0 && index < states.count ())
            selectTab (static_cast<int32> (index));
        if (BrowserTreeModel* treeModel = browser.getTreeModel ())
        {
            // The tree model's item menu comes first, split from the browser entries by a
            // separator.
            treeModel->appendItemMenu (menu, ItemIndex {1, 0}, nullptr);
            menu.addSeparator ();
        }
    }
    const CString category ("Browser");
    if (browser.getOptions () & Browser::kRootNavigation)
    {
        menu.addCommandItem (upTitle, category, CString ("Ascend Root"));
        menu.addCommandItem (resetRootTitle, category, CString ("Reset Root"));
    }
    if (browser.getOptions () & Browser::kTabMenu)
    {
        menu.addSeparator ();
        // "New Tab From Here" also needs root navigation, unlike the other tab entries.
        if (browser.getOptions () & Browser::kRootNavigation)
            menu.addCommandItem (newTabFromHereTitle, category, CString ("New Tab"));
        menu.addCommandItem (newRootTabTitle, category, CString ("New Root Tab"));
        menu.addCommandItem (closeTabTitle, category, CString ("Close Tab"));
        menu.addCommandItem (renameTabTitle, category, CString ("Rename Tab"));
    }
    // Refresh is offered in every menu, as the last entry.
    menu.addCommandItem (refreshTitle, category, CString ("Refresh"));
    return kResultOk;
}

} // namespace Tyx
