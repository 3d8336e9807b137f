/*
 * Shows one mounted volume or open package. The constructor reads the volume information once and
 * keeps the title, type, kind and a path name for finding the node. The icon is resolved on first
 * use and cached: a theme image for the kind is tried first, then the FileIcons icon for the type.
 * Volume nodes sort among themselves by their url paths, and other objects are compared by the
 * directory node.
 */
#include "browser/filenodes/VolumeNode.h"

#include "browser/files/FileIcons.h"
#include "browser/files/UrlKind.h"
#include "core/files/File.h"
#include "tyx/gui/IImage.h"
#include "tyx/system/IFileSystem.h"

#include <string>

namespace Tyx::Browsable {

TYX_DEFINE_CLASS (VolumeNode, DirectoryNode);

VolumeNode::VolumeNode (Url* url, BrowserNode* parent, IUrlFilter* filter) : DirectoryNode (url, parent, filter)
{
    flags = kCanShowInShell | kCanMakeFolder;
    // Without a url, the node keeps its flags and an empty title, kind and path name, with type 0.
    if (!url)
        return;
    VolumeInfo info;
    // The volume information comes from a single query, and the title, type and kind are all taken
    // from it.
    File::getFileSystem ().getVolumeInfo (info, *url);
    setTitle (getVolumeTitle (*url, info));
    volumeType = info.type;
    volumeKind = info.kind;

    String name;
    url->getName (name, true);
    if (name.isEmpty ())
        name = url->getHostName ();
    // The path name is the url's name with extension when it has one, otherwise its host name.
    // Failing both, it is the path name getVolumePathName gives for the url and the volume
    // information.
    std::string text = name.isEmpty () ? std::string (getVolumePathName (*url, info).str ())
                                       : std::string (MutableCString (name, Encoding::kUTF8).str ());
    // every path component keeps "/" out, so that the node can be found by its path ("CD\DVD Drive")
    for (char& c : text)
        if (c == '/')
            c = '\\';
    // Example: a volume named "CD/DVD Drive" gets the path name "CD\DVD Drive".
    pathName = MutableCString (text.c_str ());
}

bool VolumeNode::getPathName (MutableCString& name)
{
    name = pathName;
    return true;
}

IImage* VolumeNode::getIcon () const
{
    if (IImage* icon = BrowserNode::getIcon ())
        return icon;
    auto* self = const_cast<VolumeNode*> (this);    // the icon is a cache of what the volume shows
    // A volume with no kind goes straight to the type's icon.
    if (!volumeKind.isEmpty ())
    {
        const MutableCString name (String ("VolumeIcon:").append (volumeKind), Encoding::kUTF8);
        if (IImage* themed = self->getThemeImage (name.str ()))
        {
            // The themed image is cached the same way as the FileIcons icon.
            self->setIcon (themed);
            return themed;
        }
    }
    FileIcons* icons = FileIcons::instance ();
    AutoPtr<IImage> icon = icons ? adopt (icons->createVolumeIcon (volumeType, 0)) : AutoPtr<IImage> ();
    self->setIcon (icon);
    return BrowserNode::getIcon ();
}

int32 VolumeNode::compare (const Object& other) const
{
    const auto* volume = Tyx::unknownCast<VolumeNode> (const_cast<Object&> (other).asUnknown ());
    // Any other object is compared the way the directory node compares it.
    if (!volume)
        return DirectoryNode::compare (other);
    // A node without a url compares as an empty path, so it sorts before every volume that has a
    // path.
    const String& mine = url ? url->getPath () : String ();
    const String& theirs = volume->url ? volume->url->getPath () : String ();
    const int32 order = mine.compare (theirs, true);
    // The string comparison's result is clamped to -1, 0 or 1.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace Tyx::Browsable
