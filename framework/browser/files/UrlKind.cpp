/*
 * Classifies URLs for the browser by their type, protocol, path and host, and names volumes from
 * their VolumeInfo. The three predicates go through getUrlKind, so any change to its order of
 * checks changes all of them.
 */
#include "browser/files/UrlKind.h"

#include "core/files/File.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {

const TranslationScope fileInfoScope ("FileInfo");
const TranslatedString kUnknownVolume ("Unknown");
const TranslatedString kLocalVolume ("Local");
const TranslatedString kRemoteVolume ("Remote");
const TranslatedString kOpticalVolume ("CD/DVD Drive");
const TranslatedString kRemovableVolume ("Removable Drive");
const TranslationScopeEnd fileInfoScopeEnd;

// kLocal and kOtherLocal share the "Local" name; every type not listed, kUnknown included, gives
// "Unknown".
const TranslatedString& typeName (int32 type)
{
    switch (type)
    {
    case VolumeInfo::kLocal:
    case VolumeInfo::kOtherLocal: return kLocalVolume;
    case VolumeInfo::kRemote: return kRemoteVolume;
    case VolumeInfo::kOpticalDrive: return kOpticalVolume;
    case VolumeInfo::kRemovableDrive: return kRemovableVolume;
    default: return kUnknownVolume;
    }
}

} // namespace

UrlKind getUrlKind (const IUrl& url)
{
    // The type is checked before the protocol, so a file URL counts as kFileUrl whatever its
    // protocol.
    if (url.getType () == IUrl::kFile)
        return kFileUrl;
    if (url.getProtocol () == "file")
    {
        if (url.getPath ().isEmpty ())
            return kFileSystemRootUrl;
        // A non-empty "file" path is a volume only when it is a root path; deeper paths are
        // folders.
        return url.isRootPath () ? kVolumeUrl : kFolderUrl;
    }
    // Only a "package" URL with an empty path is the package list (no host) or a package root
    // (with a host). One with a path, and any other protocol, is a folder.
    if (url.getProtocol () == "package" && url.getPath ().isEmpty ())
        return url.getHostName ().isEmpty () ? kPackageRootUrl : kPackageUrl;
    return kFolderUrl;
}

bool isRootUrl (const IUrl& url)
{
    const UrlKind kind = getUrlKind (url);
    return kind == kFileSystemRootUrl || kind == kPackageRootUrl;
}

bool isVolumeUrl (const IUrl& url)
{
    const UrlKind kind = getUrlKind (url);
    return kind == kVolumeUrl || kind == kPackageUrl;
}

bool isFileOrFolderUrl (const IUrl& url)
{
    const UrlKind kind = getUrlKind (url);
    return kind == kFileUrl || kind == kFolderUrl;
}

bool isSameVolume (const IUrl& a, const IUrl& b)
{
    IFileSystem& files = File::getFileSystem ();
    VolumeInfo first;
    VolumeInfo second;
    // When the file system cannot describe either URL, the two do not count as the same volume.
    if (!files.getVolumeInfo (first, a) || !files.getVolumeInfo (second, b))
        return false;
    return first.type == second.type && first.label == second.label && first.totalBytes == second.totalBytes
           && first.identity == second.identity;
}

bool isOpenablePackageUrl (const IUrl& url)
{
    if (url.getProtocol () != "package")
        return false;
    IPackageHandler* handler = GetPackageHandler ();
    IPackageFile* package = handler ? handler->findPackage (url.getHostName ()) : nullptr;
    return package && (package->getFlags () & IPackageFile::kReadable) != 0;
}

String getVolumeTitle (const IUrl&, const VolumeInfo& info)
{
    if (!info.label.isEmpty ())
        return info.label;
    return typeName (info.type).getText ();
}

MutableCString getVolumePathName (const IUrl&, const VolumeInfo& info)
{
    MutableCString name;
    name = info.label;
    // getKey gives the untranslated key, such as "Local", so the path name is the same in every
    // language.
    if (name.isEmpty ())
        name = typeName (info.type).getKey ();
    return name;
}

} // namespace Tyx
