#pragma once

#include "tyx/system/IFileSystem.h"

#include <string>

namespace Tyx::Files {

/// The volume of an existing item: the mounted file system that holds it (from its device number, the mount
/// table and statvfs). False, with the error recorded, when the item cannot be reached.
bool readVolumeInfo (VolumeInfo& info, const std::string& path);

/// The statfs type of a network file system (NFS, SMB, CIFS, AFS, 9P ...).
bool isRemoteFileSystem (unsigned long statfsType);

} // namespace Tyx::Files
