#pragma once

#include "tyx/system/IFileSystem.h"

#include <string>
#include <vector>

namespace Tyx::Files {

/// The volume of an existing item: the mounted file system that holds it (from its device number, the mount
/// table and statvfs). False, with the error recorded, when the item cannot be reached.
bool readVolumeInfo (VolumeInfo& info, const std::string& path);

/// The statfs type of a network file system (NFS, SMB, CIFS, AFS, 9P ...).
bool isRemoteFileSystem (unsigned long statfsType);

/// The statfs type of a kernel's pseudo file system (proc, sysfs, cgroup ...): nothing there is a user's file.
bool isPseudoFileSystem (unsigned long statfsType);

/// The mount table's type names that are no volume of the user's: the kernel's pseudo file systems.
bool isPseudoFileSystemType (const std::string& type);

/// The mounted volumes, as the mount points of /proc/self/mountinfo in table order (escapes decoded), each
/// once: without pseudo file systems (isPseudoFileSystemType), mounts below a left-out one, and mount points
/// that are no folder (a file bound over a file); "/" is always kept. False when the table cannot be read.
bool listVolumes (std::vector<std::string>& mountPoints);

} // namespace Tyx::Files
