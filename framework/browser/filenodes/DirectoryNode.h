#pragma once

#include "app/dragdrop/IDataTarget.h"
#include "browser/filenodes/FileNode.h"
#include "browser/search/ISearchProvider.h"

namespace Tyx {

class IFileIterator;
class IUrlFilter;

} // namespace Tyx

namespace Tyx::Browsable {

/// The browser node of a folder url: lists the folder's entries (folders first, hidden entries and those the
/// url filter refuses left out) as new sub nodes on every listing, offers "New Folder", takes file drops and
/// is the search provider of searches below it.
class DirectoryNode : public FileNode, public IDataTarget, public ISearchProvider
{
    TYX_DECLARE_CLASS (DirectoryNode, FileNode)

public:
    explicit DirectoryNode (Url* url = nullptr, BrowserNode* parent = nullptr, IUrlFilter* filter = nullptr);
    DirectoryNode (const DirectoryNode& other);     ///< the file node's copy, the filter and the empty flag

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return FileNode::retain (); }
    uint32 release () override { return FileNode::release (); }

    IUrlFilter* getUrlFilter () const { return filter; }
    void setUrlFilter (IUrlFilter* value) { filter = value; }   ///< not retained: the file browser keeps it
    bool isEmpty () const { return empty; }                     ///< the last listing gave nothing

    /// Listings leave the url out: its name starts with ".", or it is a folder the file system hides.
    virtual bool isHiddenFile (const IUrl& url);

    // IDataTarget
    /// A writable folder takes dragged files (a file drag handler goes on the session), else dragged objects
    /// it can write out as files (a file export drag handler); false for neither, without url or session.
    bool canInsertData (IUnknown* data, IDragSession* session, IView* view) override;
    /// False: the handler canInsertData installed carries out the drop.
    bool insertData (IUnknown* data, IDragSession* session) override;

    /// The node of an entry: the node factory's, else a folder or file node (the caller's reference).
    virtual BrowserNode* createSubNode (Url* url);
    /// The file system's iterator of the folder (mode: 1 files, 2 folders, 3 both), or null.
    virtual IFileIterator* createIterator (int32 mode);

    // ISearchProvider
    const String& getTitle () override { return FileNode::getTitle (); }
    using ListViewItem::getTitle;
    const IUrl& getStartPoint () override { return getPath (); }
    ISearcher* createSearcher (ISearchDescription& description) override;
    void prepareResultItem (IUnknown* itemNode, IUnknown* hit) override;    ///< folder hits get the folder icon

    /// Shows a new sub node for the url at the end of this folder in the browser; false without browser.
    bool addSubNodeForUrl (const IUrl& url);

    // BrowserNode
    bool isFolder () override { return true; }
    bool hasSubNodes () override { return true; }
    bool getSubNodes (Container& nodes, int32 flags) override;
    ISearchProvider* getSearchProvider () override { return this; }
    tresult appendContextMenu (IMenu& menu, Container* selectedNodes) override;
    bool handleCommand (const CommandMsg& message, Container* selectedNodes) override;

    Object* clone () const override;

protected:
    IUrlFilter* filter = nullptr;   ///< not owned
    bool empty = false;
};

} // namespace Tyx::Browsable
