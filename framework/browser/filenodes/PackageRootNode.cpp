#include "browser/filenodes/PackageRootNode.h"

#include "browser/nodes/INodeHost.h"
#include "browser/filenodes/VolumeNode.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"

namespace Tyx::Browsable {

TYX_DEFINE_CLASS (PackageRootNode, DirectoryNode);

PackageRootNode::PackageRootNode (IUrlFilter* filter)
{
    auto packages = makeAuto<Url> ();
    packages->setProtocol (String ("package"));
    packages->setPath (String (), IUrl::kFolder);
    setUrl (packages);
    setUrlFilter (filter);
    flags = kCanShowInShell;
    setTitleKey (getPackagesTitle ());
    // The sink is enabled in the constructor and disabled in the destructor, so no message reaches
    // a node that is being destroyed.
    packageSink.setObserver (this);
    packageSink.enable (true);
}

PackageRootNode::~PackageRootNode ()
{
    packageSink.enable (false);
}

BrowserNode* PackageRootNode::createSubNode (Url* url)
{
    // The volume node has no parent and uses this node's url filter. A null url makes no node.
    return url ? new VolumeNode (url, nullptr, filter) : nullptr;
}

bool PackageRootNode::refresh ()
{
    // busy breaks the loop between the rescan and the refresh. If "RescanPackages" brings a
    // "PackagesChanged" back before the signal returns, notify skips it. If the browser's refresh
    // then calls refresh, no second rescan is sent.
    if (!busy)
    {
        busy = true;
        Message rescan (CString ("RescanPackages"));
        SignalSource (CString ("Tyx.PackageHandler")).signal (rescan);
        busy = false;
    }
    return true;
}

void PackageRootNode::notify (ISubject* subject, IMessage& message)
{
    if (message.getID () == CString ("PackagesChanged"))
    {
        // The same guard in the other direction: a refresh inside the browser's refreshNode does
        // not start another rescan.
        if (!busy)
        {
            busy = true;
            if (INodeHost* browser = getHost ())
                browser->refreshNode (this, false);
            busy = false;
        }
        return;
    }
    TranslatedDirectoryNode::notify (subject, message);
}

} // namespace Tyx::Browsable
