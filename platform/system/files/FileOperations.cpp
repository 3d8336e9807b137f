#include "files/FileOperations.h"
#include "files/ReplacementFile.h"
#include "files/FileErrors.h"
#include "files/FileStream.h"
#include "files/NativePath.h"

#include "tyx/system/ILogger.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tyx::Files {

namespace {

constexpr size_t kCopyBlockSize = 256 * 1024;
/// What the kernel copies per call, between two reports of the progress (and checks for a cancel).
constexpr size_t kCopyChunkSize = 4 * 1024 * 1024;

/// The names in an open folder, except "." and ".."; false when it cannot be read.
bool listNames (std::vector<std::string>& names, int folderDescriptor)
{
    int copy = dup (folderDescriptor);
    if (copy < 0)
        return failErrno (errno);
    DIR* folder = fdopendir (copy);
    if (!folder)
    {
        int error = errno;
        ::close (copy);
        return failErrno (error);
    }
    return readFolderNames (names, folder);
}

/// Syncs the folder; the errno value, 0 on success.
int syncFolderError (const std::string& path)
{
    const int folder = ::open (path.c_str (), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return errno;
    const int error = fsync (folder) == 0 ? 0 : errno;
    ::close (folder);
    return error;
}

std::string childPath (const std::string& folder, const std::string& name)
{
    return (folder == "/" ? std::string () : folder) + "/" + name;
}

bool removeContents (int folderDescriptor)
{
    std::vector<std::string> names;
    if (!listNames (names, folderDescriptor))
        return false;
    for (const std::string& name : names)
    {
        struct stat entry {};
        if (fstatat (folderDescriptor, name.c_str (), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        {
            if (errno == ENOENT)
                continue;
            return failErrno (errno);
        }
        if (S_ISDIR (entry.st_mode))
        {
            int sub = openat (folderDescriptor, name.c_str (), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                return failErrno (errno);
            bool removed = removeContents (sub);
            ::close (sub);
            if (!removed)
                return false;
            if (unlinkat (folderDescriptor, name.c_str (), AT_REMOVEDIR) != 0)
                return failErrno (errno);
        }
        else if (unlinkat (folderDescriptor, name.c_str (), 0) != 0 && errno != ENOENT)
            return failErrno (errno);
    }
    return true;
}

/// Bytes of the regular files at and below the path, links not followed.
int64 treeSize (const std::string& path)
{
    struct stat item {};
    if (lstat (path.c_str (), &item) != 0)
        return 0;
    if (S_ISREG (item.st_mode))
        return item.st_size;
    if (!S_ISDIR (item.st_mode))
        return 0;
    int fd = ::open (path.c_str (), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::vector<std::string> names;
    int32 error = getLastError ();
    listNames (names, fd);
    setLastError (error);
    ::close (fd);
    int64 total = 0;
    for (const std::string& name : names)
        total += treeSize (childPath (path, name));
    return total;
}

/// What a kernel copy answered: the bytes are all there, it cannot copy between these files (the caller copies
/// through user space from where it stopped), or it failed (the reason recorded).
enum class KernelCopy
{
    kDone,
    kUnsupported,
    kFailed
};

/// Copies in the kernel with copy_file_range, a chunk at a time from both files' current offsets, so that a
/// fallback goes on where it stopped.
KernelCopy copyInKernel (int out, int in, CopyProgress& progress)
{
    bool copiedAny = false;
    for (;;)
    {
        const ssize_t copied = copy_file_range (in, nullptr, out, nullptr, kCopyChunkSize, 0);
        if (copied > 0)
        {
            copiedAny = true;
            if (!progress.advance (copied))
                return fail (IFileSystem::kCanceled), KernelCopy::kFailed;
            continue;
        }
        if (copied == 0)
            // Nothing at all from a file that has bytes can be one whose size the kernel does not know (those of
            // /proc): reading it tells.
            return copiedAny ? KernelCopy::kDone : KernelCopy::kUnsupported;
        if (errno == EINTR)
            continue;
        // Across file systems, or file systems or kernels without it: the bytes go through user space.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            return KernelCopy::kUnsupported;
        return failErrno (errno), KernelCopy::kFailed;
    }
}

/// Copies the bytes of one open file to another (the atomic file's when one is given).
bool copyBytes (int out, int in, CopyProgress& progress, ReplacementFile* atomic)
{
    switch (copyInKernel (atomic ? atomic->getDescriptor () : out, in, progress))
    {
    case KernelCopy::kDone: return true;
    case KernelCopy::kFailed:
        if (atomic)
            atomic->markFailed ();
        return false;
    case KernelCopy::kUnsupported: break;
    }
    std::vector<char> buffer;
    try
    {
        buffer.resize (kCopyBlockSize);
    }
    catch (...)
    {
        return fail (IFileSystem::kIOError);
    }
    for (;;)
    {
        int64 got = FileStream::readFully (in, buffer.data (), static_cast<int64> (buffer.size ()));
        if (got < 0)
            return failErrno (errno);
        if (got == 0)
            return true;
        bool written = atomic ? atomic->write (buffer.data (), got) : FileStream::writeFully (out, buffer.data (), got);
        if (!written)
            return atomic ? false : failErrno (errno);
        if (!progress.advance (got))
            return fail (IFileSystem::kCanceled);
    }
}

bool copyFile (const std::string& dst, const std::string& src, const struct stat& source, bool replace,
               CopyProgress& progress)
{
    int in = ::open (src.c_str (), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return failErrno (errno);
    timespec times[2] = {source.st_atim, source.st_mtim};
    bool copied;
    if (replace)
    {
        ReplacementFile out;
        copied = out.open (dst) && copyBytes (-1, in, progress, &out);
        if (copied)
        {
            // The temporary file now looks as old as the source: only its lock, held until commit, keeps a
            // removal of leftovers beside the same target from taking it for one.
            fchmod (out.getDescriptor (), source.st_mode & 07777);
            futimens (out.getDescriptor (), times);
            copied = out.commit ();
        }
    }
    else
    {
        int out = ::open (dst.c_str (), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0)
        {
            int error = errno;
            ::close (in);
            return failErrno (error);
        }
        copied = copyBytes (out, in, progress, nullptr);
        if (copied)
        {
            fchmod (out, source.st_mode & 07777);
            futimens (out, times);
        }
        if (::close (out) != 0 && copied)
            copied = failErrno (errno);
        if (!copied)
            ::unlink (dst.c_str ());
    }
    ::close (in);
    return copied;
}

bool copyLink (const std::string& dst, const std::string& src, bool replace)
{
    std::vector<char> target (PATH_MAX + 1);
    ssize_t length = readlink (src.c_str (), target.data (), target.size ());
    if (length < 0)
        return failErrno (errno);
    if (static_cast<size_t> (length) >= target.size ())
        return fail (IFileSystem::kInvalidUrl);
    target[static_cast<size_t> (length)] = 0;
    if (!replace)
        return symlink (target.data (), dst.c_str ()) == 0 ? true : failErrno (errno);
    // A link cannot be rewritten in place: make the new one beside it and rename it over.
    std::string temporary = temporaryPathBeside (dst, "tmp");
    if (symlink (target.data (), temporary.c_str ()) != 0)
        return failErrno (errno);
    if (::rename (temporary.c_str (), dst.c_str ()) != 0)
    {
        int error = errno;
        ::unlink (temporary.c_str ());
        return failErrno (error);
    }
    return true;
}

bool copyEntry (const std::string& dst, const std::string& src, bool replace, CopyProgress& progress);

bool copyFolder (const std::string& dst, const std::string& src, const struct stat& source, bool replace,
                 CopyProgress& progress)
{
    struct stat existing {};
    bool created = lstat (dst.c_str (), &existing) != 0;
    if (created)
    {
        if (mkdir (dst.c_str (), 0700) != 0)
            return failErrno (errno);
    }
    else if (!S_ISDIR (existing.st_mode))
        return fail (IFileSystem::kWrongKind);

    int fd = ::open (src.c_str (), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<std::string> names;
    bool copied = fd >= 0 ? listNames (names, fd) : failErrno (errno);
    if (fd >= 0)
        ::close (fd);
    std::sort (names.begin (), names.end ());
    for (size_t i = 0; copied && i < names.size (); i++)
        copied = copyEntry (childPath (dst, names[i]), childPath (src, names[i]), replace, progress);

    if (!copied)
    {
        if (created)
        {
            int32 error = getLastError ();
            removeTree (dst);
            setLastError (error);
        }
        return false;
    }
    if (created)
    {
        timespec times[2] = {source.st_atim, source.st_mtim};
        chmod (dst.c_str (), source.st_mode & 07777);
        utimensat (AT_FDCWD, dst.c_str (), times, AT_SYMLINK_NOFOLLOW);
    }
    return true;
}

bool copyEntry (const std::string& dst, const std::string& src, bool replace, CopyProgress& progress)
{
    if (progress.isCanceled ())
        return fail (IFileSystem::kCanceled);
    struct stat source {};
    if (lstat (src.c_str (), &source) != 0)
        return failErrno (errno);
    struct stat existing {};
    if (lstat (dst.c_str (), &existing) == 0)
    {
        if (!replace)
            return fail (IFileSystem::kAlreadyExists);
        if (S_ISDIR (existing.st_mode) != S_ISDIR (source.st_mode))
            return fail (IFileSystem::kWrongKind);
    }
    if (S_ISDIR (source.st_mode))
        return copyFolder (dst, src, source, replace, progress);
    if (S_ISLNK (source.st_mode))
        return copyLink (dst, src, replace);
    if (S_ISREG (source.st_mode))
        return copyFile (dst, src, source, replace, progress);
    return fail (IFileSystem::kWrongKind);
}

/// rename(2) that keeps an existing destination unless replace; the errno value, 0 on success.
int renameRaw (const std::string& dst, const std::string& src, bool replace)
{
    if (replace)
        return ::rename (src.c_str (), dst.c_str ()) == 0 ? 0 : errno;
    if (renameat2 (AT_FDCWD, src.c_str (), AT_FDCWD, dst.c_str (), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: as close as it gets without it.
    if (access (dst.c_str (), F_OK) == 0 || errno != ENOENT)
        return EEXIST;
    return ::rename (src.c_str (), dst.c_str ()) == 0 ? 0 : errno;
}

/// The path with every existing part resolved; the missing tail is kept as written.
std::string resolveExisting (const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath (path.c_str (), resolved))
        return resolved;
    std::string parent = parentPath (path);
    if (parent.empty () || parent == path)
        return path;
    std::string base = resolveExisting (parent);
    return childPath (base, baseName (path));
}

/// Puts the folder at `replacement` in the place of the existing folder dst on the same file system: the old one
/// steps aside until the new one is in place and comes back when it cannot be. The errno value, 0 on success.
int replaceFolder (const std::string& dst, const std::string& replacement)
{
    std::string aside = temporaryPathBeside (dst, "old");
    if (::rename (dst.c_str (), aside.c_str ()) != 0)
        return errno;
    if (::rename (replacement.c_str (), dst.c_str ()) != 0)
    {
        int error = errno;
        ::rename (aside.c_str (), dst.c_str ());
        return error;
    }
    removeTree (aside);
    return 0;
}

std::string dateText ()
{
    time_t now = time (nullptr);
    tm local {};
    localtime_r (&now, &local);
    char text[96];
    std::snprintf (text, sizeof (text), "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

bool readFolderNames (std::vector<std::string>& names, DIR* folder)
{
    errno = 0;
    while (dirent* entry = readdir (folder))
    {
        std::string name (entry->d_name);
        if (name != "." && name != "..")
            names.push_back (std::move (name));
        errno = 0;
    }
    int error = errno;
    closedir (folder);
    if (error != 0)
        return failErrno (error);
    return true;
}

bool syncFolder (const std::string& path)
{
    const int error = syncFolderError (path);
    return error == 0 || failErrno (error);
}

bool syncFolderAfterRename (const std::string& path)
{
    const int error = syncFolderError (path);
    if (error == 0)
        return true;
    // Said apart from the writer's answer: the new files are there and readable, but a power loss before the
    // disk writes the folder on its own could still bring the old entries back.
    char reason[256] = {};
    const std::string text = "The folder \"" + path + "\" could not be synced after files were put in it ("
                             + std::string (strerror_r (error, reason, sizeof (reason))) + ")";
    if (ILogger* logger = GetLogger ())
        logger->logCString (kLogWarning, text.c_str ());
    return false;
}

//------------------------------------------------------------------------------------------------------------------
// CopyProgress
//------------------------------------------------------------------------------------------------------------------

bool CopyProgress::advance (int64 bytes)
{
    done += bytes;
    if (!notify)
        return true;
    ProgressState state;
    if (total > 0)
        state.value = std::min (1.0, static_cast<double> (done) / static_cast<double> (total));
    else
        state.flags = ProgressState::kNoValue;
    notify->updateProgress (state);
    return !notify->isCanceled ();
}

bool CopyProgress::isCanceled ()
{
    return notify && notify->isCanceled ();
}

//------------------------------------------------------------------------------------------------------------------
// Operations
//------------------------------------------------------------------------------------------------------------------

bool itemExists (const std::string& path)
{
    struct stat item {};
    return lstat (path.c_str (), &item) == 0;
}

bool makeFolders (const std::string& path)
{
    if (path.empty () || path[0] != '/')
        return fail (IFileSystem::kInvalidUrl);
    struct stat item {};
    if (stat (path.c_str (), &item) == 0)
        return S_ISDIR (item.st_mode) ? succeed () : fail (IFileSystem::kWrongKind);
    std::string parent = parentPath (path);
    if (!parent.empty () && parent != "/" && parent != path && !makeFolders (parent))
        return false;
    if (mkdir (path.c_str (), 0777) != 0)
    {
        if (errno != EEXIST)
            return failErrno (errno);
        if (stat (path.c_str (), &item) != 0 || !S_ISDIR (item.st_mode))
            return fail (IFileSystem::kWrongKind);
    }
    return succeed ();
}

bool removeTree (const std::string& path)
{
    struct stat item {};
    if (lstat (path.c_str (), &item) != 0)
        return failErrno (errno);
    if (!S_ISDIR (item.st_mode))
        return ::unlink (path.c_str ()) == 0 ? succeed () : failErrno (errno);
    int fd = ::open (path.c_str (), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failErrno (errno);
    bool emptied = removeContents (fd);
    ::close (fd);
    if (!emptied)
        return false;
    return rmdir (path.c_str ()) == 0 ? succeed () : failErrno (errno);
}

bool isSameOrInside (const std::string& dst, const std::string& src)
{
    char resolved[PATH_MAX];
    if (!realpath (src.c_str (), resolved))
        return false;
    std::string folder (resolved);
    std::string target = resolveExisting (dst);
    if (target == folder)
        return true;
    if (folder == "/")
        return true;
    return target.size () > folder.size () && target.compare (0, folder.size (), folder) == 0
           && target[folder.size ()] == '/';
}

bool copyItem (const std::string& dst, const std::string& src, bool replace, CopyProgress& progress)
{
    struct stat source {};
    if (lstat (src.c_str (), &source) != 0)
        return failErrno (errno);
    if (S_ISDIR (source.st_mode) && isSameOrInside (dst, src))
        return fail (IFileSystem::kIntoItself);
    if (progress.isActive ())
        progress.setTotal (treeSize (src));
    return copyEntry (dst, src, replace, progress) ? succeed () : false;
}

bool renameItem (const std::string& dst, const std::string& src, bool replace)
{
    int error = renameRaw (dst, src, replace);
    return error == 0 ? succeed () : failErrno (error);
}

bool moveItem (const std::string& dst, const std::string& src, bool replace, CopyProgress& progress)
{
    struct stat source {};
    if (lstat (src.c_str (), &source) != 0)
        return failErrno (errno);
    bool folder = S_ISDIR (source.st_mode);
    if (folder && isSameOrInside (dst, src))
        return fail (IFileSystem::kIntoItself);

    struct stat existing {};
    bool dstExists = lstat (dst.c_str (), &existing) == 0;
    if (dstExists)
    {
        if (!replace)
            return fail (IFileSystem::kAlreadyExists);
        if (S_ISDIR (existing.st_mode) != folder)
            return fail (IFileSystem::kWrongKind);
    }

    int error = renameRaw (dst, src, replace);
    if (error == 0)
        return succeed ();
    const bool replacesFolder = replace && folder && dstExists;
    if ((error == ENOTEMPTY || error == EEXIST) && replacesFolder)
    {
        error = replaceFolder (dst, src);
        if (error == 0)
            return succeed ();
    }
    if (error != EXDEV)
        return failErrno (error);
    // Across file systems: the copy must be complete before anything of the source goes.
    if (replacesFolder)
    {
        // Copied beside the old folder, which gives way only to a whole copy: a failed copy leaves it as it
        // was, and none of its entries live on in the new one.
        std::string copy = temporaryPathBeside (dst, "new");
        if (!copyItem (copy, src, false, progress))
            return false;
        error = replaceFolder (dst, copy);
        if (error != 0)
        {
            removeTree (copy);
            return failErrno (error);
        }
    }
    else if (!copyItem (dst, src, replace, progress))
        return false;
    return removeTree (src);
}

std::string getTrashFolder ()
{
    if (const char* data = std::getenv ("XDG_DATA_HOME"); data && data[0] == '/')
        return childPath (data, "Trash");
    const char* home = std::getenv ("HOME");
    if (!home || home[0] != '/')
        return {};
    return childPath (home, ".local/share/Trash");
}

std::string encodeTrashPath (const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : path)
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                     || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
            text += static_cast<char> (c);
        else
        {
            text += '%';
            text += digits[c >> 4];
            text += digits[c & 0xf];
        }
    }
    return text;
}

bool moveToTrash (const std::string& path)
{
    struct stat item {};
    if (lstat (path.c_str (), &item) != 0)
        return failErrno (errno);
    std::string trash = getTrashFolder ();
    if (trash.empty ())
        return fail (IFileSystem::kNotFound);
    std::string files = trash + "/files";
    std::string info = trash + "/info";
    if (!makeFolders (files) || !makeFolders (info))
        return false;
    chmod (trash.c_str (), 0700);
    // The item moved is the entry itself: a link is judged where it stands, never by what it points to.
    const bool link = S_ISLNK (item.st_mode);
    if ((!link && isSameOrInside (trash, path)) || isSameOrInside (link ? parentPath (path) : path, trash))
        return fail (IFileSystem::kIntoItself);

    // The info file is made first and exclusively: it reserves the name in files/ as well.
    std::string name = baseName (path);
    std::string infoPath;
    std::string trashed;
    int fd = -1;
    for (int number = 1; number < 10000 && fd < 0; number++)
    {
        std::string candidate = number == 1 ? name : name + "." + std::to_string (number);
        infoPath = info + "/" + candidate + ".trashinfo";
        trashed = files + "/" + candidate;
        if (itemExists (trashed))
            continue;
        fd = ::open (infoPath.c_str (), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return failErrno (errno);
    }
    if (fd < 0)
        return fail (IFileSystem::kAlreadyExists);
    std::string text = "[Trash Info]\nPath=" + encodeTrashPath (path) + "\nDeletionDate=" + dateText () + "\n";
    bool written = FileStream::writeFully (fd, text.data (), static_cast<int64> (text.size ()));
    int error = written ? 0 : errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;
    CopyProgress noProgress (nullptr);
    if (error != 0 || !moveItem (trashed, path, false, noProgress))
    {
        int32 code = error != 0 ? errorFromErrno (error) : getLastError ();
        ::unlink (infoPath.c_str ());
        return fail (code);
    }
    return succeed ();
}

} // namespace Tyx::Files
