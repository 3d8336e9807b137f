#include "browser/filenodes/VolumeListNode.h"

#include "browser/files/FileIcons.h"
#include "browser/filenodes/VolumeNode.h"
#include "tyx/gui/IImage.h"

namespace Tyx::Browsable {

TYX_DEFINE_CLASS (VolumeListNode, DirectoryNode);

VolumeListNode::VolumeListNode (IUrlFilter* filter)
{
    auto volumes = makeAuto<Url> ();
    volumes->setProtocol (String ("file"));
    volumes->setPath (String (), IUrl::kFolder);
    setUrl (volumes);
    setUrlFilter (filter);
    // No flags: the list offers no shell or folder commands.
    flags = 0;
    setTitleKey (getVolumesTitle ());
}

IImage* VolumeListNode::getIcon () const
{
    if (IImage* icon = BrowserNode::getIcon ())
        return icon;
    FileIcons* icons = FileIcons::instance ();
    // Volume type -1 asks for the icon of the volume list rather than of one volume. Without
    // FileIcons, a null icon is stored.
    AutoPtr<IImage> icon = icons ? adopt (icons->createVolumeIcon (-1, 0)) : AutoPtr<IImage> ();
    // a cache of what the list shows: fetching it changes nothing a caller can see
    const_cast<VolumeListNode*> (this)->setIcon (icon);
    return BrowserNode::getIcon ();
}

BrowserNode* VolumeListNode::createSubNode (Url* url)
{
    // Each volume node gets no parent and shares this node's url filter. A null url makes no node.
    return url ? new VolumeNode (url, nullptr, filter) : nullptr;
}

} // namespace Tyx::Browsable
