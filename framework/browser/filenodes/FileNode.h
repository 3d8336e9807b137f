#pragma once

#include "browser/nodes/BrowserNode.h"
#include "browser/filenodes/IFileNode.h"
#include "core/url/Url.h"

namespace Tyx {

class TranslatedString;

} // namespace Tyx

namespace Tyx::Browsable {

/// The browser node of one file or folder url: titled with the url's name, with the file icon, offering
/// "Show in Explorer/Finder", "Rename File" and "Delete". Folder, package and volume nodes derive from it.
class FileNode : public BrowserNode, public IFileNode
{
    TYX_DECLARE_CLASS (FileNode, BrowserNode)

public:
    /// Bits of the flags: which commands the node offers.
    enum Flags : int32
    {
        kCanShowInShell = 1 << 0,   ///< "Show in Explorer/Finder"
        kCanRenameDelete = 1 << 1,  ///< "Rename File" and "Delete"
        kCanMakeFolder = 1 << 2     ///< "New Folder" (folder nodes)
    };

    explicit FileNode (Url* url = nullptr, BrowserNode* parent = nullptr);
    FileNode (const FileNode& other);   ///< the row, the parent, the flags and the same url
    ~FileNode () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return BrowserNode::retain (); }
    uint32 release () override { return BrowserNode::release (); }

    /// Takes a reference to the url and drops the old one; a url gives the title (its name, else its host) and
    /// a new icon on the next getIcon. Null only drops the url.
    void setUrl (Url* url);
    Url* getUrl () const { return url; }            ///< borrowed; null when none
    int32 getFlags () const { return flags; }
    void setFlags (int32 value) { flags = value; }

    /// Reveals the url's file in the platform's file manager ("file" urls, files of open packages, "local"
    /// urls); check-only answers whether there is a place to reveal.
    static bool showInShell (const IUrl& url, bool checkOnly);

    // IFileNode
    const IUrl& getPath () override;

    // IBrowserNode
    MutableCString getNodeType () override { return BrowserNode::getNodeType (); }
    bool isNodeType (const CString& name) override;     ///< "IFileNode" too
    const String& getTitle () override { return BrowserNode::getTitle (); }
    using ListViewItem::getTitle;

    // ListViewItem
    IImage* getIcon () const override;          ///< the file icon of the url, fetched once
    IUnknown* getItemObject () override;        ///< the url, retained; null without one

    // BrowserNode
    bool removeNodes (NodeRemover& remover) override;
    bool handleCommand (const CommandMsg& message, Container* selectedNodes) override;
    tresult appendContextMenu (IMenu& menu, Container* selectedNodes) override;

    Object* clone () const override;
    bool getProperty (Variant& value, const MemberID& id) override;     ///< "filePath" too

    /// The translatable titles of the special nodes and the package command (scope "Browser").
    static const TranslatedString& getContentTitle ();
    static const TranslatedString& getVolumesTitle ();
    static const TranslatedString& getPackagesTitle ();
    static const TranslatedString& getShowPackageContentsText ();

    /// The folder-or-file choice of the texts: a folder url takes the first.
    static const String& pick (const IUrl& url, const String& folderText, const String& fileText);

protected:
    int32 flags = kCanShowInShell | kCanRenameDelete;
    Url* url = nullptr;     ///< retained

    bool isWriteProtected () const;
    bool renameFile (const CommandMsg& message);
};

} // namespace Tyx::Browsable
