/*
 * Implements IFileSystem on POSIX calls. Each operation turns its URL into a native path with
 * toNativePath and runs inside guarded, which yields the given fallback value on failure. It
 * reports its outcome through succeed, fail or failErrno, which getLastError later reads. Reading
 * operations on "package" URLs are handed to the package handler's file system instead. File names
 * cross between String and bytes through encodeUtf8 and decodeUtf8, which refuse anything that
 * would not convert back exactly. Folder listings are read whole, sorted and filtered before the
 * iterator is built.
 */
#include "files/FileSystem.h"
#include "files/FileErrors.h"
#include "files/FileOperations.h"
#include "files/FileSearcher.h"
#include "files/FileStream.h"
#include "files/FolderIterator.h"
#include "files/NativePath.h"
#include "files/UrlListIterator.h"
#include "files/Volumes.h"
#include "locale/LocalTime.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/String.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Tyx::Files {

namespace {

/// Runs an operation on the native path of a URL; a URL without one fails with the error toNativePath recorded.
template <class Operation>
bool onNativePath (const IUrl& url, Access access, Operation&& operation)
{
    // The operation runs only when the URL converts, and its result becomes the call's result.
    return guarded (false, [&] {
        std::string path;
        return toNativePath (path, url, access) && operation (path);
    });
}

DateTime toDateTime (const timespec& time)
{
    tm local {};
    time_t seconds = time.tv_sec;
    // localtime_r fills a caller-owned tm, so no shared static buffer is touched.
    localtime_r (&seconds, &local);
    DateTime result;
    setFromLocalTime (result, local);
    // Nanoseconds drop to whole milliseconds: 123456789 ns gives 123.
    result.millisecond = static_cast<int32> (time.tv_nsec / 1000000);
    return result;
}

bool isValidUtf8 (const unsigned char* s, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        unsigned char c = s[i];
        if (c < 0x80)
        {
            // A zero byte is refused even though it is valid UTF-8, matching encodeUtf8's refusal
            // of a zero unit.
            if (c == 0)
                return false;
            i++;
            continue;
        }
        size_t count;
        uint32 value;
        // The lead byte gives the continuation count (1 to 3) and its payload bits. A stray
        // continuation byte, or a lead byte beyond the four-byte form, fails.
        if ((c & 0xe0) == 0xc0) { count = 1; value = c & 0x1f; }
        else if ((c & 0xf0) == 0xe0) { count = 2; value = c & 0x0f; }
        else if ((c & 0xf8) == 0xf0) { count = 3; value = c & 0x07; }
        else return false;
        // The sequence's last byte sits at i + count, which must lie inside the buffer.
        if (i + count >= length)
            return false;
        for (size_t k = 1; k <= count; k++)
        {
            if ((s[i + k] & 0xc0) != 0x80)
                return false;
            value = value << 6 | (s[i + k] & 0x3f);
        }
        static const uint32 smallest[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, code points past 0x10FFFF, and surrogates. For example, C0 80
        // decodes to 0, which is below the two-byte minimum 0x80.
        if (value < smallest[count] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;
        i += count + 1;
    }
    return true;
}

IFileIterator* newVolumeIterator (const IUrl& url, int32 mode)
{
    std::vector<std::string> mountPoints;
    if (!listVolumes (mountPoints))
        return nullptr;
    // Volumes are folders: a listing of files only has none.
    if (mode != 0 && !(mode & IFileSystem::kIterateFolders))
        mountPoints.clear ();
    IUrl* listUrl = nullptr;
    // The iterator gets its own copy of the URL, so the caller's URL stays untouched.
    if (url.cloneUrl (&listUrl) != kResultOk || !listUrl)
        return fail (IFileSystem::kIOError), nullptr;
    // Held here: a failed allocation does not take it over.
    AutoPtr<IUrl> list = adopt (listUrl);
    // A mount point without a UTF-8 form has no URL: it is passed over.
    auto* iterator = new UrlListIterator (std::move (list), std::move (mountPoints),
                                          [] (IUrl& entry, const std::string& mountPoint)
                                          { return fromNativePath (entry, mountPoint, IUrl::kFolder); },
                                          UrlListIterator::OnCopyFailure::kStop);
    if (!iterator)
        return fail (IFileSystem::kIOError), nullptr;
    succeed ();
    return iterator;
}

/// A folder's entry as listed: its name and whether it is a folder (a link counts as what it leads to).
struct NamedItem
{
    std::string name;
    bool folder;
};

/// The entries of an open folder but "." and "..", and closes it; false when it cannot be read. The kind comes
/// from readdir; only an entry whose kind it does not tell, or a link, is looked up, on the open folder.
bool readFolderItems (std::vector<NamedItem>& items, DIR* folder)
{
    // readdir returns null both at the end and on error, so errno is cleared before each call.
    // Only a nonzero errno afterwards means the listing failed.
    errno = 0;
    while (const dirent* entry = readdir (folder))
    {
        const char* name = entry->d_name;
        // Matches exactly "." and "..", not names such as ".hidden" or "..x".
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
        {
            errno = 0;
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
        {
            struct stat item {};
            // fstatat without flags follows links relative to the open folder. A link to a folder
            // therefore counts as a folder, and a broken link counts as a file.
            isFolder = fstatat (dirfd (folder), name, &item, 0) == 0 && S_ISDIR (item.st_mode);
        }
        items.push_back ({name, isFolder});
        errno = 0;
    }
    const int error = errno;
    // The folder is closed on both paths, and the saved errno survives closedir.
    closedir (folder);
    return error == 0 || failErrno (error);
}

} // namespace

bool encodeUtf8 (std::string& out, const String& text)
{
    // Bytes are built in a local string and moved into out only on success, so out is unchanged
    // after any failure.
    std::string bytes;
    int32 length = text.length ();
    for (int32 i = 0; i < length; i++)
    {
        uint32 c = text.at (i);
        if (c == 0)
            return false;
        // A high surrogate needs a low one next. At the end of the text, low is 0 and the pair
        // fails.
        if (c >= 0xd800 && c <= 0xdbff)
        {
            uint32 low = i + 1 < length ? text.at (i + 1) : 0;
            if (low < 0xdc00 || low > 0xdfff)
                return false;
            // Joins a pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, written as four bytes below.
            c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
            i++;
        }
        else if (c >= 0xdc00 && c <= 0xdfff)
            return false;
        if (c < 0x80)
            bytes += static_cast<char> (c);
        else if (c < 0x800)
        {
            bytes += static_cast<char> (0xc0 | c >> 6);
            bytes += static_cast<char> (0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            bytes += static_cast<char> (0xe0 | c >> 12);
            bytes += static_cast<char> (0x80 | (c >> 6 & 0x3f));
            bytes += static_cast<char> (0x80 | (c & 0x3f));
        }
        else
        {
            bytes += static_cast<char> (0xf0 | c >> 18);
            bytes += static_cast<char> (0x80 | (c >> 12 & 0x3f));
            bytes += static_cast<char> (0x80 | (c >> 6 & 0x3f));
            bytes += static_cast<char> (0x80 | (c & 0x3f));
        }
    }
    out = std::move (bytes);
    return true;
}

bool decodeUtf8 (String& text, const char* bytes, size_t length)
{
    // The length limit keeps the later int32 cast exact. Validation runs first, so only strictly
    // valid UTF-8 reaches appendCString.
    if (length > 0x7fffffff || !isValidUtf8 (reinterpret_cast<const unsigned char*> (bytes), length))
        return false;
    String decoded;
    if (!decoded.appendCString (Encoding::kUTF8, bytes, static_cast<int32> (length)))
        return false;
    // text is assigned only after a full decode, so it stays unchanged on failure.
    text = decoded;
    return true;
}

tresult FileSystem::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileSystem> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IStream* FileSystem::openStream (const IUrl& url, int32 mode, IUnknown* /*context*/)
{
    return guarded<IStream*> (nullptr, [&] () -> IStream* {
        bool reading = (mode & kReadMode) != 0;
        bool writing = (mode & kWriteMode) != 0;
        // At least one of read or write is required, and kCreate, which truncates, is allowed only
        // with writing.
        if ((!reading && !writing) || ((mode & kCreate) && !writing))
            return fail (kInvalidUrl), nullptr;
        if (url.getType () == IUrl::kFolder)
            return fail (kWrongKind), nullptr;
        std::string path;
        // Writing converts the URL with change access; reading uses read access.
        if (!toNativePath (path, url, writing ? Access::kChange : Access::kRead))
            return nullptr;
        int flags = O_CLOEXEC | (reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY);
        if (mode & kCreate)
            flags |= O_CREAT | O_TRUNC;
        // The process umask further reduces 0666. O_CLOEXEC keeps the descriptor out of child
        // processes.
        int fd = ::open (path.c_str (), flags, 0666);
        if (fd < 0)
            return failErrno (errno), nullptr;
        struct stat item {};
        // A folder can be opened read-only, so its kind is checked on the open descriptor. The
        // descriptor is closed here because no FileStream owns it yet.
        if (fstat (fd, &item) != 0 || S_ISDIR (item.st_mode))
        {
            ::close (fd);
            return fail (kWrongKind), nullptr;
        }
        // The size limit applies to regular files only, since other kinds report no meaningful
        // size.
        if ((mode & kParsedWhole) && S_ISREG (item.st_mode) && item.st_size > kParseLimit)
        {
            ::close (fd);
            return fail (kTooLarge), nullptr;
        }
        auto* stream = new FileStream (fd);
        if (!stream)
        {
            ::close (fd);
            return fail (kIOError), nullptr;
        }
        succeed ();
        return stream;
    });
}

IStream* FileSystem::createNewFile (const IUrl& url)
{
    return guarded<IStream*> (nullptr, [&] () -> IStream* {
        if (url.getType () == IUrl::kFolder)
            return fail (kWrongKind), nullptr;
        std::string path;
        if (!toNativePath (path, url, Access::kChange))
            return nullptr;
        // O_EXCL makes the open fail when anything already exists at the path, so an existing file
        // is not overwritten.
        int fd = ::open (path.c_str (), O_CLOEXEC | O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd < 0)
            return failErrno (errno), nullptr;
        succeed ();
        return new FileStream (fd);
    });
}

namespace {

/// "package" URLs: the reading operations are the package handler's file system's (its rules: no "..", mounts,
/// "package:///" the list of mounts); everything that changes something stays refused here.
IFileSystem* packagesFor (const IUrl& url)
{
    return url.getProtocol () == "package" ? GetPackageHandler ()->getFileSystem () : nullptr;
}

} // namespace

bool FileSystem::exists (const IUrl& url)
{
    if (IFileSystem* packages = packagesFor (url))
        return packages->exists (url);
    return onNativePath (url, Access::kRead, [&] (std::string& path) {
        // Every false answer from itemExists is recorded as kNotFound.
        return itemExists (path) ? succeed () : fail (kNotFound);
    });
}

bool FileSystem::getFileInfo (FileInfo& info, const IUrl& url)
{
    if (IFileSystem* packages = packagesFor (url))
        return packages->getFileInfo (info, url);
    return onNativePath (url, Access::kRead, [&] (std::string& path) {
        struct stat item {};
        // lstat looks at the item itself, so a link is seen as a link before its target is read.
        if (lstat (path.c_str (), &item) != 0)
            return failErrno (errno);
        FileInfo result;
        if (S_ISLNK (item.st_mode))
        {
            result.flags |= FileInfo::kSymbolicLink;
            struct stat target {};
            // A broken link keeps the link's own data: stat fails and item stays as lstat filled
            // it.
            if (stat (path.c_str (), &target) == 0)
                item = target;
        }
        if (S_ISDIR (item.st_mode))
            result.flags |= FileInfo::kFolder;
        else
            result.fileSize = S_ISREG (item.st_mode) ? static_cast<int64> (item.st_size) : -1;
        if (baseName (path).starts_with ('.'))
            result.flags |= FileInfo::kHidden;
        // st_ctim is the time of the last status change. POSIX records no creation time, and this
        // field fills createTime.
        result.createTime = toDateTime (item.st_ctim);
        result.modifiedTime = toDateTime (item.st_mtim);
        result.accessTime = toDateTime (item.st_atim);
        info = result;
        return succeed ();
    });
}

bool FileSystem::removeFile (const IUrl& url, int32 flags)
{
    return onNativePath (url, Access::kChange, [&] (std::string& path) {
        struct stat item {};
        // Because of lstat, a link to a folder does not count as a folder, so the link itself is
        // unlinked and its target stays.
        if (lstat (path.c_str (), &item) != 0)
            return failErrno (errno);
        if (S_ISDIR (item.st_mode))
            return fail (kWrongKind);
        if (flags & kMoveToTrash)
            return moveToTrash (path);
        return ::unlink (path.c_str ()) == 0 ? succeed () : failErrno (errno);
    });
}

bool FileSystem::removeFolder (const IUrl& url, int32 flags)
{
    return onNativePath (url, Access::kChange, [&] (std::string& path) {
        struct stat item {};
        if (lstat (path.c_str (), &item) != 0)
            return failErrno (errno);
        // A link is accepted here as well as a real folder.
        if (!S_ISDIR (item.st_mode) && !S_ISLNK (item.st_mode))
            return fail (kWrongKind);
        if (path == "/")
            return fail (kAccessDenied);
        if (flags & kMoveToTrash)
            return moveToTrash (path);
        return removeTree (path);
    });
}

IFileIterator* FileSystem::newIterator (const IUrl& url, int32 mode)
{
    if (IFileSystem* packages = packagesFor (url))
        return packages->newIterator (url, mode);
    return guarded<IFileIterator*> (nullptr, [&] () -> IFileIterator* {
        // The volume list is recognised before any path conversion and is listed by
        // newVolumeIterator.
        if (isVolumeList (url))
            return newVolumeIterator (url, mode);
        std::string path;
        if (!toNativePath (path, url, Access::kRead))
            return nullptr;
        // Mode 0 means both files and folders.
        bool files = mode == 0 || (mode & kIterateFiles);
        bool folders = mode == 0 || (mode & kIterateFolders);
        DIR* folder = opendir (path.c_str ());
        if (!folder)
            return failErrno (errno), nullptr;
        std::vector<NamedItem> items;
        // readFolderItems closes the folder on every path, so no closedir is needed here.
        if (!readFolderItems (items, folder))
            return nullptr;
        // Names sort by byte value, so "B" comes before "a", and an unchanged folder lists in the
        // same order each time.
        std::sort (items.begin (), items.end (),
                   [] (const NamedItem& a, const NamedItem& b) { return a.name < b.name; });

        std::vector<FolderIterator::Entry> entries;
        entries.reserve (items.size ());
        for (const NamedItem& item : items)
        {
            if (!(item.folder ? folders : files))
                continue;
            String text;
            // A name that is not UTF-8 has no text that names it; a converted one would name another file.
            if (decodeUtf8 (text, item.name.data (), item.name.size ()))
                entries.push_back ({text, item.folder});
        }
        IUrl* folderUrl = nullptr;
        // The iterator keeps its own copy of the folder URL. If allocation fails, that copy is
        // released here.
        if (url.cloneUrl (&folderUrl) != kResultOk || !folderUrl)
            return fail (kIOError), nullptr;
        auto* iterator = new FolderIterator (folderUrl, std::move (entries));
        if (!iterator)
        {
            folderUrl->release ();
            return fail (kIOError), nullptr;
        }
        succeed ();
        return iterator;
    });
}

bool FileSystem::makeFolder (const IUrl& url)
{
    return onNativePath (url, Access::kChange, [] (std::string& path) { return makeFolders (path); });
}

bool FileSystem::rename (const IUrl& url, const String& newName, int32 flags)
{
    return onNativePath (url, Access::kChange, [&] (std::string& path) {
        std::string encoded;
        // The new name must be one plain entry: not empty, without "/", not "." or "..",
        // convertible to UTF-8, and at most NAME_MAX bytes once encoded.
        if (newName.isEmpty () || newName.contains ("/") || newName == "." || newName == ".."
            || !encodeUtf8 (encoded, newName) || encoded.size () > NAME_MAX)
            return fail (kInvalidUrl);
        if (!itemExists (path))
            return fail (kNotFound);
        std::string parent = parentPath (path);
        // The target sits beside the item: "/home/a/x.txt" renamed to "y.txt" gives
        // "/home/a/y.txt". An item in "/" gives "/y.txt", not "//y.txt".
        return renameItem ((parent == "/" ? std::string () : parent) + "/" + encoded, path, (flags & kReplaceExisting) != 0);
    });
}

bool FileSystem::move (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress)
{
    return guarded (false, [&] {
        std::string dst;
        std::string src;
        // The source needs change access because moving takes it away from its place.
        if (!toNativePath (src, source, Access::kChange) || !toNativePath (dst, destination, Access::kChange))
            return false;
        CopyProgress copyProgress (progress);
        return moveItem (dst, src, (mode & kReplaceExisting) != 0, copyProgress);
    });
}

bool FileSystem::copy (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress)
{
    return guarded (false, [&] {
        std::string dst;
        std::string src;
        // A copy only reads its source, so read access is enough there.
        if (!toNativePath (src, source, Access::kRead) || !toNativePath (dst, destination, Access::kChange))
            return false;
        CopyProgress copyProgress (progress);
        return copyItem (dst, src, (mode & kReplaceExisting) != 0, copyProgress);
    });
}

bool FileSystem::getVolumeInfo (VolumeInfo& info, const IUrl& url)
{
    return guarded (false, [&] {
        std::string path;
        return toNativePath (path, url, Access::kRead) && readVolumeInfo (info, path);
    });
}

bool FileSystem::isLocal (const IUrl& url)
{
    return onNativePath (url, Access::kRead, [&] (std::string& path) {
        // The nearest existing folder tells the file system of an item that is not there yet.
        struct statfs info {};
        // Walks up to the nearest existing folder. A "/mnt/share/new/file" that does not exist yet
        // is judged by "/mnt/share/new", then "/mnt/share", until statfs succeeds or the root also
        // fails.
        while (statfs (path.c_str (), &info) != 0)
        {
            if (path == "/" || path.empty ())
                return failErrno (errno);
            path = parentPath (path);
        }
        succeed ();
        return !isRemoteFileSystem (static_cast<unsigned long> (info.f_type));
    });
}

bool FileSystem::isHidden (const IUrl& url)
{
    if (IFileSystem* packages = packagesFor (url))
        return packages->isHidden (url);
    return onNativePath (url, Access::kRead, [&] (std::string& path) {
        succeed ();
        // Only a leading dot in the name decides, and the item need not exist.
        return baseName (path).starts_with ('.');
    });
}

bool FileSystem::isWriteProtected (const IUrl& url)
{
    if (IFileSystem* packages = packagesFor (url))
        return packages->isWriteProtected (url);
    return onNativePath (url, Access::kRead, [&] (std::string& path) {
        succeed ();
        // Resource URLs are read-only, so they count as protected whatever access answers.
        if (url.getProtocol () == "resource")
            return true;
        if (access (path.c_str (), W_OK) == 0)
            return false;
        // Only permission and read-only errors mean protection. A missing item or any other
        // failure answers false.
        return errno == EACCES || errno == EROFS || errno == EPERM;
    });
}

bool FileSystem::setWriteProtected (const IUrl& url, int32 state)
{
    return onNativePath (url, Access::kChange, [&] (std::string& path) {
        struct stat item {};
        if (stat (path.c_str (), &item) != 0)
            return failErrno (errno);
        // Protecting clears every write bit, while unprotecting adds only the owner's: 0664
        // becomes 0444, and 0444 becomes 0644.
        mode_t mode = state ? (item.st_mode & ~static_cast<mode_t> (0222)) : (item.st_mode | S_IWUSR);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits that stat reported.
        return chmod (path.c_str (), mode & 07777) == 0 ? succeed () : failErrno (errno);
    });
}

int32 FileSystem::getLastError ()
{
    return Files::getLastError ();
}

void FileSystem::getErrorText (String& text, int32 code)
{
    const char* sentence;
    switch (code)
    {
    case kNoError: sentence = "The operation succeeded."; break;
    case kInvalidUrl: sentence = "The location is not a valid file or folder."; break;
    case kNotFound: sentence = "The file or folder does not exist."; break;
    case kAlreadyExists: sentence = "A file or folder with this name already exists."; break;
    case kAccessDenied: sentence = "You do not have permission to do this."; break;
    case kWriteProtected: sentence = "The file or folder is write-protected."; break;
    case kWrongKind: sentence = "A file was expected where there is a folder, or a folder where there is a file."; break;
    case kIntoItself: sentence = "A folder cannot be copied or moved into itself."; break;
    case kNoSpace: sentence = "There is not enough space on the disk."; break;
    case kCanceled: sentence = "The operation was canceled."; break;
    case kNotEmpty: sentence = "The folder is not empty."; break;
    case kTooLarge: sentence = "The file is too large to be read."; break;
    // Codes without a sentence of their own, kIOError among them, get the general read-or-write
    // sentence.
    default: sentence = "The file or folder could not be read or written."; break;
    }
    text = sentence;
}

ISearcher* FileSystem::createSearcher (ISearchDescription& description)
{
    return guarded<ISearcher*> (nullptr, [&] () -> ISearcher* {
        const IUrl& start = description.getStartPoint ();
        std::string path;
        // Only whether the start point converts is checked here; the converted path is not passed
        // on. The volume list needs no conversion.
        if (!isVolumeList (start) && !toNativePath (path, start, Access::kRead))
            return nullptr;
        auto* searcher = new FileSearcher (description);
        if (!searcher)
            return fail (kIOError), nullptr;
        succeed ();
        return searcher;
    });
}

} // namespace Tyx::Files
