/*
 * Shows one folder of the system under a translated title. The system is asked for the folder by
 * its code once, when the node is built.
 */
#include "browser/filenodes/SystemFolderNode.h"

#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx::Browsable {

SystemFolderNode::SystemFolderNode (int32 folderCode, const TranslatedString& key, IUrlFilter* filter)
    : TranslatedDirectoryNode (nullptr, filter)
{
    auto folder = makeAuto<Url> ();
    // Without a system, or for a folder code the system cannot resolve, the node is left without a
    // url.
    if (ISystem* system = GetSystem (); system && system->getFolder (*folder, folderCode))
        setUrl (folder);
    setTitleKey (key);
    flags = kCanShowInShell | kCanMakeFolder;
}

} // namespace Tyx::Browsable
