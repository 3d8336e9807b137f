/*
 * Presents one folder on disk as a file system of its own that takes package-relative paths. Each
 * operation first fetches the system file system, which clears this thread's refusal flag. It then
 * resolves the path against the folder, refusing absolute paths and any ".." that climbs above it,
 * and forwards the resolved URL. Writes that create a file go through an atomic file stream
 * wrapped in FolderWriteStream, and iterators are wrapped in FolderIterator so that their entries
 * come back relative to the package root. getLastError reports kInvalidUrl for a path refused here
 * and the system's own error otherwise, so it describes the latest call on the same thread.
 */
#include "core/archives/FolderFileSystem.h"

#include "tyx/strings/String.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

#include <vector>

namespace Tyx {

namespace {

// A path that leads out of the folder is refused here, before the system's file system sees it, so the
// system's error code would be stale: this thread remembers the refusal instead.
thread_local bool lastRefused = false;

IFileSystem* systemFileSystem ()
{
    // Cleared at the start of every forwarded call so that a refusal from an earlier call is not
    // reported for this one.
    lastRefused = false;
    return GetFileSystem ();
}

template <class R>
R refuse (R result)
{
    // Marks the failure as a refused path for getLastError and passes the result through
    // unchanged.
    lastRefused = true;
    return result;
}

/// A write stream that replaces its file at commit; one released without commit or discard commits then, so
/// that writers that do not know about atomic streams still get their file.
class FolderWriteStream : public Unknown, public IAtomicFileStream
{
public:
    explicit FolderWriteStream (IAtomicFileStream* adopted) : inner (adopted) {}
    ~FolderWriteStream () override
    {
        // The result of commit is lost here, so a writer that must know whether the file was
        // replaced calls commit itself.
        if (!settled)
            inner->commit ();
    }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        // The IStream pointer is taken through the IAtomicFileStream base, the same base that
        // answers IAtomicFileStream.
        if (object && (answerInterface<IAtomicFileStream> (this, iid, object)
                       || answerInterface<IStream> (static_cast<IAtomicFileStream*> (this), iid, object)))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override { return inner->read (buffer, size); }
    int32 write (const void* buffer, int32 size) override { return inner->write (buffer, size); }
    int64 tell () override { return inner->tell (); }
    bool isSeekable () override { return inner->isSeekable (); }
    int64 seek (int64 position, int32 mode) override { return inner->seek (position, mode); }

    // IAtomicFileStream
    bool commit () override
    {
        // settled is set before the inner call, so the destructor does not repeat even a failed
        // commit.
        settled = true;
        return inner->commit ();
    }
    void discard () override
    {
        settled = true;
        inner->discard ();
    }

private:
    AutoPtr<IAtomicFileStream> inner;
    bool settled = false;
};

/// The entries of a folder inside the package, as package-relative URLs.
class FolderIterator : public Unknown, public IFileIterator
{
public:
    // The prefix is the package root's path plus "/", for example "/p/pkg/" for the folder
    // "/p/pkg"; with an empty path no separator is added.
    FolderIterator (IFileIterator* adopted, const Url& folder) : inner (adopted), prefix (folder.getPath ())
    {
        if (!prefix.isEmpty ())
            prefix.append (String ("/"));
    }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IFileIterator> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFileIterator
    const IUrl* next () override
    {
        while (const IUrl* entry = inner->next ())
        {
            const String& path = entry->getPath ();
            if (path.subString (0, prefix.length ()) != prefix)
                continue;       // cannot happen for entries of a folder below ours; never hand out the outside
            // Example: the entry "/p/pkg/a/b.xml" becomes "a/b.xml". current is reused, so the
            // returned pointer stays valid only until the next call.
            current = Url ();
            current.setPath (path.subString (prefix.length ()), entry->getType ());
            return &current;
        }
        return nullptr;
    }

private:
    AutoPtr<IFileIterator> inner;
    String prefix;
    Url current;
};

} // namespace

FolderFileSystem::FolderFileSystem (const IUrl& folder) : folder (folder)
{
}

bool FolderFileSystem::resolve (Url& result, const IUrl& url) const
{
    const String& path = url.getPath ();
    // The root of the disk is no package, and an absolute path is no package path.
    if (folder.getPath ().isEmpty () || path.at (0) == u'/')
        return false;
    // Walks the path one segment at a time: empty and "." segments are dropped and ".." removes
    // the last kept one. So "a//./b/../c" keeps a and c, while "../x" or "a/../../x" fails because
    // ".." would climb above the folder.
    std::vector<String> segments;
    const int32 length = path.length ();
    for (int32 start = 0; start < length;)
    {
        int32 end = start;
        while (end < length && path.at (end) != u'/')
            end++;
        const String segment = path.subString (start, end - start);
        if (segment == String (".."))
        {
            if (segments.empty ())
                return false;
            segments.pop_back ();
        }
        else if (!segment.isEmpty () && segment != String ("."))
            segments.push_back (segment);
        // start skips the separator; after the last segment it lands past length and the loop
        // ends.
        start = end + 1;
    }
    Url resolved (folder);
    // Every segment but the last descends as a folder, and the last takes the given URL's type; a
    // path with no segments left resolves to the folder itself.
    for (size_t i = 0; i < segments.size (); i++)
        resolved.descend (segments[i], i + 1 < segments.size () ? IUrl::kFolder : url.getType ());
    result = resolved;
    return true;
}

tresult FolderFileSystem::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IFileSystem> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IStream* FolderFileSystem::openStream (const IUrl& url, int32 mode, IUnknown* context)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    if (!resolve (target, url))
        return refuse<IStream*> (nullptr);
    // Only an open that both creates and writes gets the atomic stream; all other modes, reading
    // included, go straight to the system file system.
    if ((mode & kCreate) && (mode & kWriteMode))
    {
        Url parent (target);
        // Missing parent folders are made first; when ascend fails there is no parent to make.
        if (parent.ascend () && !system->makeFolder (parent))
            return nullptr;
        IFileUtilities* utilities = GetFileUtilities ();
        IAtomicFileStream* atomic = utilities ? utilities->openAtomicStream (target) : nullptr;
        if (!atomic)
            return nullptr;
        FolderWriteStream* stream = new FolderWriteStream (atomic);
        if (!stream)
        {
            // The atomic stream was never wrapped, so it is discarded and released here rather
            // than committed.
            atomic->discard ();
            atomic->release ();
            return nullptr;
        }
        // The caller receives the wrapper's reference, so releasing it without commit or discard
        // still commits the file.
        return static_cast<IAtomicFileStream*> (stream);
    }
    return system->openStream (target, mode, context);
}

bool FolderFileSystem::exists (const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->exists (target) : refuse (false);
}

bool FolderFileSystem::getFileInfo (FileInfo& info, const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->getFileInfo (info, target) : refuse (false);
}

bool FolderFileSystem::removeFile (const IUrl& url, int32 flags)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->removeFile (target, flags) : refuse (false);
}

bool FolderFileSystem::removeFolder (const IUrl& url, int32 flags)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    // The package's root is not removed through the package.
    if (!resolve (target, url) || target.isEqualUrl (folder, false))
        return refuse (false);
    return system->removeFolder (target, flags);
}

IFileIterator* FolderFileSystem::newIterator (const IUrl& url, int32 mode)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    if (!resolve (target, url))
        return refuse<IFileIterator*> (nullptr);
    IFileIterator* entries = system->newIterator (target, mode);
    if (!entries)
        return nullptr;
    // The iterator takes the package root, not target, for its prefix, so entries come back
    // relative to the package root even when a subfolder is listed.
    FolderIterator* iterator = new FolderIterator (entries, folder);
    if (!iterator)
        entries->release ();
    return iterator;
}

IStream* FolderFileSystem::createNewFile (const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    if (!resolve (target, url))
        return refuse<IStream*> (nullptr);
    Url parent (target);
    // As on openStream's write path, missing parent folders are made before the file is created.
    if (parent.ascend () && !system->makeFolder (parent))
        return nullptr;
    return system->createNewFile (target);
}

bool FolderFileSystem::makeFolder (const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->makeFolder (target) : refuse (false);
}

bool FolderFileSystem::isCaseSensitive ()
{
    // Still goes through systemFileSystem so that the refusal flag of an earlier call is cleared.
    return systemFileSystem ()->isCaseSensitive ();
}

bool FolderFileSystem::rename (const IUrl& url, const String& newName, int32 flags)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->rename (target, newName, flags) : refuse (false);
}

bool FolderFileSystem::move (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress)
{
    IFileSystem* system = systemFileSystem ();
    Url to, from;
    // Both ends must resolve inside the package; if either fails, the whole move is refused before
    // the disk is touched.
    if (!resolve (to, destination) || !resolve (from, source))
        return refuse (false);
    return system->move (to, from, mode, progress);
}

bool FolderFileSystem::copy (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress)
{
    IFileSystem* system = systemFileSystem ();
    Url to, from;
    if (!resolve (to, destination) || !resolve (from, source))
        return refuse (false);
    return system->copy (to, from, mode, progress);
}

bool FolderFileSystem::getVolumeInfo (VolumeInfo& info, const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->getVolumeInfo (info, target) : refuse (false);
}

bool FolderFileSystem::isLocal (const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->isLocal (target) : refuse (false);
}

bool FolderFileSystem::isHidden (const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->isHidden (target) : refuse (false);
}

bool FolderFileSystem::isWriteProtected (const IUrl& url)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->isWriteProtected (target) : refuse (false);
}

bool FolderFileSystem::setWriteProtected (const IUrl& url, int32 state)
{
    IFileSystem* system = systemFileSystem ();
    Url target;
    return resolve (target, url) ? system->setWriteProtected (target, state) : refuse (false);
}

int32 FolderFileSystem::getLastError ()
{
    // A refusal here happened before the system was called, so the system's error code would
    // describe some earlier operation.
    return lastRefused ? kInvalidUrl : GetFileSystem ()->getLastError ();
}

void FolderFileSystem::getErrorText (String& text, int32 code)
{
    GetFileSystem ()->getErrorText (text, code);
}

} // namespace Tyx
