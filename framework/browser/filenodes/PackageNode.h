#pragma once

#include "browser/filenodes/DirectoryNode.h"

#include <memory>

namespace Tyx {

class FileType;
class IPackageFile;
class ObjectList;
class SignalSink;

} // namespace Tyx

namespace Tyx::Browsable {

/// A package file: shown as a file until "Show Package Contents", then mounted on its first listing and listed
/// like a folder. The urls of the packages shown open are kept in the settings ("PackageNode", "paths"), so a
/// node made for one later starts open.
class PackageNode : public DirectoryNode
{
    TYX_DECLARE_CLASS (PackageNode, DirectoryNode)

public:
    explicit PackageNode (Url* url = nullptr, BrowserNode* parent = nullptr, IUrlFilter* filter = nullptr);
    ~PackageNode () override;      ///< unmounts; the settings keep the url

    /// Folder listings make package nodes for the files of the type from now on.
    static void registerFileType (const FileType& type);
    /// The settings list "paths" of the section "PackageNode" (made when missing): urls of open packages.
    static ObjectList& getShownPaths ();

    bool isContentShown () const { return contentShown; }
    /// Shows or hides the contents (hiding unmounts), records the choice in the settings list and refreshes
    /// the node in its browser.
    void setContentShown (bool state);
    /// The url of the mounted package's root ("package://<mount name>"), mounting it first.
    void getContentUrl (Url& out);
    bool isMounted () const { return package != nullptr; }

    // DirectoryNode
    IFileIterator* createIterator (int32 mode) override;    ///< null while the contents are hidden

    // BrowserNode
    bool hasSubNodes () override { return contentShown; }
    IImage* getIcon () const override;                      ///< none while the contents are shown
    bool drawIcon (const ItemDrawInfo& info) override;      ///< the file icon while the contents are shown
    tresult appendContextMenu (IMenu& menu, Container* selectedNodes) override;
    bool handleCommand (const CommandMsg& message, Container* selectedNodes) override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;   ///< "ReleaseFile" of its file hides it

private:
    bool contentShown = false;
    AutoPtr<IPackageFile> package;
    String mountName;
    std::unique_ptr<SignalSink> fileSystemSink;     ///< while mounted

    void mount ();
    void unmount ();
};

} // namespace Tyx::Browsable
