#pragma once

#include "tyx/base/Types.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IUrl;
struct VolumeInfo;

/// What a URL stands for in the browser.
enum UrlKind : int32
{
    kFileSystemRootUrl = 0,     ///< "file:///": the volume list
    kPackageRootUrl = 1,        ///< "package:///": the package list
    kVolumeUrl = 2,             ///< a root path
    kPackageUrl = 3,            ///< a mounted package's root
    kFileUrl = 4,
    kFolderUrl = 5
};

UrlKind getUrlKind (const IUrl& url);
bool isRootUrl (const IUrl& url);                       ///< the volume list or the package list
bool isVolumeUrl (const IUrl& url);                     ///< a volume or a package
bool isFileOrFolderUrl (const IUrl& url);
/// Both lie on one volume: the file system describes both, with equal type, label, total size and identity.
bool isSameVolume (const IUrl& a, const IUrl& b);
/// A "package" URL inside an open, readable package (the package handler's kReadable flag).
bool isOpenablePackageUrl (const IUrl& url);
/// The volume's label, else the translated name of its type (scope "FileInfo").
String getVolumeTitle (const IUrl& url, const VolumeInfo& info);
/// The label in ASCII, else the untranslated name of its type, so node paths do not depend on the language.
MutableCString getVolumePathName (const IUrl& url, const VolumeInfo& info);

} // namespace Tyx
