/*
 * Shows the user's content folder under a translated title. It follows the folder when the system
 * reports "ContentLocationChanged" by reading the location again and refreshing the node in its
 * browser.
 */
#include "browser/filenodes/UserContentNode.h"

#include "browser/nodes/INodeHost.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx::Browsable {

TYX_DEFINE_CLASS (UserContentNode, DirectoryNode);

UserContentNode::UserContentNode (IUrlFilter* filter) : TranslatedDirectoryNode (nullptr, filter)
{
    flags = kCanShowInShell | kCanMakeFolder;
    // The sink is enabled before the first lookup, so a move reported from then on is not missed.
    systemSink.setObserver (this);
    systemSink.enable (true);
    setTitleKey (getContentTitle ());
    updateLocation ();
}

UserContentNode::~UserContentNode ()
{
    systemSink.enable (false);
}

void UserContentNode::updateLocation ()
{
    auto folder = makeAuto<Url> ();
    // When the system gives no folder, the previous url stays. The title is updated either way.
    if (ISystem* system = GetSystem (); system && system->getFolder (*folder, ISystem::kContentFolder))
        setUrl (folder);
    updateTitle ();
}

void UserContentNode::notify (ISubject* subject, IMessage& message)
{
    if (message.getID () == CString ("ContentLocationChanged"))
    {
        updateLocation ();
        if (INodeHost* browser = getHost ())
            browser->refreshNode (this, false);
        return;
    }
    TranslatedDirectoryNode::notify (subject, message);
}

} // namespace Tyx::Browsable
