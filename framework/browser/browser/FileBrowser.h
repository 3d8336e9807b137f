#pragma once

#include "browser/browser/Browser.h"
#include "browser/browser/NewTabTarget.h"
#include "core/messages/SignalSink.h"
#include "core/url/Url.h"

namespace Tyx {

class FilePreviewComponent;
class FileRenamer;
class IUrlFilter;

/// The browser over the file system: folder nodes that share one url filter, a preview of the focused node,
/// top-level roots for the user's folders, the volumes, the packages and any folder its owner names, files
/// dropped onto its nodes copied or moved (or written out), a dropped folder opened in a new tab, and the tree
/// kept current from the file-system channel ("FileCreated", "FileRemoved").
class FileBrowser : public Browser
{
    TYX_DECLARE_CLASS (FileBrowser, Browser)

public:
    class NewFileTabTarget;

    /// Without a preview, one of its own ("Preview", the default form prefix) is made; either way it becomes a
    /// child component.
    explicit FileBrowser (const String& name = String (), const String& title = String (),
                          FilePreviewComponent* preview = nullptr);
    /// The browser's copy; shares the url filter, and its own channel subscription and preview (the copy of the
    /// other's preview child).
    FileBrowser (const FileBrowser& other);
    ~FileBrowser () override;

    Object* clone () const override;

    /// Adds a top-level directory node for the url; an empty title keeps the title the node takes from its url.
    void addFolder (const IUrl& url, const String& title);
    /// Finds the node of the url (or the deepest existing folder on its way), expanding the tree along the
    /// way, expands and focuses it; false when no node was found.
    bool focusUrl (const IUrl& url, bool select);

    // Root adders: one top-level node each, with the browser's url filter
    void addDesktopRoot ();
    void addDocumentsRoot ();
    BrowserNode* addUserContentRoot ();     ///< borrowed
    void addVolumesRoot ();
    BrowserNode* addPackagesRoot ();        ///< borrowed

    IUrlFilter* getUrlFilter () const { return urlFilter; }
    FilePreviewComponent* getPreview () const { return preview; }

    // IObserver
    /// "FileCreated" and "FileRemoved" of the file-system channel; everything else is the browser's.
    void notify (ISubject* subject, IMessage& message) override;

    // Browser
    void onNodeFocused (BrowserNode* node) override;   ///< the preview first
    /// The node's own answer, else a file drag handler, else a file export drag handler.
    bool canInsertData (BrowserNode* node, IUnknown* data, IDragSession* session, IView* targetView) override;

    /// The renamer of a node ("Rename File" asks it first; the caller's reference); none here.
    FileRenamer* createRenamer (BrowserNode* node) override;

private:
    AutoPtr<IUrlFilter> urlFilter;              ///< shared with copies; every folder node made here is handed it
    FilePreviewComponent* preview = nullptr;    ///< a child component
    SignalSink fileSystemSink {CString ("Tyx.FileSystem")};

protected:
    void subscribe ();
    /// When the root's folder, or a folder above it, is the removed url, the root goes back to the nearest
    /// ancestor still present.
    void ascendFromRemovedRoot (const IUrl& url);
    /// Takes the list's rows of the url out of the browser.
    void removeListedNodes (const IUrl& url);
};

/// The tab bar's drop target of a file browser: a dropped folder on a volume the tree shows becomes a new tab.
class FileBrowser::NewFileTabTarget : public NewTabTarget
{
public:
    explicit NewFileTabTarget (Browser* browser = nullptr) : NewTabTarget (browser) {}

    Object* clone () const override { return new NewFileTabTarget (nullptr); }

    /// A folder url that exists, on a volume that has a node in the tree.
    bool canOpenData (Browser* browser, IUnknown* data) override;
    /// The node of the dropped folder (borrowed), or null.
    BrowserNode* getNodeForData (Browser* browser, IUnknown* data) override;
};

/// One walk of a browser's tree towards a url: directory nodes that hold the url hand the rest of the way to
/// the browser's path lookup, whose node is visited; other folder nodes are walked into, the volume list only
/// through the tree items it already has. Lives on the stack for one walk.
class FileNodeTraverser
{
public:
    FileNodeTraverser (Browser* browser, const IUrl& target) : browser (browser), target (target) {}
    virtual ~FileNodeTraverser () = default;
    FileNodeTraverser (const FileNodeTraverser&) = delete;
    FileNodeTraverser& operator= (const FileNodeTraverser&) = delete;

    /// Walks from the node, depth first, until a visit sets stopped.
    void traverse (BrowserNode* node);
    virtual void visit (BrowserNode* node) = 0;

    bool acceptAncestor = true;     ///< the lookup yields the deepest node found on the path
    bool expand = false;            ///< the lookup makes and expands the tree items on the path

protected:
    Browser* browser;
    Url target;
    bool stopped = false;

    /// The path of the target below a directory node's url, UTF-8 (as node paths are); false when the node
    /// does not hold it.
    bool relativePath (MutableCString& path, const IUrl& folder) const;
};

/// Rebuilds the folder node that holds the url when the browser shows it, so a created file appears.
class FileNodeInserter : public FileNodeTraverser
{
public:
    FileNodeInserter (Browser* browser, const IUrl& target) : FileNodeTraverser (browser, target) {}
    void visit (BrowserNode* node) override;
};

/// Takes the node of exactly the url out of the browser.
class FileNodeRemover : public FileNodeTraverser
{
public:
    FileNodeRemover (Browser* browser, const IUrl& target) : FileNodeTraverser (browser, target)
    {
        acceptAncestor = false;
    }
    void visit (BrowserNode* node) override;
};

/// Finds the node of the url, by default making the tree items on its way.
class FileNodeFinder : public FileNodeTraverser
{
public:
    FileNodeFinder (Browser* browser, const IUrl& target) : FileNodeTraverser (browser, target) { expand = true; }
    void visit (BrowserNode* node) override;

    BrowserNode* getFoundNode () const { return found; }   ///< borrowed; null when none

private:
    BrowserNode* found = nullptr;
};

} // namespace Tyx
