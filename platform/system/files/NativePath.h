#pragma once

#include "tyx/base/Types.h"

#include <string>

namespace Tyx {
class IUrl;
} // namespace Tyx

namespace Tyx::Files {

/// What an operation is about to do with the path: resources may be read, never changed.
enum class Access
{
    kRead,
    kChange
};

/// The absolute POSIX path of a "file" or "resource" URL. Fails (with the error recorded) for an empty or
/// relative "file" path, a host other than "localhost", a path that does not convert or fit, a resource path
/// that leaves the resource folder, a change to a resource, and every other protocol.
bool toNativePath (std::string& path, const IUrl& url, Access access);

/// "file:///" (a "file" URL with an empty path, on no other host): the list of mounted volumes. Only newIterator
/// and createSearcher take it; for every other operation it names nothing.
bool isVolumeList (const IUrl& url);

/// Sets the URL to a "file" URL of an absolute POSIX path; false for a path that is not UTF-8.
bool fromNativePath (IUrl& url, const std::string& path, int32 type);

/// The program's resource folder: $VELTARON_RESOURCE_FOLDER when it is an absolute path, else
/// share/OXcontrolpanel beside the folder of the running executable's bin/. Empty when neither is known.
std::string getResourceFolder ();

/// The folder of the running executable (from /proc/self/exe); empty when it cannot be read.
std::string getExecutableFolder ();

/// Joins root and a "/"-separated relative path, resolving "." and ".." without ever going above root;
/// false when ".." would leave it.
bool joinInside (std::string& out, const std::string& root, const std::string& relative);

/// The last segment of a path ("" for "/").
std::string baseName (const std::string& path);
/// Everything before the last segment, without the trailing "/" ("/" for items at the root).
std::string parentPath (const std::string& path);

} // namespace Tyx::Files
