#pragma once

#include "app/commands/CommandDispatcher.h"
#include "core/containers/ObjectArray.h"
#include "core/settings/Settings.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

class Attributes;
class Browser;
class BrowserNode;
class BrowserState;
class IMenu;
class IParameter;
class ITreeView;

/// A browser's tabs: the list of BrowserStates and the current one, capturing the views into a tab and applying
/// one to them, their stored form, the "Browser" commands, the browser's context menu and the settings saver that
/// keeps the tabs in the application settings. Owned by its browser, which it borrows for the views and nodes.
class BrowserTabs : public CommandDispatcher<BrowserTabs>
{
public:
    /// The browser's part of the application settings: its tabs in the section "Browser." + the browser's name.
    class SettingsSaver;

    explicit BrowserTabs (Browser& browser);
    BrowserTabs (const BrowserTabs&) = delete;
    BrowserTabs& operator= (const BrowserTabs&) = delete;
    ~BrowserTabs ();

    /// The "Browser" commands: Ascend Root, Reset Root, New Tab, New Root Tab, Close Tab, Rename Tab, Refresh.
    static const Row commandTable[];

    /// Appends clones of the other's tabs, the current one among them (a copy of the browser).
    void cloneTabs (const BrowserTabs& other);
    /// Drops every tab without selecting another (the browser's end).
    void removeAll ();
    /// Registers the settings saver (which restores the tabs at once) unless it is registered.
    void registerSaver ();
    /// Unregisters the settings saver (which flushes it).
    void unregisterSaver ();

    /// Appends a tab (the caller's reference); one without a name is named with the number of tabs.
    void addState (BrowserState* state);
    /// Makes the tab at the index current; false outside the tabs.
    bool selectTab (int32 index);
    /// The old tab captures the views, the state becomes current and is applied; false for null.
    bool setCurrentState (BrowserState* state);
    /// Takes a tab out; when it was current, the tab now at its index (or the last) is selected.
    void removeState (BrowserState* state);
    /// Renames the current tab; the tab bar redraws its captions.
    void setCurrentTabName (const String& name);
    /// Captures the views into a state: the paths, and with a tree view its expand state and scroll positions.
    void saveState (BrowserState* state, ITreeView* treeView);
    /// Applies a state to the views: the root (with kRootNavigation), the expansion, the focus, the scrolling.
    void restoreState (BrowserState* state);
    /// The tabs and the current index into the attributes (and the children's states under "childs").
    bool saveStates (Attributes& attributes) const;
    /// Appends the tabs of the attributes and selects the stored index, limited to the tabs.
    bool loadStates (Attributes& attributes);
    /// Appends a tab rooted at the node, named with its title.
    void addTabForNode (BrowserNode* node);
    /// The current tab captures the views with the tree view.
    void saveCurrentState (ITreeView* treeView);
    /// Applies the current tab when a tree view is attached.
    void restoreCurrentState ();
    /// Loads the tabs from the settings section.
    void restoreFromSettings ();
    int32 countStates () const { return states.count (); }
    BrowserState* getState (int32 index) const; ///< borrowed; null outside the tabs
    BrowserState* getCurrentState () const { return currentState; }
    bool isRestoredFromSettings () const { return restoredFromSettings; }
    /// The settings section of the tabs: "Browser." + the browser's name.
    String getSettingsPath () const;

    /// The tab bar's menu selects its tab and offers the root's menu; then root navigation, the tab entries
    /// (kTabMenu) and "Refresh".
    tresult appendContextMenu (IMenu& menu);

    // Command handlers (the check-only bit asks for availability only)
    bool onAscendRoot (const CommandMsg& message);
    bool onResetRoot (const CommandMsg& message);
    bool onNewTab (const CommandMsg& message);
    bool onNewRootTab (const CommandMsg& message);
    bool onCloseTab (const CommandMsg& message);
    bool onRenameTab (const CommandMsg& message);
    bool onRefresh (const CommandMsg& message);

private:
    Browser& browser;
    ObjectArray states {10};              ///< the tabs; owns them
    BrowserState* currentState = nullptr; ///< one of states, or null
    bool restoredFromSettings = false;
    bool restoring = false;               ///< a tab is being applied to the views
    AutoPtr<SettingsSaver> settingsSaver; ///< registered between the browser's initialize and terminate

    /// The browser's "browserStates" parameter (a list of the tabs).
    IParameter* getStatesParameter () const;
    /// Sets "browserStates" to an index without calling the browser back.
    void setStatesIndex (int32 index);
    /// Appends a new tab, makes it current and names it after the root it shows.
    void openTab (BrowserState* state);
    ITreeView* getTreeViewInterface () const;
};

/// Keeps a browser's tabs in the application settings: restore loads them from the section "Browser." + the
/// browser's name; flush saves them there when the browser has kSaveTabs and restored them before.
class BrowserTabs::SettingsSaver : public Tyx::SettingsSaver
{
public:
    explicit SettingsSaver (BrowserTabs* tabs) : tabs (tabs) {} ///< not retained: the tabs own it

    // ISettingsSaver
    void restore (Settings& settings) override;
    void flush (Settings& settings) override;

private:
    BrowserTabs* tabs;
};

} // namespace Tyx
