#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tyx::Packages {

class ZipPackage;

/// The file system of "package" URLs: the host names a mounted package, the path an item in it. Every call is
/// handed to the package's own file system; a read-only mount refuses everything that writes.
class MountedFileSystem : public IFileSystem
{
public:
    // IUnknown: the handler's
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    // IFileSystem
    IStream* openStream (const IUrl& url, int32 mode, IUnknown* context = nullptr) override;
    bool exists (const IUrl& url) override;
    bool getFileInfo (FileInfo& info, const IUrl& url) override;
    bool removeFile (const IUrl& url, int32 flags) override;
    bool removeFolder (const IUrl& url, int32 flags) override;
    IFileIterator* newIterator (const IUrl& url, int32 mode) override;
    bool makeFolder (const IUrl& url) override;
    bool isCaseSensitive () override { return true; }
    bool rename (const IUrl& url, const String& newName, int32 flags) override;
    bool move (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress) override;
    bool copy (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress) override;
    bool getVolumeInfo (VolumeInfo& info, const IUrl& url) override;
    bool isLocal (const IUrl& url) override;
    bool isHidden (const IUrl& url) override;
    bool isWriteProtected (const IUrl& url) override;
    bool setWriteProtected (const IUrl& url, int32 state) override;
    int32 getLastError () override;
    void getErrorText (String& text, int32 code) override;
    ISearcher* createSearcher (ISearchDescription&) override { return nullptr; }   ///< no searches inside
    IStream* createNewFile (const IUrl& url) override;
};

/// The process-wide package handler behind GetPackageHandler: opens and creates zip packages and keeps the
/// table of mounted ones (name → package, retained while mounted). Made on first use and never freed, like the
/// module's other services.
class PackageHandler : public IPackageHandler
{
public:
    static PackageHandler& get ();

    /// The mounted package for a "package" URL (retained for the caller), or null; writing says that the caller
    /// will change something, which a read-only mount refuses.
    ZipPackage* resolve (const IUrl& url, bool writing);
    /// The names of the mounts (UTF-8), in name order.
    std::vector<std::string> getMountNames ();
    /// "package:///": the mounted packages, listed as "package://<name>/" folders.
    static bool isMountList (const IUrl& url);
    /// Ends the package's mount, if any (a package that closes).
    void forget (ZipPackage* package);
    /// Ends every mount (the module's end); packages that nobody else holds close.
    void unmountAll ();

    // IUnknown: a process-wide object without a count
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    // IPackageHandler
    IPackageFile* openPackage (const IUrl& url) override;
    IPackageFile* createPackage (const IUrl& url, UIDRef packageClass) override;
    tresult mountPackage (IPackageFile* package, const String& name, int32 flags) override;
    tresult unmountPackage (IPackageFile* package) override;
    IPackageFile* findPackage (const String& identifier) override;
    IFileSystem* getFileSystem () override { return &mountedFileSystem; }

private:
    struct Mount
    {
        AutoPtr<ZipPackage> package;
        int32 flags = 0;
    };

    std::mutex lock;
    std::map<std::string, Mount> mounts;        ///< by name (UTF-8)
    MountedFileSystem mountedFileSystem;

    /// The package file as one of the handler's own packages (retained), or null for any other.
    static AutoPtr<ZipPackage> toPackage (IPackageFile* package);
};

} // namespace Tyx::Packages
