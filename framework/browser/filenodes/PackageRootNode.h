#pragma once

#include "browser/filenodes/TranslatedDirectoryNode.h"
#include "core/messages/SignalSink.h"

namespace Tyx::Browsable {

/// "Packages": the open packages ("package:///"), each shown like a volume. A refresh asks the package handler
/// to rescan; its "PackagesChanged" refreshes the node, once.
class PackageRootNode : public TranslatedDirectoryNode
{
    TYX_DECLARE_CLASS (PackageRootNode, DirectoryNode)

public:
    explicit PackageRootNode (IUrlFilter* filter = nullptr);
    ~PackageRootNode () override;

    BrowserNode* createSubNode (Url* url) override;     ///< a volume node
    bool refresh () override;                           ///< "RescanPackages" first
    IUnknown* getItemObject () override { return nullptr; }     ///< not dragged out of the browser
    void notify (ISubject* subject, IMessage& message) override;   ///< "PackagesChanged"

private:
    SignalSink packageSink {CString ("Tyx.PackageHandler")};
    bool busy = false;      ///< a rescan or refresh of its own is under way
};

} // namespace Tyx::Browsable
