#pragma once

#include "controlpanel/app/library/ILibraryBrowser.h"

#include "browser/browser/FileBrowser.h"

namespace Tyx {
class IItemView;
}

namespace Veltaron {

class CMFileBrowserModel;
class YVMBrowserComponent;

/// The library panel's file browser: the three library folders as top-level nodes, and a list of the focused
/// folder's files with the panel's icon, deletion after a question, renaming that keeps the documents' names,
/// and files dropped from elsewhere copied in through the panel.
class YVMFileBrowser : public Tyx::FileBrowser, public ILibraryBrowser
{
public:
    /// "BrowserList", titled "Browser", for the panel (not held: the panel holds the browser).
    explicit YVMFileBrowser (YVMBrowserComponent* controller);
    ~YVMFileBrowser () override;

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;     ///< ILibraryBrowser too
    Tyx::uint32 retain () override { return FileBrowser::retain (); }
    Tyx::uint32 release () override { return FileBrowser::release (); }

    /// Keeps the item view; the first time makes the list's model (files removable, the columns "ic" and
    /// "file") and sets it on the view.
    void attachListView (Tyx::IItemView* view);
    CMFileBrowserModel* getFileListModel () const { return fileList; }
    YVMBrowserComponent* getController () const { return controller; }

    // Browser
    /// The file browser's own rule first; otherwise a drag from this browser's views is refused and any other
    /// is taken, so its drop reaches insertData.
    bool canInsertData (Tyx::BrowserNode* node, Tyx::IUnknown* data, Tyx::IDragSession* session,
                        Tyx::IView* targetView) override;
    /// The file browser's own handling, then the first dropped location is imported into the panel's folder.
    bool insertData (Tyx::BrowserNode* node, Tyx::IUnknown* data, Tyx::IDragSession* session) override;
    /// A library renamer for a native, writable file; none otherwise.
    Tyx::FileRenamer* createRenamer (Tyx::BrowserNode* node) override;
    /// The file browser's rebuild. When it rebuilt the list's folder or a folder above it, the browser's focus
    /// and the list go to the rebuilt folder (found again by its path; nothing when it went): the folders below
    /// a rebuilt one are new nodes, and the old ones lost their parents.
    void refreshNode (Tyx::BrowserNode* node, bool keepExpandState) override;
    /// The file browser's removal; a list whose folder goes with the node shows nothing.
    bool removeNode (Tyx::BrowserNode* node) override;

    // ILibraryBrowser
    void addLibraryFolder (const Tyx::IUrl& folder, const Tyx::String& title) override;
    void focusFolder (const Tyx::IUrl& url, bool expand) override;
    bool hasFocusedNode () override;
    void refreshList () override;
    Tyx::IView* createListView (const Tyx::Rect& size) override;
    bool isSelectionEmpty () override;
    bool getLastSelectedFile (Tyx::Url& file) override;
    bool interpretListCommand (const Tyx::CommandMsg& command) override;

private:
    YVMBrowserComponent* controller;
    /// Owned; its attached view is the list view (the view detaches before it goes).
    CMFileBrowserModel* fileList = nullptr;
};

} // namespace Veltaron
