// The browser's tabs: the tab list and the current tab, capturing and applying a tab, the stored form, the
// "Browser" commands, the browser's context menu and its settings saver.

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
const TranslationScope browserTabsScope ("Browser");
const TranslatedString refreshTitle ("Refresh");
const TranslatedString upTitle ("Up");
const TranslatedString resetRootTitle ("Reset Root");
const TranslatedString newTabFromHereTitle ("New Tab From Here");
const TranslatedString newRootTabTitle ("New Root Tab");
const TranslatedString closeTabTitle ("Close Tab");
const TranslatedString renameTabTitle ("Rename Tab");
const TranslationScopeEnd browserTabsScopeEnd;

constexpr char kTabBarMenuPrefix[] = "TabView:browserStates";
/// The tab bar's menu names its tab after the prefix and one separator.
constexpr size_t kTabBarIndexOffset = 22;

/// The nearest view around the view (itself included) that scrolls, or null.
IScrollView* scrollViewAround (IUnknown* view)
{
    UnknownPtr<IView> step (view);
    for (IView* current = step; current; current = current->getParent ())
        if (UnknownPtr<IScrollView> scroll (current); scroll)
            return scroll;
    return nullptr;
}

/// An integer value of a Variant; a real value is truncated, anything else is 0.
int64 integerOf (const Variant& value)
{
    if (value.isFloat ())
        return static_cast<int64> (value.getFloat ());
    return value.getInt ();
}
} // namespace

// clang-format off
const Browser::Row Browser::commandTable[] = {
    {"Browser", "Ascend Root", &Browser::onAscendRoot, 0},
    {"Browser", "Reset Root", &Browser::onResetRoot, 0},
    {"Browser", "New Tab", &Browser::onNewTab, 0},
    {"Browser", "New Root Tab", &Browser::onNewRootTab, 0},
    {"Browser", "Close Tab", &Browser::onCloseTab, 0},
    {"Browser", "Rename Tab", &Browser::onRenameTab, 0},
    {"Browser", "Refresh", &Browser::onRefresh, 0},
    {nullptr, nullptr, nullptr, 0},
};
// clang-format on

namespace {
const bool browserCommandsRegistered = Browser::registerCommands ();
}

//------------------------------------------------------------------------------------------------------------------
// The tab list
//------------------------------------------------------------------------------------------------------------------

BrowserState* Browser::getState (int32 index) const
{
    return static_cast<BrowserState*> (states.at (index));
}

void Browser::setStatesIndex (int32 index)
{
    if (IParameter* parameter = getStatesParameter ())
        parameter->setValue (Variant (index), false);
}

void Browser::addState (BrowserState* state)
{
    if (!state)
        return;
    if (!states.add (state))
    {
        state->release ();
        return;
    }
    if (state->getName ().isEmpty ())
    {
        String number;
        number.appendIntValue (states.count ());
        state->setName (number);
    }
    if (UnknownPtr<IListParameter> list (getStatesParameter ()); list)
        list->appendValue (Variant (state->asUnknown ()), -1);
}

bool Browser::selectTab (int32 index)
{
    BrowserState* state = getState (index);
    return state && setCurrentState (state);
}

bool Browser::setCurrentState (BrowserState* state)
{
    if (!state)
        return false;
    if (state == currentState)
        return true;
    if (currentState)
        saveState (currentState, nullptr);
    currentState = state;
    if (getTreeView ())
        restoreState (state);
    setStatesIndex (states.indexOf (state));
    if (searchComponent)
        searchComponent->reset ();
    return true;
}

void Browser::removeState (BrowserState* state)
{
    const int32 index = state ? states.indexOf (state) : -1;
    if (index < 0)
        return;
    states.remove (state);
    if (UnknownPtr<IListParameter> list (getStatesParameter ()); list)
        list->removeAt (index);
    const bool wasCurrent = state == currentState;
    state->release ();
    if (wasCurrent)
    {
        currentState = nullptr;
        selectTab (std::min (index, states.count () - 1));
    }
    else if (currentState)
    {
        const int32 currentIndex = states.indexOf (currentState);
        if (currentIndex >= index)
            setStatesIndex (currentIndex);
    }
}

void Browser::setCurrentTabName (const String& name)
{
    if (!currentState)
        return;
    currentState->setName (name);
    if (Object* list = Object::unknownCast (getStatesParameter ()))
        list->signalChanged ();
}

void Browser::addTabForNode (BrowserNode* node)
{
    if (!node)
        return;
    auto* state = new BrowserState;
    state->setRootPath (makePath (node));
    state->setName (node->getTitle ());
    addState (state);
}

//------------------------------------------------------------------------------------------------------------------
// Capturing and applying a tab
//------------------------------------------------------------------------------------------------------------------

ITreeView* Browser::getTreeViewInterface () const
{
    UnknownPtr<ITreeView> treeView (getTreeView ());
    return treeView;
}

void Browser::saveState (BrowserState* state, ITreeView* treeView)
{
    if (!state)
        return;
    if (!treeView)
        treeView = getTreeViewInterface ();
    BrowserNode* root = getRootNode ();
    state->setRootPath (root && root != treeRoot ? makePath (root) : MutableCString ());
    BrowserNode* listed = getFocusNode ();
    state->setFocusPath (listed ? makePath (listed) : MutableCString ());
    if (!treeView)
        return;
    if (ITreeItem* rootItem = treeView->getRootItem ())
        state->setExpandState (rootItem->captureExpandState ());
    if (IScrollView* scroll = scrollViewAround (treeView))
        state->setScroll (scroll->getScrollValue (0), scroll->getScrollValue (1));
}

void Browser::restoreState (BrowserState* state)
{
    if (!state)
        return;
    const bool wasRestoring = restoring;
    restoring = true;
    // a state may be dropped while it is applied (a node's focus hook closing tabs)
    AutoPtr<BrowserState> held = retained (state);

    if (options & kRootNavigation)
    {
        BrowserNode* node = findNodeByPath (state->getRootPath (), true, false);
        if (!node)
        {
            setFocusNode (nullptr, true);
            setRootNode (nullptr, false, false);
            node = findNodeByPath (state->getRootPath (), true, false);
        }
        if (node && !node->isFolder ())
            node = node->getParent ();
        setRootNode (node, false, false);
    }

    ITreeView* treeView = getTreeViewInterface ();
    if (ITreeItem* rootItem = treeView ? treeView->getRootItem () : nullptr)
    {
        if (IExpandState* expandState = state->getExpandState (treeView->getItemTree ()))
        {
            rootItem->applyExpandState (expandState);
            if (treeItemStyle.custom & 0x1000)
                rootItem->expand (true, ITreeItem::kExpandItem);
            if (UnknownPtr<IObserver> observer (treeView); observer)
            {
                auto updateSize = makeAuto<Message> (CString ("updateSize"));
                observer->notify (nullptr, *updateSize);
            }
        }
        else
        {
            rootItem->expand (false, ITreeItem::kExpandSubtree);
            rootItem->expand (true, ITreeItem::kExpandItem);
        }
    }

    setFocusNode (findNodeByPath (state->getFocusPath (), true, false), true);

    if (IScrollView* scroll = treeView ? scrollViewAround (treeView) : nullptr)
    {
        scroll->setScrollValue (0, state->getScrollFirst (), false);
        scroll->setScrollValue (1, state->getScrollSecond (), false);
    }
    restoring = wasRestoring;
}

void Browser::saveCurrentState (ITreeView* treeView)
{
    if (currentState)
        saveState (currentState, treeView);
}

void Browser::restoreCurrentState ()
{
    if (currentState && getTreeView ())
        restoreState (currentState);
}

//------------------------------------------------------------------------------------------------------------------
// The stored form
//------------------------------------------------------------------------------------------------------------------

bool Browser::saveStates (Attributes& attributes) const
{
    attributes.remove (CString ("states"));
    // copies: what the settings hold must not change with the live tabs until the next flush
    for (int32 index = 0; index < states.count (); ++index)
        attributes.queueAttribute (CString ("states"), Variant (states.at (index)->asUnknown ()),
                                   IAttributeList::kClone);
    IParameter* parameter = getStatesParameter ();
    const int64 current = parameter ? integerOf (parameter->getValue ()) : 0;
    attributes.setAttribute (CString ("stateIndex"), Variant (current), 0);

    auto children = makeAuto<Attributes> ();
    if (saveChildren (Storage (*children)) && !children->isEmpty ())
        attributes.setAttribute (CString ("childs"), Variant (children->asUnknown ()), IAttributeList::kShare);
    else
        attributes.remove (CString ("childs"));
    return true;
}

bool Browser::loadStates (Attributes& attributes)
{
    if (auto* children = attributes.getObject<Attributes> (CString ("childs")))
        loadChildren (Storage (*children));
    while (BrowserState* state = attributes.unqueueObject<BrowserState> (CString ("states")))
        addState (state);

    Variant stored;
    int64 index = attributes.getAttribute (stored, CString ("stateIndex")) ? integerOf (stored) : 0;
    bool addedEmpty = false;
    if (states.isEmpty ())
    {
        addState (new BrowserState);
        addedEmpty = true;
    }
    // the settings file can be edited by hand: any stored index selects one of the tabs
    index = std::clamp<int64> (index, 0, states.count () - 1);
    setStatesIndex (static_cast<int32> (index));
    selectTab (static_cast<int32> (index));
    if (addedEmpty)
        if (BrowserNode* root = getRootNode ())
            setCurrentTabName (root->getTitle ());
    onStatesLoaded ();
    return true;
}

bool Browser::load (const Storage& storage)
{
    return loadStates (storage.getAttributes ());
}

bool Browser::save (const Storage& storage) const
{
    auto* self = const_cast<Browser*> (this);
    self->saveCurrentState (nullptr);
    return saveStates (storage.getAttributes ());
}

String Browser::getSettingsPath () const
{
    String path ("Browser.");
    path.append (const_cast<Browser*> (this)->getName ());
    return path;
}

void Browser::restoreFromSettings ()
{
    Settings& settings = Settings::instance ();
    if (Settings::Section* section = settings.getSection (getSettingsPath (), true))
        loadStates (section->getOrCreateAttributes ());
    restoredFromSettings = true;
}

void Browser::SettingsSaver::restore (Settings& settings)
{
    if (Settings::Section* section = settings.getSection (browser->getSettingsPath (), true))
        browser->loadStates (section->getOrCreateAttributes ());
    browser->restoredFromSettings = true;
}

void Browser::SettingsSaver::flush (Settings& settings)
{
    if (!(browser->options & kSaveTabs) || !browser->restoredFromSettings)
        return;
    if (Settings::Section* section = settings.getSection (browser->getSettingsPath (), true))
        browser->saveStates (section->getOrCreateAttributes ());
}

//------------------------------------------------------------------------------------------------------------------
// Commands
//------------------------------------------------------------------------------------------------------------------

bool Browser::onAscendRoot (const CommandMsg& message)
{
    BrowserNode* root = getRootNode ();
    BrowserNode* parent = root ? root->getParent () : nullptr;
    const bool available = (options & kRootNavigation) && parent && root != getDefaultRoot ();
    if (available && !message.isCheckOnly ())
        setRootNode (parent, true, true);
    return available;
}

bool Browser::onResetRoot (const CommandMsg& message)
{
    const bool available = (options & kRootNavigation) && getRootNode () != getDefaultRoot ();
    if (available && !message.isCheckOnly ())
        setRootNode (getDefaultRoot (), true, true);
    return available;
}

bool Browser::onNewTab (const CommandMsg& message)
{
    BrowserNode* listed = getFocusNode ();
    if (!listed || !listed->isFolder ())
        return false;
    if (message.isCheckOnly () || !currentState)
        return true;
    saveState (currentState, nullptr);
    auto* copy = new BrowserState (*currentState);
    if (!copy->getFocusPath ().isEmpty ())
        copy->setRootPath (copy->getFocusPath ());
    openTab (copy);
    return true;
}

bool Browser::onNewRootTab (const CommandMsg& message)
{
    if (message.isCheckOnly () || !currentState)
        return true;
    saveState (currentState, nullptr);
    openTab (new BrowserState);
    return true;
}

void Browser::openTab (BrowserState* state)
{
    addState (state);
    setCurrentState (state);
    if (BrowserNode* root = getRootNode ())
        setCurrentTabName (root->getTitle ());
}

bool Browser::onCloseTab (const CommandMsg& message)
{
    const bool available = currentState && states.count () >= 2;
    if (available && !message.isCheckOnly ())
        removeState (currentState);
    return available;
}

bool Browser::onRenameTab (const CommandMsg& message)
{
    if (!currentState)
        return false;
    if (message.isCheckOnly ())
        return true;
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
    const String newName = value.isString () ? String (value.getString ()) : String ();
    if (currentState && newName.compare (currentState->getName (), false) != 0)
        setCurrentTabName (newName);
    return true;
}

bool Browser::onRefresh (const CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    prepareRefresh ();
    refreshAll (false);
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// The context menu
//------------------------------------------------------------------------------------------------------------------

tresult Browser::appendContextMenu (IMenu& menu)
{
    String contextName;
    menu.getContextName (contextName);
    const MutableCString context (contextName, Encoding::kUTF8);
    const std::string text = context.str ();
    if (text.rfind (kTabBarMenuPrefix, 0) == 0)
    {
        long long index = 0;
        if (text.size () >= kTabBarIndexOffset && std::sscanf (text.c_str () + kTabBarIndexOffset, "%lld", &index) == 1
            && index >= 0 && index < states.count ())
            selectTab (static_cast<int32> (index));
        if (treeModel)
        {
            treeModel->appendItemMenu (menu, ItemIndex {1, 0}, nullptr);
            menu.addSeparator ();
        }
    }
    const CString category ("Browser");
    if (options & kRootNavigation)
    {
        menu.addCommandItem (upTitle, category, CString ("Ascend Root"));
        menu.addCommandItem (resetRootTitle, category, CString ("Reset Root"));
    }
    if (options & kTabMenu)
    {
        menu.addSeparator ();
        if (options & kRootNavigation)
            menu.addCommandItem (newTabFromHereTitle, category, CString ("New Tab"));
        menu.addCommandItem (newRootTabTitle, category, CString ("New Root Tab"));
        menu.addCommandItem (closeTabTitle, category, CString ("Close Tab"));
        menu.addCommandItem (renameTabTitle, category, CString ("Rename Tab"));
    }
    menu.addCommandItem (refreshTitle, category, CString ("Refresh"));
    return kResultOk;
}

} // namespace Tyx
