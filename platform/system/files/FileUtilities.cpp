#include "files/FileUtilities.h"
#include "files/ReplacementFile.h"
#include "files/FileErrors.h"
#include "files/FileOperations.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/strings/String.h"
#include "tyx/system/IProgressNotify.h"

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tyx::Files {

namespace {

constexpr int32 kCopyChunk = 64 * 1024;
constexpr size_t kMaxNameBytes = 255;
/// How many new files createFiles holds open at once. Each holds two descriptors until it is in place, and the
/// program may run under an open-file limit of 128 with its own files open beside: a group takes a quarter of
/// that, and costs a sync per disk, so the syncs grow with the groups, not with the files.
constexpr int32 kCreateGroupSize = 16;

/// Reports what a stream copy has done; the notifier may be null.
bool reportCopy (IProgressNotify* progress, int64 done, int64 total)
{
    if (!progress)
        return true;
    ProgressState state;
    if (total > 0)
        state.value = static_cast<double> (done) / static_cast<double> (total);
    else
        state.flags = ProgressState::kNoValue;
    progress->updateProgress (state);
    return !progress->isCanceled ();
}

bool isRefusedUnit (uchar c)
{
    if (c < 0x20 || c == 0x7f)
        return true;
    // Also refused by the file systems of memory cards and other machines the files may travel to.
    switch (c)
    {
    case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
    default:
        return false;
    }
}

/// The UTF-8 length of the unit at i (a surrogate pair counts as one character of four bytes).
size_t utf8Length (uchar c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xd800 && c <= 0xdbff) ? 4 : 3;
}

/// The UTF-8 size of the units.
size_t utf8Size (const String& text)
{
    size_t bytes = 0;
    for (int32 i = 0; i < text.length (); i++)
    {
        const uchar c = text.at (i);
        // the low half of a pair was counted with its high half
        if (c >= 0xdc00 && c <= 0xdfff && i > 0 && utf8Length (text.at (i - 1)) == 4)
            continue;
        bytes += utf8Length (c);
    }
    return bytes;
}

/// The leading whole characters of the units that take at most the bytes in UTF-8 (a pair stays whole).
size_t unitsWithin (const uchar* units, size_t count, size_t limit)
{
    size_t bytes = 0;
    size_t i = 0;
    while (i < count)
    {
        const size_t size = utf8Length (units[i]);
        const size_t width = size == 4 && i + 1 < count ? 2 : 1;
        if (bytes + size > limit)
            break;
        bytes += size;
        i += width;
    }
    return i;
}

} // namespace

tresult FileUtilities::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFileUtilities> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool FileUtilities::makeUnique (IFileSystem* system, IUrl& url, bool forceNumber)
{
    IFileSystem& files = system ? *system : static_cast<IFileSystem&> (fileSystem);
    if (!forceNumber && !files.exists (url))
        return files.getLastError () == IFileSystem::kNotFound ? succeed () : false;

    String name;
    url.getName (name, true);
    String stem = name;
    String extension;
    int32 dot = name.lastIndex (String ("."));
    if (url.getType () != IUrl::kFolder && dot > 0)
    {
        stem = name.subString (0, dot);
        extension = name.subString (dot);
    }
    // "Preset 2" made unique again becomes "Preset 3", not "Preset 2 2".
    int64 first = 2;
    int32 space = stem.lastIndex (String (" "));
    if (space > 0 && space + 1 < stem.length ())
    {
        int64 number = 0;
        String digits = stem.subString (space + 1);
        bool allDigits = true;
        for (int32 i = 0; i < digits.length (); i++)
            allDigits = allDigits && digits.at (i) >= '0' && digits.at (i) <= '9';
        if (allDigits && digits.length () < 10 && digits.getIntValue (number) && number >= 1)
        {
            stem = stem.subString (0, space);
            first = number + 1;
        }
    }

    IUrl* probe = nullptr;
    if (url.cloneUrl (&probe) != kResultOk || !probe)
        return fail (IFileSystem::kIOError);
    AutoPtr<IUrl> candidate (probe);
    for (int64 number = first; number < first + 100000; number++)
    {
        String suffix (" ");
        suffix.appendIntValue (number).append (extension);
        // the stem gives way, by whole characters, so that the name keeps within the file system's limit
        const size_t suffixBytes = utf8Size (suffix);
        std::vector<uchar> units;
        for (int32 i = 0; i < stem.length (); i++)
            units.push_back (stem.at (i));
        const size_t kept = suffixBytes < kMaxNameBytes ? unitsWithin (units.data (), units.size (), kMaxNameBytes - suffixBytes) : 0;
        if (kept == 0)
            return fail (IFileSystem::kInvalidUrl);
        String proposal = stem.subString (0, static_cast<int32> (kept));
        proposal.append (suffix);
        candidate->setName (proposal, IUrl::kKeep);
        if (files.exists (*candidate))
            continue;
        if (files.getLastError () != IFileSystem::kNotFound)
            return false;
        url.setName (proposal, IUrl::kKeep);
        return succeed ();
    }
    return fail (IFileSystem::kAlreadyExists);
}

void FileUtilities::makeLegalFileName (String& name)
{
    std::vector<uchar> units;
    int32 length = name.length ();
    for (int32 i = 0; i < length; i++)
    {
        uchar c = name.at (i);
        bool high = c >= 0xd800 && c <= 0xdbff;
        bool low = c >= 0xdc00 && c <= 0xdfff;
        if (high && i + 1 < length && name.at (i + 1) >= 0xdc00 && name.at (i + 1) <= 0xdfff)
        {
            units.push_back (c);
            units.push_back (name.at (++i));
            continue;
        }
        // A lone surrogate has no UTF-8 form, so no file system could store the name.
        units.push_back (high || low || isRefusedUnit (c) ? uchar ('_') : c);
    }

    // Blanks at either end and dots at the end are invisible or dropped by some systems.
    size_t begin = 0;
    size_t end = units.size ();
    while (begin < end && (units[begin] == ' ' || units[begin] == '\t'))
        begin++;
    while (end > begin && (units[end - 1] == ' ' || units[end - 1] == '.' || units[end - 1] == '\t'))
        end--;

    std::vector<uchar> kept (units.begin () + static_cast<std::ptrdiff_t> (begin),
                             units.begin () + static_cast<std::ptrdiff_t> (begin + unitsWithin (units.data () + begin, end - begin, kMaxNameBytes)));
    kept.push_back (0);
    String result (kept.data ());
    if (result.isEmpty () || result == "." || result == "..")
        result = "_";
    name = result;
}

bool FileUtilities::makeTempLocation (IUrl& url, int32 options)
{
    try
    {
        std::string folder = "/tmp";
        if (const char* setting = std::getenv ("TMPDIR"); setting && setting[0] == '/')
            folder = setting;
        while (folder.size () > 1 && folder.back () == '/')
            folder.pop_back ();
        for (int attempt = 0; attempt < 100; attempt++)
        {
            std::string path = (folder == "/" ? std::string () : folder) + "/tyx-" + std::to_string (getpid ()) + "-"
                               + makeRandomSuffix ();
            if (itemExists (path))
                continue;
            int32 type = (options & kTempFolder) ? IUrl::kFolder : IUrl::kFile;
            return fromNativePath (url, path, type) ? succeed () : fail (IFileSystem::kInvalidUrl);
        }
        return fail (IFileSystem::kAlreadyExists);
    }
    catch (const std::bad_alloc&)
    {
        return fail (IFileSystem::kIOError);
    }
}

bool FileUtilities::copyStream (IStream& target, IStream& source, IProgressNotify* progress, int64 size)
{
    std::vector<char> buffer;
    try
    {
        buffer.resize (kCopyChunk);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    int64 done = 0;
    while (size < 0 || done < size)
    {
        int32 wanted = size < 0 || size - done > kCopyChunk ? kCopyChunk : static_cast<int32> (size - done);
        int32 got = source.read (buffer.data (), wanted);
        if (got < 0)
            return false;
        if (got == 0)
            return size < 0;        // an end before the size asked for is a short source
        if (target.write (buffer.data (), got) != got)
            return false;
        done += got;
        if (!reportCopy (progress, done, size))
            return false;
    }
    return true;
}

IAtomicFileStream* FileUtilities::openAtomicStream (const IUrl& target)
{
    return openStreamFor (target, ReplacementFile::kReplace);
}

IAtomicFileStream* FileUtilities::openNewFileStream (const IUrl& target)
{
    return openStreamFor (target, ReplacementFile::kKeepExisting);
}

void FileUtilities::removeStaleTemporaries (const IUrl& target)
{
    std::string path;
    if (toNativePath (path, target, Access::kChange))
        removeStaleTemporariesOf (path);
}

int32 FileUtilities::createFiles (const IUrl* const* targets, const void* const* data, const int64* sizes, int32 count,
                                  int32* results)
{
    if (count <= 0 || !targets || !data || !sizes || !results)
        return 0;
    try
    {
        int32 placed = 0;
        std::set<std::string> folders;
        // A group at a time: each file holds two descriptors (the writer's and its lock's) until it is in place.
        for (int32 first = 0, end = 0; first < count; first = end)
        {
            end = count - first > kCreateGroupSize ? first + kCreateGroupSize : count;
            std::vector<std::unique_ptr<ReplacementFile>> files (static_cast<size_t> (end - first));
            for (int32 i = first; i < end; i++)
            {
                results[i] = IFileSystem::kIOError;
                std::string path;
                if (!targets[i] || !toNativePath (path, *targets[i], Access::kChange))
                {
                    results[i] = getLastError () != IFileSystem::kNoError ? getLastError () : IFileSystem::kInvalidUrl;
                    continue;
                }
                auto file = std::make_unique<ReplacementFile> ();
                if (!file->open (path, ReplacementFile::kKeepExisting))
                {
                    results[i] = getLastError ();
                    continue;
                }
                if (!file->write (data[i], sizes[i]))
                {
                    results[i] = getLastError ();
                    continue;
                }
                files[size_t (i - first)] = std::move (file);
            }

            // One sync per disk holds every written file of the group; where the disk cannot be synced as a
            // whole, each file is.
            std::set<dev_t> synced;
            for (auto& file : files)
            {
                struct stat item {};
                if (!file || fstat (file->getDescriptor (), &item) != 0 || synced.count (item.st_dev))
                    continue;
                if (syncfs (file->getDescriptor ()) == 0)
                    synced.insert (item.st_dev);
                else if (fsync (file->getDescriptor ()) != 0)
                    file->markFailed ();
            }

            for (int32 i = first; i < end; i++)
            {
                std::unique_ptr<ReplacementFile>& file = files[size_t (i - first)];
                if (!file)
                    continue;
                const std::string target = file->getTargetPath ();
                if (!file->commit (false))
                {
                    results[i] = getLastError ();
                    continue;
                }
                results[i] = IFileSystem::kNoError;
                placed++;
                folders.insert (parentPath (target));
            }
        }
        // The renames are only lasting once the folders that record them are on the disk too. A file that was
        // renamed is at its target whatever the folder's sync answers, and counts as placed, as commit counts
        // it: a caller that took it for missing would write it again or record it as absent.
        for (const std::string& folder : folders)
            syncFolderAfterRename (folder);
        // The caller learns why from the first real failure; a file that was there already is none.
        int32 failure = IFileSystem::kNoError;
        for (int32 i = 0; i < count && failure == IFileSystem::kNoError; i++)
            if (results[i] != IFileSystem::kNoError && results[i] != IFileSystem::kAlreadyExists)
                failure = results[i];
        setLastError (failure);
        return placed;
    }
    catch (const std::bad_alloc&)
    {
        return fail (IFileSystem::kIOError), 0;
    }
}

IAtomicFileStream* FileUtilities::openStreamFor (const IUrl& target, ReplacementFile::Mode mode)
{
    try
    {
        std::string path;
        if (!toNativePath (path, target, Access::kChange))
            return nullptr;
        AutoPtr<AtomicFileStream> stream (new AtomicFileStream);
        if (!stream)
            return fail (IFileSystem::kIOError), nullptr;
        if (!stream->open (path, mode))
            return nullptr;
        return stream.detach ();
    }
    catch (const std::bad_alloc&)
    {
        return fail (IFileSystem::kIOError), nullptr;
    }
}

} // namespace Tyx::Files
