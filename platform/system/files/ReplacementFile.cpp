#include "files/ReplacementFile.h"
#include "files/FileErrors.h"
#include "files/FileOperations.h"
#include "files/FileStream.h"
#include "files/NativePath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string_view>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tyx::Files {

namespace {

/// When this module was loaded, which is when the program started: a temporary file of ours last written
/// before it belongs to an earlier run that ended before it could commit or discard (killed, or a crash).
const timespec atomicFileProcessStart = [] {
    timespec now {};
    clock_gettime (CLOCK_REALTIME, &now);
    return now;
}();

constexpr size_t kRandomSuffixLength = 16;

/// The start of the item's name that its temporary names carry: all of it when "." name "." 16 hex digits "."
/// extension fits NAME_MAX, else the longest start that does, cut before a whole UTF-8 character, so that a name
/// of 234 to 255 bytes still gets a temporary file that open can make.
std::string temporaryStem (const std::string& name, size_t extensionLength)
{
    const size_t room = NAME_MAX - (3 + kRandomSuffixLength + extensionLength);
    if (name.size () <= room)
        return name;
    size_t cut = room;
    // A continuation byte where the cut falls belongs to a character that began before it: that goes whole.
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char> (name[cut]) & 0xC0) == 0x80; back++)
        cut--;
    return name.substr (0, cut);
}

/// Whether the entry is named as open names the temporary files of a target: the prefix ("." stem ".", made
/// once per listing), 16 hex digits and ".tmp".
bool isTemporaryName (std::string_view entry, std::string_view prefix)
{
    const std::string_view suffix = ".tmp";
    if (entry.size () != prefix.size () + kRandomSuffixLength + suffix.size () || !entry.starts_with (prefix)
        || !entry.ends_with (suffix))
        return false;
    return std::all_of (entry.begin () + long (prefix.size ()), entry.end () - long (suffix.size ()),
                        [] (char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// The file a link points to, which a replace changes; any other path as it is.
std::string followLink (const std::string& path)
{
    struct stat linkStat {};
    if (lstat (path.c_str (), &linkStat) == 0 && S_ISLNK (linkStat.st_mode))
    {
        char resolved[PATH_MAX];
        if (realpath (path.c_str (), resolved))
            return resolved;
    }
    return path;
}

/// Removes the target's temporary files that earlier runs left behind: regular files of this user, named as open
/// names them, last written before this process started. A writer of the same target that is still running
/// (another thread, another instance) keeps its file, which it wrote since.
void removeStaleTemporaries (const std::string& folder, const std::string& name)
{
    DIR* listing = opendir (folder.c_str ());
    if (!listing)
        return;
    const int folderDescriptor = dirfd (listing);
    const std::string prefix = "." + temporaryStem (name, 3) + ".";
    while (const dirent* entry = readdir (listing))
    {
        if (!isTemporaryName (entry->d_name, prefix))
            continue;
        struct stat item {};
        if (fstatat (folderDescriptor, entry->d_name, &item, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG (item.st_mode)
            || item.st_uid != geteuid ())
            continue;
        const timespec& written = item.st_mtim;
        const bool older = written.tv_sec < atomicFileProcessStart.tv_sec
                           || (written.tv_sec == atomicFileProcessStart.tv_sec && written.tv_nsec < atomicFileProcessStart.tv_nsec);
        if (older)
            unlinkat (folderDescriptor, entry->d_name, 0);
    }
    closedir (listing);
}

} // namespace

std::string makeRandomSuffix ()
{
    unsigned char bytes[kRandomSuffixLength / 2] {};
    size_t filled = 0;
    while (filled < sizeof (bytes))
    {
        ssize_t got = getrandom (bytes + filled, sizeof (bytes) - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            // Without the random source the names still differ by process, time and a counter.
            static std::atomic<unsigned> counter {0};      // callers on several threads at once
            unsigned long long mix = static_cast<unsigned long long> (getpid ()) << 40
                                     ^ static_cast<unsigned long long> (time (nullptr)) << 8 ^ ++counter;
            for (size_t i = 0; i < sizeof (bytes); i++)
                bytes[i] = static_cast<unsigned char> (mix >> (i * 8));
            break;
        }
        filled += static_cast<size_t> (got);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes)
    {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

std::string temporaryPathBeside (const std::string& path, const char* extension)
{
    const std::string folder = parentPath (path);
    const std::string extensionText (extension);
    return (folder == "/" ? std::string () : folder) + "/." + temporaryStem (baseName (path), extensionText.size ()) + "."
           + makeRandomSuffix () + "." + extensionText;
}

void removeStaleTemporariesOf (const std::string& targetPath)
{
    const std::string target = followLink (targetPath);
    removeStaleTemporaries (parentPath (target), baseName (target));
}

//------------------------------------------------------------------------------------------------------------------
// ReplacementFile
//------------------------------------------------------------------------------------------------------------------

ReplacementFile::~ReplacementFile ()
{
    discard ();
}

bool ReplacementFile::open (const std::string& targetPath, Mode openMode)
{
    discard ();
    failed = false;
    mode = openMode;
    if (targetPath.empty () || targetPath[0] != '/' || targetPath.back () == '/')
        return fail (IFileSystem::kInvalidUrl);
    // A dangling link counts as something there: writing through it would make a file elsewhere.
    if (mode == kKeepExisting && itemExists (targetPath))
        return fail (IFileSystem::kAlreadyExists);

    // A link is kept as it is: the file it points to is what gets replaced.
    target = followLink (targetPath);

    struct stat targetStat {};
    bool targetExists = stat (target.c_str (), &targetStat) == 0;
    if (targetExists && !S_ISREG (targetStat.st_mode))
        return fail (IFileSystem::kWrongKind);

    // The link is followed once, above: its file's folder and name are the ones the listing looks for.
    removeStaleTemporaries (parentPath (target), baseName (target));
    for (int attempt = 0; attempt < 100; attempt++)
    {
        std::string candidate = temporaryPathBeside (target, "tmp");
        if (candidate.size () >= PATH_MAX)
            return fail (IFileSystem::kInvalidUrl);
        int fd = ::open (candidate.c_str (), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return failErrno (errno);
        }
        if (targetExists)
            fchmod (fd, targetStat.st_mode & 07777);
        descriptor = fd;
        temporary = candidate;
        return succeed ();
    }
    return fail (IFileSystem::kAlreadyExists);
}

bool ReplacementFile::write (const void* buffer, int64 size)
{
    if (descriptor < 0)
        return false;
    if (size > 0 && (!buffer || !FileStream::writeFully (descriptor, buffer, size)))
    {
        setLastError (errorFromErrno (errno));
        failed = true;
        return false;
    }
    return true;
}

bool ReplacementFile::commit (bool synced)
{
    if (descriptor < 0)
        return fail (IFileSystem::kIOError);
    int error = 0;
    if (failed)
        error = EIO;
    else if (synced && fsync (descriptor) != 0)
        error = errno;
    if (::close (descriptor) != 0 && error == 0)
        error = errno;
    descriptor = -1;
    if (error == 0 && mode == kReplace && ::rename (temporary.c_str (), target.c_str ()) != 0)
        error = errno;
    if (error == 0 && mode == kKeepExisting && !renameItem (target, temporary, false))
    {
        const int32 code = getLastError ();
        discard ();
        return fail (code != IFileSystem::kNoError ? code : IFileSystem::kIOError);
    }
    if (error != 0)
    {
        int32 code = failed ? getLastError () : errorFromErrno (error);
        discard ();
        return fail (code != IFileSystem::kNoError ? code : IFileSystem::kIOError);
    }
    temporary.clear ();
    if (!synced)
        return succeed ();

    // The rename is only lasting once the folder that records it is on the disk too. The new content is in
    // place whatever the sync answers, so a failure there is no failure of the commit: it is logged.
    syncFolderAfterRename (parentPath (target));
    return succeed ();
}

void ReplacementFile::discard ()
{
    if (descriptor >= 0)
    {
        ::close (descriptor);
        descriptor = -1;
    }
    if (!temporary.empty ())
    {
        ::unlink (temporary.c_str ());
        temporary.clear ();
    }
}

//------------------------------------------------------------------------------------------------------------------
// AtomicFileStream
//------------------------------------------------------------------------------------------------------------------

tresult AtomicFileStream::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IAtomicFileStream> (this, iid, object) || answerInterface<IStream> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int32 AtomicFileStream::read (void* buffer, int32 size)
{
    if (file.getDescriptor () < 0 || !buffer || size < 0)
        return -1;
    return static_cast<int32> (FileStream::readFully (file.getDescriptor (), buffer, size));
}

int32 AtomicFileStream::write (const void* buffer, int32 size)
{
    if (file.getDescriptor () < 0 || size < 0)
        return -1;
    return file.write (buffer, size) ? size : -1;
}

int64 AtomicFileStream::tell ()
{
    return file.getDescriptor () < 0 ? -1 : ::lseek (file.getDescriptor (), 0, SEEK_CUR);
}

int64 AtomicFileStream::seek (int64 position, int32 mode)
{
    if (file.getDescriptor () < 0)
        return -1;
    int whence = mode == kSeekSet ? SEEK_SET : mode == kSeekCur ? SEEK_CUR : mode == kSeekEnd ? SEEK_END : -1;
    if (whence < 0)
        return -1;
    return ::lseek (file.getDescriptor (), position, whence);
}

bool AtomicFileStream::commit ()
{
    return file.commit ();
}

} // namespace Tyx::Files
