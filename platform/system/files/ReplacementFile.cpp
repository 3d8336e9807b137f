#include "files/ReplacementFile.h"
#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FileOperations.h"
#include "files/FileStream.h"
#include "files/NativePath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tyx::Files {

namespace {

/// When this module was loaded, which is when the program started. A writer holds its temporary file locked, but
/// one that takes no lock (a run of the version before) is only known by its file's age: what was written since
/// this start may be at work, what was written before and is held by nobody was left by a run that ended before
/// it could commit or discard (killed, or a crash).
const timespec atomicFileProcessStart = [] {
    timespec now {};
    clock_gettime (CLOCK_REALTIME, &now);
    return now;
}();

constexpr size_t kRandomSuffixLength = 16;
/// The hexadecimal digits of the whole name's hash that a cut name carries.
constexpr size_t kNameHashLength = 16;
/// How long a new temporary file's writer waits for its lock: only a removal that judges the file between its
/// making and the lock holds it, and that for an fstat and an unlink.
constexpr int kClaimWaitMilliseconds = 500;

void appendHex (std::string& text, const unsigned char* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < count; i++)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
}

/// 64-bit FNV-1a of the name's bytes: what tells apart two long names that a cut leaves alike. It only needs to
/// scatter, and it is the same in every run and every version that reads the names.
uint64_t hashName (std::string_view name)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name)
    {
        hash ^= static_cast<unsigned char> (c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

/// The longest start of the name within the bytes, cut before a whole UTF-8 character.
std::string_view startWithin (std::string_view name, size_t room)
{
    if (name.size () <= room)
        return name;
    size_t cut = room;
    // A continuation byte where the cut falls belongs to a character that began before it: that goes whole.
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char> (name[cut]) & 0xC0) == 0x80; back++)
        cut--;
    return name.substr (0, cut);
}

/// The room for the item's name in "." name "." 16 hex digits "." extension within NAME_MAX.
size_t stemRoom (size_t extensionLength)
{
    return NAME_MAX - (3 + kRandomSuffixLength + extensionLength);
}

/// The part of the item's name that its temporary names carry: all of it when it fits the room; else as much of
/// its start as fits beside "." and the whole name's hash, so that a name of 234 to 255 bytes still gets a
/// temporary file that open can make, and two names with one start never share their temporary names (a removal
/// for one would take the other's files).
std::string temporaryStem (const std::string& name, size_t extensionLength)
{
    const size_t room = stemRoom (extensionLength);
    if (name.size () <= room)
        return name;
    std::string stem (startWithin (name, room - 1 - kNameHashLength));
    stem += '.';
    const uint64_t hash = hashName (name);
    unsigned char bytes[kNameHashLength / 2];
    for (size_t i = 0; i < sizeof (bytes); i++)
        bytes[i] = static_cast<unsigned char> (hash >> (8 * (sizeof (bytes) - 1 - i)));
    appendHex (stem, bytes, sizeof (bytes));
    return stem;
}

/// The stem the version before gave a long name: its start alone. What a run of that version left is still
/// recognised, though two long names with one start share it, and it is the whole name of a shorter target, whose
/// own temporary files are named alike (the removal leaves those while that target is there).
std::string formerTemporaryStem (const std::string& name, size_t extensionLength)
{
    return std::string (startWithin (name, stemRoom (extensionLength)));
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

bool isSameFile (const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Whether a file of ours was last written before this process started: what a writer of this run, or one that
/// runs beside it, writes is later.
bool writtenBeforeStart (const struct stat& item)
{
    const timespec& written = item.st_mtim;
    return written.tv_sec < atomicFileProcessStart.tv_sec
           || (written.tv_sec == atomicFileProcessStart.tv_sec && written.tv_nsec < atomicFileProcessStart.tv_nsec);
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

/// Removes one temporary file of a target if it is a leftover: a regular file of this user that nobody holds
/// locked (a writer holds its file until its name is gone) and that was last written before this process
/// started. The age still counts for writers that take no lock (a run of the version before, still at work), and
/// it is all there is where the file system keeps no locks: a file there is judged by its age alone.
void removeIfLeftOver (int folderDescriptor, const char* name)
{
    struct stat listed {};
    if (fstatat (folderDescriptor, name, &listed, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG (listed.st_mode)
        || listed.st_uid != geteuid () || !writtenBeforeStart (listed))
        return;
    // Either kind of descriptor takes the lock; the writer gave its file the target's permissions, which may
    // allow only one of them.
    int descriptor = openat (folderDescriptor, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && errno == EACCES)
        descriptor = openat (folderDescriptor, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    const FileLock probe (descriptor, true);
    if (!probe.isHeld () && errno == EWOULDBLOCK)
        return;
    // Judged again on the file opened (and held, where the file system keeps locks) and on what the name names
    // now: a writer may have written or renamed since the listing looked.
    struct stat held {};
    struct stat named {};
    if (fstat (probe.getDescriptor (), &held) != 0 || !isSameFile (held, listed) || !writtenBeforeStart (held)
        || fstatat (folderDescriptor, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !isSameFile (named, held))
        return;
    unlinkat (folderDescriptor, name, 0);
}

/// Removes the target's temporary files that earlier runs left behind, named as this version or the one before
/// named them. A long name's files of the former pattern may as well be those of the item named exactly its start:
/// while anything of that name is in the folder, they are left to that item's own removal.
void removeStaleTemporaries (const std::string& folder, const std::string& name)
{
    DIR* listing = opendir (folder.c_str ());
    if (!listing)
        return;
    const int folderDescriptor = dirfd (listing);
    const std::string stem = temporaryStem (name, 3);
    const std::string formerStem = formerTemporaryStem (name, 3);
    const std::string prefix = "." + stem + ".";
    // A look that fails for another reason than absence counts as something there: the files stay.
    struct stat startNamed {};
    const bool formerIsOurs = formerStem != stem
                              && fstatat (folderDescriptor, formerStem.c_str (), &startNamed, AT_SYMLINK_NOFOLLOW) != 0
                              && errno == ENOENT;
    const std::string formerPrefix = "." + formerStem + ".";
    while (const dirent* entry = readdir (listing))
        if (isTemporaryName (entry->d_name, prefix) || (formerIsOurs && isTemporaryName (entry->d_name, formerPrefix)))
            removeIfLeftOver (folderDescriptor, entry->d_name);
    closedir (listing);
}

/// What became of a temporary file just made.
enum class Claim
{
    kHeld,          ///< locked, and its name still names it
    kUnlocked,      ///< its name names it, but its file system keeps no locks: removals judge it by its age alone
    kTaken,         ///< a removal took it before the lock came, or something else holds it: the writer makes another
    kFailed         ///< no second descriptor (errno says why)
};

/// Locks the temporary file just made at path, on a second descriptor of it. A removal that found the file
/// between its making and the lock may have taken it: the name is checked once the lock is had.
Claim claimTemporary (int descriptor, const std::string& path, FileLock& hold)
{
    const int second = fcntl (descriptor, F_DUPFD_CLOEXEC, 0);
    if (second < 0)
        return Claim::kFailed;
    FileLock lock (second, true, kClaimWaitMilliseconds);
    const bool lockless = !lock.isHeld () && errno != EWOULDBLOCK;
    hold = std::move (lock);
    struct stat mine {};
    struct stat named {};
    const bool stillNamed = fstat (descriptor, &mine) == 0 && lstat (path.c_str (), &named) == 0 && isSameFile (mine, named);
    if (stillNamed && hold.isHeld ())
        return Claim::kHeld;
    if (stillNamed && lockless)
    {
        hold.release ();
        return Claim::kUnlocked;
    }
    // A holder that keeps a brand-new file this long is no removal: the file is given up, not left behind.
    if (stillNamed)
        ::unlink (path.c_str ());
    hold.release ();
    return Claim::kTaken;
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
    std::string text;
    appendHex (text, bytes, sizeof (bytes));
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
        const Claim claim = claimTemporary (fd, candidate, hold);
        if (claim == Claim::kFailed)
        {
            const int error = errno;
            ::close (fd);
            return failErrno (error);
        }
        if (claim == Claim::kTaken)
        {
            ::close (fd);
            continue;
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
    // The lock stays on the second descriptor: the file is held until its temporary name is gone.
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
    hold.release ();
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
    hold.release ();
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
