#pragma once

// The file operations behind the file system, on POSIX paths. Each answers true on success and otherwise
// records the reason (FileErrors.h) and answers false. None follows a symbolic link it did not begin at:
// links inside trees are removed, copied and moved as links.

#include "tyx/base/Types.h"

#include <dirent.h>
#include <string>
#include <vector>

namespace Tyx {
class IProgressNotify;
} // namespace Tyx

namespace Tyx::Files {

/// Reports the bytes of a copy to a progress notifier (which may be null) and asks it whether to go on.
class CopyProgress
{
public:
    explicit CopyProgress (IProgressNotify* notify) : notify (notify) {}

    void setTotal (int64 bytes) { total = bytes; }
    /// Counts bytes done and reports them; false when the notifier asks to stop.
    bool advance (int64 bytes);
    bool isCanceled ();
    bool isActive () const { return notify != nullptr; }

private:
    IProgressNotify* notify;
    int64 total = 0;
    int64 done = 0;
};

/// Appends the names in an open folder, except "." and "..", and closes it; false when it could not be read.
bool readFolderNames (std::vector<std::string>& names, DIR* folder);
/// Puts a folder's entries (what renames into it recorded) on the disk; false when that failed.
bool syncFolder (const std::string& path);
/// syncFolder after files were renamed into the folder: they are in place whatever it answers, so a failure
/// changes no writer's result; it is logged (the folder and the reason) and answered. The last error stays.
bool syncFolderAfterRename (const std::string& path);
/// Whether something is at the path (a dangling link counts).
bool itemExists (const std::string& path);
/// Makes the folder and every missing folder above it; true when a folder is there afterwards.
bool makeFolders (const std::string& path);
/// Removes a file, a link, or a folder with all it holds, never following a link.
bool removeTree (const std::string& path);
/// Copies a file, link or folder to dst (its full new path); an existing dst of the same kind gives way only
/// with replace (a folder then takes the copied entries in).
bool copyItem (const std::string& dst, const std::string& src, bool replace, CopyProgress& progress);
/// Renames src to dst, or copies and removes when they lie on different file systems; with replace, a folder
/// takes the place of an existing one only whole, never mixed with the old one's entries.
bool moveItem (const std::string& dst, const std::string& src, bool replace, CopyProgress& progress);
/// Renames within a file system only: never replaces unless asked.
bool renameItem (const std::string& dst, const std::string& src, bool replace);
/// Moves the item to the desktop trash ($XDG_DATA_HOME/Trash: the item in files/, where it came from in
/// info/<name>.trashinfo).
bool moveToTrash (const std::string& path);
/// dst (which need not exist) is src or lies inside the folder src, after resolving links above them.
bool isSameOrInside (const std::string& dst, const std::string& src);

/// The trash folder ($XDG_DATA_HOME/Trash, else $HOME/.local/share/Trash); empty without an absolute home.
std::string getTrashFolder ();
/// A percent-encoded path as the trash's info files write it: bytes other than letters, digits, "-._~/" escaped.
std::string encodeTrashPath (const std::string& path);

} // namespace Tyx::Files
