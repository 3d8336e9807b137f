#pragma once

#include "core/url/Url.h"
#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"

namespace Tyx {

/// A folder seen as a package: a file system whose URLs are paths relative to the folder (whatever their
/// protocol and host), over the system's file system. No path leads out of the folder: ".." above it, and
/// absolute or non-UTF-8 paths, name nothing. Files opened for writing (kCreate) replace their file in one
/// step: the stream answers IAtomicFileStream, and one released without commit or discard commits then.
class FolderFileSystem : public Unknown, public IFileSystem
{
public:
    /// A file system over the folder (a folder URL of the system's file system).
    explicit FolderFileSystem (const IUrl& folder);

    /// The system file URL of a package-relative URL; false when it leads out of the folder.
    bool resolve (Url& result, const IUrl& url) const;
    const Url& getFolder () const { return folder; }      ///< the folder that is the package's root

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFileSystem
    IStream* openStream (const IUrl& url, int32 mode, IUnknown* context = nullptr) override;
    bool exists (const IUrl& url) override;
    bool getFileInfo (FileInfo& info, const IUrl& url) override;
    bool removeFile (const IUrl& url, int32 flags) override;
    bool removeFolder (const IUrl& url, int32 flags) override;
    IFileIterator* newIterator (const IUrl& url, int32 mode) override;
    bool makeFolder (const IUrl& url) override;
    bool isCaseSensitive () override;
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

private:
    Url folder;
};

} // namespace Tyx
