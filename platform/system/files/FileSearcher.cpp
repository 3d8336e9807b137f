#include "files/FileSearcher.h"
#include "files/FileErrors.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"
#include "files/Volumes.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/strings/String.h"
#include "tyx/system/IProgressNotify.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Tyx::Files {

namespace {

/// A folder that waits to be read, with the URL its entries descend from.
struct PendingFolder
{
    std::string path;
    AutoPtr<IUrl> url;
};

/// A copy of the URL, one segment further down; null when memory ran out.
IUrl* descendedUrl (const IUrl& folder, const String& name, bool isFolder)
{
    IUrl* url = nullptr;
    if (folder.cloneUrl (&url) != kResultOk || !url)
        return nullptr;
    url->descend (name, isFolder ? IUrl::kFolder : IUrl::kFile);
    return url;
}

} // namespace

FileSearcher::FileSearcher (ISearchDescription& description)
{
    this->description.share (&description);
}

tresult FileSearcher::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISearcher> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult FileSearcher::find (ISearchResultSink& sink, IProgressNotify* progress)
{
    return guarded<tresult> (kResultFailed, [&] () -> tresult {
        const IUrl& start = description->getStartPoint ();
        if (!isVolumeList (start))
        {
            std::string path;
            if (!toNativePath (path, start, Access::kRead))
                return kResultFailed;
            return walk (path, start, sink, progress);
        }

        std::vector<std::string> volumes;
        if (!listVolumes (volumes))
            return kResultFailed;
        std::vector<dev_t> walked;
        for (const std::string& volume : volumes)
        {
            // Bind mounts show one file system at several places: it is walked once.
            struct stat item {};
            if (stat (volume.c_str (), &item) != 0
                || std::find (walked.begin (), walked.end (), item.st_dev) != walked.end ())
                continue;
            walked.push_back (item.st_dev);
            IUrl* url = nullptr;
            if (start.cloneUrl (&url) != kResultOk || !url)
                return kResultFailed;
            AutoPtr<IUrl> volumeUrl = adopt (url);
            if (!fromNativePath (*volumeUrl, volume, IUrl::kFolder))
                continue;
            if (tresult result = walk (volume, *volumeUrl, sink, progress); result == kAborted)
                return result;
        }
        return kResultOk;
    });
}

tresult FileSearcher::walk (const std::string& top, const IUrl& topUrl, ISearchResultSink& sink, IProgressNotify* progress)
{
    // The start itself may be a link the user chose; everything below is entered only as a real folder.
    struct stat topItem {};
    struct statfs topKind {};
    if (stat (top.c_str (), &topItem) != 0 || !S_ISDIR (topItem.st_mode) || statfs (top.c_str (), &topKind) != 0)
        return kResultFailed;
    if (isPseudoFileSystem (static_cast<unsigned long> (topKind.f_type)))
        return kResultOk;
    const dev_t device = topItem.st_dev;

    IUrl* first = nullptr;
    if (topUrl.cloneUrl (&first) != kResultOk || !first)
        return kResultFailed;
    std::vector<PendingFolder> stack;
    stack.push_back ({top, adopt (first)});
    bool isTop = true;
    std::vector<std::pair<std::string, unsigned char>> names;

    while (!stack.empty ())
    {
        PendingFolder folder = std::move (stack.back ());
        stack.pop_back ();
        const int openFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isTop ? 0 : O_NOFOLLOW);
        isTop = false;
        // A folder that cannot be opened was matched by name already: it is simply not entered.
        const int fd = ::open (folder.path.c_str (), openFlags);
        if (fd < 0)
            continue;
        struct stat item {};
        // A mount point of another file system is matched by name, not entered.
        if (fstat (fd, &item) != 0 || item.st_dev != device)
        {
            ::close (fd);
            continue;
        }
        DIR* entries = fdopendir (fd);
        if (!entries)
        {
            ::close (fd);
            continue;
        }
        names.clear ();
        while (const dirent* entry = readdir (entries))
            if (entry->d_name[0] != '.')      // hidden entries, "." and ".." alike
                names.emplace_back (entry->d_name, entry->d_type);

        const std::string prefix = folder.path == "/" ? std::string ("/") : folder.path + "/";
        tresult outcome = kResultOk;
        for (const auto& [name, type] : names)
        {
            if (progress && progress->isCanceled ())
            {
                outcome = kAborted;
                break;
            }
            String text;
            // A name without a text form cannot be named by a URL: it is left out with all it holds.
            if (!decodeUtf8 (text, name.data (), name.size ()))
                continue;
            bool isRealFolder = type == DT_DIR;
            bool isLink = type == DT_LNK;
            if (type == DT_UNKNOWN)
            {
                struct stat entry {};
                if (fstatat (fd, name.c_str (), &entry, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                isRealFolder = S_ISDIR (entry.st_mode);
                isLink = S_ISLNK (entry.st_mode);
            }
            const bool matched = description->matches (text);
            if (!matched && !isRealFolder)
                continue;
            bool isFolder = isRealFolder;
            if (isLink)
            {
                // A link is named as what it points to, as folder listings name it, and never followed.
                struct stat target {};
                isFolder = fstatat (fd, name.c_str (), &target, 0) == 0 && S_ISDIR (target.st_mode);
            }
            IUrl* url = descendedUrl (*folder.url, text, isFolder);
            if (!url)
            {
                outcome = kResultFailed;
                break;
            }
            AutoPtr<IUrl> held = adopt (url);
            if (matched)
                sink.addResult (AutoPtr<IUrl> (held).detach ());     // the sink takes over a reference of its own
            if (isRealFolder)
                stack.push_back ({prefix + name, std::move (held)});
        }
        closedir (entries);
        if (outcome != kResultOk)
            return outcome;
    }
    return kResultOk;
}

} // namespace Tyx::Files
