#pragma once

#include "app/components/Component.h"
#include "browser/browser/BrowserTabs.h"
#include "browser/browser/INavigationServer.h"
#include "browser/nodes/BrowserNode.h"
#include "browser/nodes/INodeHost.h"
#include "core/containers/ObjectArray.h"
#include "core/containers/ObjectList.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class Attributes;
class BrowserExtender;
class BrowserListModel;
class IBrowserExtension;
class BrowserNode;
class BrowserState;
class ITreeView;
class BrowserTreeModel;
class BrowserModelBase;
class IColumnHeaderList;
class IDragSession;
class ISearchProvider;
class SearchComponent;
class IView;
class IItemTree;
class IItemView;
class IMenu;
class IObjectFilter;
class IUnknownList;
struct ItemClickInfo;
struct Point;
struct ItemIndex;
class ITreeItem;
class IUnknownIterator;
class RootNode;

/// The framework's tree browser: a component that owns a tree of browser nodes, keeps an effective root (the
/// node shown at the top, which the user can move) with its chain of ancestors, answers node lookups by path
/// and keeps the item tree current when nodes come, go, change or are rebuilt. It keeps a list of tabs (each a
/// BrowserState), the current one applied to the views, saved with the component and, with kSaveTabs, in the
/// application settings; the tabs are a BrowserTabs it owns.
class Browser : public Component, public INavigationServer, public INodeHost
{
public:
    /// A pair of style words of a view (the first, the second).
    struct StyleWords
    {
        int32 common = 0;
        int32 custom = 0;
    };

    TYX_DECLARE_CLASS (Browser, Component)

public:
    class SearchResultList;     ///< the result viewer enableSearch gives the search component

    /// Bits of the options.
    enum Options : int32
    {
        kShowFiles = 0x1,           ///< nodes that are not folders are shown in the tree and may be focused
        kShowList = 0x2,            ///< the list view beside the tree view
        kSaveTabs = 0x4,            ///< the tabs go into the application settings
        kRootNavigation = 0x8,      ///< the root can be moved, and a restored tab applies its root path
        kTabMenu = 0x10             ///< the tab entries appear in the browser's context menu
    };

    static constexpr int32 kBrowserStatesTag = 100;     ///< "browserStates": the tabs, the current one as value
    static constexpr int32 kItemZoomTag = 101;          ///< "itemZoom": 1.0 to 2.0

    explicit Browser (const String& name = String (), const String& title = String ());
    /// A browser of its own: the other's settings, clones of its tabs and children, its delegate, columns and
    /// search provider override shared; its own models and item tree, and its own tree root, made on first use.
    Browser (const Browser& other);
    ~Browser () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;  ///< INavigationServer, INodeHost, else the component's
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }
    Object* clone () const override;                                ///< the copy

    int32 getOptions () const { return options; }
    void setOptions (int32 value) { options = value; }

    /// The root of the node tree, made on first use with the browser's title.
    virtual RootNode* getTreeRoot ();
    /// The root of the node tree when it was made, else null. Borrowed.
    RootNode* findTreeRoot () const { return treeRoot; }
    /// The node whose sub nodes the list shows; null when none. Borrowed.
    BrowserNode* getFocusNode () const;
    // INavigationServer
    /// Shows the "Browser" view in the request's frame, in a container the browser controls; answers 0.
    tresult navigate (const NavigationRequest& request) override;

    /// The first node the filter accepts among the built tree items below the parent's, else (when the list
    /// shows the parent) among the listed nodes; null when none.
    BrowserNode* findChildNode (IObjectFilter* filter, BrowserNode* parent);
    /// The node under a position of the tree or the list view, or null.
    BrowserNode* nodeAtPosition (IItemView* view, const Point& where);
    /// Walks the tree view's rows from the node's row, the first step by the direction and then one row at a
    /// time the same way, until the filter accepts a node (without a filter the first step's node); the last node
    /// reached when the rows end; null when a reached row holds no node.
    BrowserNode* stepNode (BrowserNode* node, int32 direction, IObjectFilter* filter);
    /// Selects (state true) or deselects the node's item in the tree view; nothing for null.
    void selectNodeInTree (BrowserNode* node, bool state);

    /// Makes a node the effective root (null: the default root). The expansion is kept only when the root moves
    /// up to an ancestor. Always true.
    bool setRootNode (BrowserNode* node, bool keepExpandState, bool renameTab);
    /// Focuses a folder (any node with kShowFiles); true when a node was focused.
    bool setFocusNode (BrowserNode* node, bool select) override;
    /// Expands or collapses the node's tree item in the tree view.
    void expandNode (BrowserNode* node, bool expand);
    /// Asks the node to open itself, else focuses it unless the list shows it already. A node that lost its
    /// place in the tree (no host above it) opens nothing: false.
    virtual bool openNode (BrowserNode* node);
    /// The focus hook: commands follow the focus, the search takes the node's provider, "nodeFocused" goes out.
    virtual void onNodeFocused (BrowserNode* node);
    /// A list row's node focused: one that is no folder and still has its place in the tree gets the focus hook
    /// (true); null, a folder, or a node that lost its place (no host above it) takes no focus (false).
    bool focusListedNode (BrowserNode* node);
    /// A click on a detail cell of a node's row; not handled here.
    virtual bool onNodeDetailClicked (BrowserNode* node, const CString& columnId, const ItemClickInfo& info);
    virtual bool canSelectNode (BrowserNode*) { return true; }
    /// A hook for kinds of browsers to add entries to a node's menu; answers true and adds nothing here.
    virtual bool appendNodeMenu (BrowserNode* node, IMenu& menu, Container* selectedNodes);
    virtual void onViewAttached (IItemView*) {}
    /// The node behind an item of one of this browser's views, or null.
    BrowserNode* nodeForItem (IItemView* itemView, const ItemIndex& item) override;
    /// Resolves the items of a view's selection to nodes (retained into the container).
    void collectNodes (Container& nodes, IUnknownList& selection) override;
    /// Lets the extensions add their entries to a node's menu.
    void extendNodeMenu (BrowserNode* node, IMenu& menu, Container* selectedNodes);
    /// Appends an extension to the extender (the caller's reference).
    void addExtension (IBrowserExtension* extension);
    /// The extender loads the plug-in extensions of that sub-category.
    void loadExtensions (const CString& category);
    BrowserExtender* getExtender () const { return extender; }     ///< the child component
    /// The effective root: the cached one, else the default root, else the tree root. Borrowed.
    BrowserNode* getRootNode () override;
    /// Appends a node (the caller's reference) to the tree root's sub nodes.
    virtual void addTopLevelNode (BrowserNode* node);
    /// A direct sub node of the tree root becomes the root that "Reset Root" returns to.
    void setDefaultRoot (BrowserNode* node);
    BrowserNode* getDefaultRoot ();     ///< the default root, else the tree root

    /// The path names of the node's ancestors and of the node, joined by "/" (UTF-8).
    MutableCString makePath (BrowserNode* node) override;
    /// The node of a path: along the root chain first, then through the item tree. Null when the path leaves
    /// the effective root's branch or cannot be resolved.
    BrowserNode* findNodeByPath (const CString& path, bool expand, bool acceptAncestor) override;
    /// The tree item showing the node; with create, a missing one is made by looking its path up expanded.
    ITreeItem* findTreeItem (BrowserNode* node, bool create);
    /// An iterator over the objects of the built tree items below the node's item, or null.
    IUnknownIterator* newChildItemIterator (BrowserNode* node);
    bool isNodeExpanded (BrowserNode* node);

    /// Rebuilds a node's sub nodes and brings the tree up to date.
    void refreshNode (BrowserNode* node, bool keepExpandState) override;
    /// Shows a node just added to the parent's sub nodes; takes over the caller's reference.
    bool insertNode (BrowserNode* parent, BrowserNode* node, int32 index) override;
    /// Takes a node out of the tree and out of its parent; false (nothing changed) for a node that is in no
    /// parent and no view.
    bool removeNode (BrowserNode* node) override;
    /// Redraws a node whose title or icon changed.
    void updateNode (BrowserNode* node) override;

    IItemTree* getItemTree () const { return itemTree; }
    BrowserTreeModel* getTreeModel () const { return treeModel; }
    BrowserListModel* getListModel () const { return listModel; }
    IItemView* getTreeView () const override;   ///< the view attached to the tree model, or null
    IItemView* getListView () const override;   ///< the view attached to the list model, or null
    ITheme* getTheme () override { return Component::getTheme (); }
    /// The renamer of a node ("Rename File" asks it first; the caller's reference); none here.
    FileRenamer* createRenamer (BrowserNode* node) override;
    /// A file drag handler, else a file export drag handler.
    bool installFileDropHandler (IUnknown* data, IDragSession* session, IView* view) override;
    bool hasViews () const { return getTreeView () || getListView (); }
    /// Retains a column description, releases the old one and hands it to both models.
    void setColumns (IColumnHeaderList* list);
    IColumnHeaderList* getColumns () const { return columns; }

    /// Whether a drag came from this browser's tree or list view.
    bool isOwnDragSource (IUnknown* dragOperation);
    /// The provider a search of the node uses: the override, else the node's, else the effective root's.
    virtual ISearchProvider* getSearchProvider (BrowserNode* node);
    /// Replaces the provider used for every node (the caller's reference is taken over); null clears it.
    void setSearchProviderOverride (ISearchProvider* provider);
    /// Adds a search component as a child; focusing a node hands it that node's provider.
    void enableSearch ();
    SearchComponent* getSearchComponent () const { return searchComponent; }
    /// Drops the list, the tree root, the effective root and the root chain.
    void resetTree ();
    /// Expands or collapses every item of the tree view; deferred, only posts "expandAll" to itself.
    void expandAll (bool expand, bool deferred);
    /// Rebuilds from the effective root keeping the expansion; deferred, only posts "refreshAll".
    void refreshAll (bool deferred);
    /// When the list shows a node other than the effective root, that node rebuilds its sub nodes. True.
    virtual bool prepareRefresh ();
    /// A drop on a node: the node's IDataTarget decides; false for null or a node without one.
    virtual bool canInsertData (BrowserNode* node, IUnknown* data, IDragSession* session, IView* targetView);
    virtual bool insertData (BrowserNode* node, IUnknown* data, IDragSession* session);
    bool canBeRoot (BrowserNode* node) { return node && node->hasSubNodes (); }
    /// Whether the node's tree item is selected; false without an item.
    bool testNodeItemState (BrowserNode* node);
    /// Keeps the object (retained) and hands it to an attached tree view.
    void setTreeViewDelegate (IUnknown* object);

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

    // IViewFactory
    /// "Browser", "BrowserView", "TreeView" and "ListView"; null for other names.
    IView* createView (const CString& name, const Variant& data, const Rect& bounds) override;
    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;
    // ICommandHandler
    bool checkCommandCategory (const CString& category) override;
    /// Only while a view of the browser is active: the nodes of the focused view first, then the children.
    bool interpretCommand (const CommandMsg& message) override;
    /// The "Browser" commands alone, whatever view is active: the tabs' command table.
    bool dispatchCommand (const CommandMsg& message) { return tabs.dispatchCommand (message); }

    bool getProperty (Variant& value, const MemberID& id) override;     ///< "hasSearch"

    void setFormName (const CString& name) { formName = name; }     ///< the theme form of the "Browser" view
    StyleWords getTreeItemStyle () const { return treeItemStyle; }  ///< the tree view's item style

    // IContextMenuHandler
    /// The tab bar's menu selects its tab and offers the root's menu; then root navigation, the tab entries
    /// (kTabMenu) and "Refresh".
    tresult appendContextMenu (IMenu& menu) override;

    // IComponent
    tresult initialize (IUnknown* context) override;   ///< registers the settings saver (which restores the tabs)
    tresult terminate () override;                     ///< unregisters the settings saver (which flushes it)
    IUnknown* getObject (const CString& name) override; ///< "tabsDropTarget": the child "TabsDropTarget"

    bool load (const Storage& storage) override;        ///< the tabs
    bool save (const Storage& storage) const override;  ///< the current tab captured, then the tabs

    // Tabs (the tab machinery is the owned BrowserTabs)
    BrowserTabs& getTabs () { return tabs; }
    const BrowserTabs& getTabs () const { return tabs; }
    void addState (BrowserState* state) { tabs.addState (state); }
    bool selectTab (int32 index) { return tabs.selectTab (index); }
    bool setCurrentState (BrowserState* state) { return tabs.setCurrentState (state); }
    void removeState (BrowserState* state) { tabs.removeState (state); }
    void setCurrentTabName (const String& name) { tabs.setCurrentTabName (name); }
    void saveState (BrowserState* state, ITreeView* treeView) { tabs.saveState (state, treeView); }
    void restoreState (BrowserState* state) { tabs.restoreState (state); }
    bool saveStates (Attributes& attributes) const { return tabs.saveStates (attributes); }
    bool loadStates (Attributes& attributes) { return tabs.loadStates (attributes); }
    void addTabForNode (BrowserNode* node) { tabs.addTabForNode (node); }
    void saveCurrentState (ITreeView* treeView) { tabs.saveCurrentState (treeView); }
    void restoreCurrentState () { tabs.restoreCurrentState (); }
    void restoreFromSettings () { tabs.restoreFromSettings (); }
    int32 countStates () const { return tabs.countStates (); }
    BrowserState* getState (int32 index) const { return tabs.getState (index); }
    BrowserState* getCurrentState () const { return tabs.getCurrentState (); }
    bool isRestoredFromSettings () const { return tabs.isRestoredFromSettings (); }
    String getSettingsPath () const { return tabs.getSettingsPath (); }
    /// The tabs were loaded: the hook of kinds of browsers runs.
    void statesLoaded () { onStatesLoaded (); }

protected:
    virtual void onTreeRootCreated () {}
    /// Called when the tabs were loaded; nothing here.
    virtual void onStatesLoaded () {}

private:
    int32 options = kShowList;
    AutoPtr<RootNode> treeRoot;
    BrowserNode* defaultRoot = nullptr;
    BrowserNode* effectiveRoot = nullptr;
    ObjectList rootChain;                   ///< the effective root and its ancestors, top first; owns them
    AutoPtr<IItemTree> itemTree;
    AutoPtr<BrowserTreeModel> treeModel;
    AutoPtr<BrowserListModel> listModel;
    AutoPtr<IColumnHeaderList> columns;
    SearchComponent* searchComponent = nullptr;     ///< a child component
    AutoPtr<ISearchProvider> searchProviderOverride;
    AutoPtr<IUnknown> treeViewDelegate;
    MutableCString formName;
    StyleWords treeContainerStyle {0, 3};
    StyleWords treeItemStyle {0, 0x4000};
    StyleWords listItemStyle {0, 2};
    BrowserExtender* extender = nullptr;    ///< a child component
    BrowserTabs tabs {*this};


protected:
    IView* makeItemView (UIDRef viewClass, const Rect& bounds, bool tree);
    float getItemZoom ();
    /// What a view reports for commands: the node of its focus item (borrowed), or null.
    IUnknown* commandObjectOf (IItemView* view);

    /// The tree to work on: the tree view's when one is attached, else the browser's.
    ITreeItem* getWorkingRootItem ();
    void releaseModels ();
    /// What both constructors make: the item tree, the models and the parameters.
    void construct ();
    /// Controls bound to commands follow the focus and the selection.
    void updateCommandParameters ();

    ITreeItem* getTreeRootItem ();
    ITreeItem* putIntoTree (BrowserNode* parent, BrowserNode* node, int32 index, ITreeItem* root);
};

} // namespace Tyx
