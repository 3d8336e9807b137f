#include "packages/PackageHandler.h"
#include "packages/ZipPackage.h"

#include "files/FileErrors.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"
#include "files/UrlListIterator.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/strings/String.h"
#include "tyx/system/SystemModule.h"

#include <new>

namespace Tyx::Packages {

using Files::fail;
using Files::succeed;

//------------------------------------------------------------------------------------------------------------------
// PackageHandler
//------------------------------------------------------------------------------------------------------------------

PackageHandler& PackageHandler::get ()
{
    // Never freed: static destructors of the program may still close packages after the module has ended.
    static PackageHandler* handler = ::new PackageHandler;
    return *handler;
}

tresult PackageHandler::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    // Both IDs give the same IPackageHandler pointer, and no count is taken, since retain and
    // release do nothing here.
    if (iid == IPackageHandler::iid || iid == IUnknown::iid)
    {
        *object = static_cast<IPackageHandler*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

AutoPtr<ZipPackage> PackageHandler::toPackage (IPackageFile* package)
{
    // Only the handler's own packages can be mounted; a package file made elsewhere does not answer their ID.
    void* own = nullptr;
    // A null package, a failed query or a null answer all give an empty pointer, which
    // mountPackage and unmountPackage turn into kInvalidArgument.
    if (!package || package->queryInterface (ZipPackage::kOwnIid, &own) != kResultOk || !own)
        return {};
    // The pointer from the query is adopted rather than retained again.
    return adopt (static_cast<ZipPackage*> (own));
}

IPackageFile* PackageHandler::openPackage (const IUrl& url)
{
    try
    {
        std::string path;
        // Only a native file path can be opened: a folder URL, or one that does not convert to a
        // path readable here, gives a null package.
        if (!url.isNativePath () || url.getType () == IUrl::kFolder || !Files::toNativePath (path, url, Files::Access::kRead))
            return nullptr;
        return ZipPackage::open (url, path);
    }
    catch (const std::bad_alloc&)
    {
        // An allocation failure, whether here or inside ZipPackage::open, ends as a null package
        // rather than an exception crossing the interface.
        return nullptr;
    }
}

IPackageFile* PackageHandler::createPackage (const IUrl& url, UIDRef packageClass)
{
    // An empty class ID is taken to mean the zip class; any other class gives null.
    if (!(packageClass == kZipPackageClass) && !(packageClass == UIDBytes ()))
        return nullptr;
    try
    {
        std::string path;
        // The same checks as openPackage, except that the path must allow change access.
        if (!url.isNativePath () || url.getType () == IUrl::kFolder || !Files::toNativePath (path, url, Files::Access::kChange))
            return nullptr;
        return ZipPackage::create (url, path);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

tresult PackageHandler::mountPackage (IPackageFile* package, const String& name, int32 flags)
{
    AutoPtr<ZipPackage> zipPackage = toPackage (package);
    std::string key;
    if (!zipPackage || !Files::encodeUtf8 (key, name) || key.empty () || key.find ('/') != std::string::npos)
        return kInvalidArgument;
    if (zipPackage->getFlags () & IPackageFile::kClosed)
        return kInvalidArgument;
    try
    {
        std::lock_guard guard (lock);
        // A package has at most one mount. Mounting it again under the same name succeeds and
        // changes nothing; under another name it gives kResultFalse.
        for (const auto& [mountName, mount] : mounts)
            if (mount.package == zipPackage)
                return mountName == key ? kResultOk : kResultFalse;
        // A name already used by another package gives kResultFalse, and the existing mount stays
        // as it is.
        if (mounts.count (key))
            return kResultFalse;
        Mount& mount = mounts[key];
        // The mount's own reference keeps the package alive while it is mounted, whatever the
        // caller does with its reference.
        mount.package.share (zipPackage);
        mount.flags = flags;
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    // The package is marked only after its entry is in the table, so an allocation failure above
    // leaves it neither listed nor marked.
    zipPackage->setMounted (true);
    return kResultOk;
}

tresult PackageHandler::unmountPackage (IPackageFile* package)
{
    AutoPtr<ZipPackage> zipPackage = toPackage (package);
    if (!zipPackage)
        return kInvalidArgument;
    AutoPtr<ZipPackage> released;       // released after the lock, in case it is the last reference
    {
        std::lock_guard guard (lock);
        for (auto mount = mounts.begin (); mount != mounts.end (); ++mount)
            if (mount->second.package == zipPackage)
            {
                released = std::move (mount->second.package);
                mounts.erase (mount);
                break;
            }
    }
    // A package that was not mounted gives kResultFalse, and its mark is left unchanged.
    if (!released)
        return kResultFalse;
    zipPackage->setMounted (false);
    return kResultOk;
}

void PackageHandler::forget (ZipPackage* package)
{
    // The ZipPackage pointer passes as an IPackageFile; a package that is not mounted leaves the
    // table unchanged.
    unmountPackage (package);
}

void PackageHandler::unmountAll ()
{
    std::map<std::string, Mount> ended;     // released after the lock: a package's end may call back
    {
        std::lock_guard guard (lock);
        // The swap empties the table in one step, so nothing can be resolved once unmountAll has
        // started.
        ended.swap (mounts);
    }
    for (auto& [name, mount] : ended)
        mount.package->setMounted (false);
}

IPackageFile* PackageHandler::findPackage (const String& identifier)
{
    std::string key;
    if (!Files::encodeUtf8 (key, identifier))
        return nullptr;
    std::lock_guard guard (lock);
    auto found = mounts.find (key);
    // The pointer is the one the mount holds, and no reference is added for the caller.
    return found != mounts.end () ? static_cast<IPackageFile*> (found->second.package.get ()) : nullptr;
}

ZipPackage* PackageHandler::resolve (const IUrl& url, bool writing)
{
    std::string key;
    // No mount has an empty name: such a URL (other than the list of mounts) names no place at all.
    if (url.getProtocol () != String ("package") || url.getHostName ().isEmpty () ||
        !Files::encodeUtf8 (key, url.getHostName ()))
    {
        fail (IFileSystem::kInvalidUrl);
        return nullptr;
    }
    std::lock_guard guard (lock);
    auto found = mounts.find (key);
    if (found == mounts.end ())
    {
        fail (IFileSystem::kNotFound);
        return nullptr;
    }
    // Only callers that write are refused by a read-only mount; readers of the same mount still
    // get the package.
    if (writing && (found->second.flags & kMountReadOnly))
    {
        fail (IFileSystem::kWriteProtected);
        return nullptr;
    }
    // The retain happens under the lock, so an unmount on another thread cannot free the package
    // between the lookup and the return.
    found->second.package->retain ();
    return found->second.package;
}

std::vector<std::string> PackageHandler::getMountNames ()
{
    std::lock_guard guard (lock);
    std::vector<std::string> names;
    // std::map iterates in key order, so the names come sorted by their UTF-8 bytes.
    for (const auto& mount : mounts)
        names.push_back (mount.first);
    return names;
}

bool PackageHandler::isMountList (const IUrl& url)
{
    return url.getProtocol () == String ("package") && url.getHostName ().isEmpty () && url.getPath ().isEmpty ();
}

//------------------------------------------------------------------------------------------------------------------
// MountedFileSystem
//------------------------------------------------------------------------------------------------------------------

tresult MountedFileSystem::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (iid == IFileSystem::iid || iid == IUnknown::iid)
    {
        *object = static_cast<IFileSystem*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

namespace {

/// The mounted package of the URL, held while one call runs.
AutoPtr<ZipPackage> mounted (const IUrl& url, bool writing)
{
    // A null result means resolve has already set the file error, and the callers below pass that
    // error on unchanged.
    return AutoPtr<ZipPackage> (PackageHandler::get ().resolve (url, writing));
}

} // namespace

IStream* MountedFileSystem::openStream (const IUrl& url, int32 mode, IUnknown* context)
{
    // Opening counts as writing when the mode asks to write or create, so a read-only mount
    // refuses such opens.
    auto package = mounted (url, (mode & (kWriteMode | kCreate)) != 0);
    return package ? package->openStream (url, mode, context) : nullptr;
}

IStream* MountedFileSystem::createNewFile (const IUrl& url)
{
    auto package = mounted (url, true);
    return package ? package->createNewFile (url) : nullptr;
}

bool MountedFileSystem::exists (const IUrl& url)
{
    // The mount list always exists, even when nothing is mounted.
    if (PackageHandler::isMountList (url))
        return succeed ();
    auto package = mounted (url, false);
    return package && package->exists (url);
}

bool MountedFileSystem::getFileInfo (FileInfo& info, const IUrl& url)
{
    auto package = mounted (url, false);
    return package && package->getFileInfo (info, url);
}

bool MountedFileSystem::removeFile (const IUrl& url, int32 flags)
{
    auto package = mounted (url, true);
    return package && package->removeFile (url, flags);
}

bool MountedFileSystem::removeFolder (const IUrl& url, int32 flags)
{
    auto package = mounted (url, true);
    return package && package->removeFolder (url, flags);
}

IFileIterator* MountedFileSystem::newIterator (const IUrl& url, int32 mode)
{
    if (PackageHandler::isMountList (url))
    {
        IUrl* copy = nullptr;
        // The comma operator sets the file error first and then returns null.
        if (url.cloneUrl (&copy) != kResultOk || !copy)
            return fail (kIOError), nullptr;
        // Held here: a failed allocation does not take it over.
        AutoPtr<IUrl> listUrl = adopt (copy);
        // Mounts are folders: a listing of files alone has none.
        const bool folders = mode == 0 || (mode & kIterateFolders);
        // The entries of "package:///" are "package://<name>/", one per mount, taken when the listing starts.
        auto* iterator = new Files::UrlListIterator (
            std::move (listUrl), folders ? PackageHandler::get ().getMountNames () : std::vector<std::string> (),
            [] (IUrl& entry, const std::string& name)
            {
                String host;
                // The lambda answers false for a mount name that does not decode as UTF-8.
                if (!Files::decodeUtf8 (host, name.data (), name.size ()))
                    return false;
                entry.setHostName (host);
                entry.setPath (String (), IUrl::kFolder);
                return true;
            },
            Files::UrlListIterator::OnCopyFailure::kSkip);
        if (!iterator)
            return fail (kIOError), nullptr;
        succeed ();
        return iterator;
    }
    auto package = mounted (url, false);
    return package ? package->newIterator (url, mode) : nullptr;
}

bool MountedFileSystem::makeFolder (const IUrl& url)
{
    auto package = mounted (url, true);
    return package && package->makeFolder (url);
}

bool MountedFileSystem::rename (const IUrl& url, const String& newName, int32 flags)
{
    auto package = mounted (url, true);
    return package && package->rename (url, newName, flags);
}

// Moves and copies are always refused, even between two places inside one package.
bool MountedFileSystem::move (const IUrl&, const IUrl&, int32, IProgressNotify*)
{
    return fail (kAccessDenied);
}

bool MountedFileSystem::copy (const IUrl&, const IUrl&, int32, IProgressNotify*)
{
    return fail (kAccessDenied);
}

bool MountedFileSystem::getVolumeInfo (VolumeInfo& info, const IUrl& url)
{
    auto package = mounted (url, false);
    return package && package->getVolumeInfo (info, url);
}

bool MountedFileSystem::isLocal (const IUrl& url)
{
    auto package = mounted (url, false);
    return package && package->isLocal (url);
}

bool MountedFileSystem::isHidden (const IUrl& url)
{
    auto package = mounted (url, false);
    return package && package->isHidden (url);
}

bool MountedFileSystem::isWriteProtected (const IUrl& url)
{
    auto package = mounted (url, true);
    // Resolving for writing means that a read-only mount, an unknown mount and an invalid URL all
    // answer write-protected without asking the package.
    return !package || package->isWriteProtected (url);
}

bool MountedFileSystem::setWriteProtected (const IUrl&, int32)
{
    return fail (kAccessDenied);
}

int32 MountedFileSystem::getLastError ()
{
    return Files::getLastError ();
}

void MountedFileSystem::getErrorText (String& text, int32 code)
{
    // The error codes set here are IFileSystem codes, so the global file system's texts describe
    // them.
    GetFileSystem ()->getErrorText (text, code);
}

} // namespace Tyx::Packages

Tyx::IPackageHandler* GetPackageHandler ()
{
    // The same singleton is returned every time; since its count is not kept, callers need not
    // balance retains and releases.
    return &Tyx::Packages::PackageHandler::get ();
}
