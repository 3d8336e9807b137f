#pragma once

#include "tyx/core/archives/IPackageItemWriter.h"
#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <zip.h>

namespace Tyx::Packages {

/// The bytes of one item held in memory until the package is written.
using ItemData = std::shared_ptr<std::vector<char>>;

/// A zip package: IPackageFile, its own file system (the same object) and, while it is written, the
/// IDeferredItemWriter that ArchiveHandler hands its save tasks to.
///
/// Opened packages read their items from the zip file, which stays open until close. Created packages keep
/// every item in memory (item streams when they are committed or released, deferred writers when the package
/// is written) and write the whole archive through ZipTargetSource. Item paths are checked by itemPath: no
/// "..", ".", empty segment or leading "/"; entries of an opened file whose names break these rules are left
/// out, so they can be neither listed nor read. Every operation takes the package's recursive lock: a
/// deferred writer may add further items while the package writes.
class ZipPackage : public Unknown, public IPackageFile, public IFileSystem, public IDeferredItemWriter
{
public:
    /// The package of the zip file at the native path, opened for reading; null when it is no zip archive.
    static ZipPackage* open (const IUrl& url, const std::string& path);
    /// A package that will be written to the native path.
    static ZipPackage* create (const IUrl& url, const std::string& path);
    ~ZipPackage () override;

    /// The package-relative path of the URL (UTF-8, "" for the root); false when it leaves the package.
    static bool itemPath (std::string& path, const IUrl& url);
    /// Records the mount state for getFlags (the handler's).
    void setMounted (bool state);
    /// Stores the committed bytes of an item stream as the item (replacing an earlier one); false when closed or
    /// when the path is a folder or lies inside a file (kWrongKind).
    bool putItem (const std::string& path, ItemData data);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IPackageFile
    bool beginWrite (int32 mode) override;
    IFileSystem* getFileSystem () override { return this; }
    bool close () override;
    bool flush () override;
    int32 getFlags () override;
    bool getUrl (IUrl& url) override;
    bool setOption (const char* id, const Variant& value) override;
    bool getOption (Variant& value, const char* id) override;

    // IDeferredItemWriter
    int32 addDeferredItem (const IUrl& url, IPackageItemWriter* writer, int32 flags) override;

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
    IStream* createNewFile (const IUrl& itemUrl) override;

    /// Answered by queryInterface with the package itself (retained): how the handler tells its own packages from
    /// other package files. Private to this module.
    static constexpr UIDBytes kOwnIid = uidFromText ("{e4b71d54-fbab-444c-bdda-075c17822baa}");

    /// The largest item a package reads or writes: items live in memory as one block.
    static constexpr int64 kMaxItemSize = 0x7fffffff;

private:
    struct Item
    {
        enum Kind
        {
            kFolder,        ///< an explicit folder entry
            kArchived,      ///< an entry of the opened zip file
            kData,          ///< bytes waiting to be written
            kDeferred       ///< a writer called when the package is written
        };
        Kind kind = kData;
        zip_uint64_t index = 0;
        int64 size = -1;
        ItemData data;
        AutoPtr<IPackageItemWriter> writer;
    };

    enum class State
    {
        kReading,       ///< opened from a file
        kCreated,       ///< made by create, beginWrite not yet called
        kWriting,
        kClosed
    };

    std::recursive_mutex lock;
    std::map<std::string, Item> items;      ///< by package-relative path, without a trailing "/"
    std::string path;                       ///< the package file
    AutoPtr<IUrl> url;
    zip_t* archive = nullptr;               ///< the opened file; null for created packages
    State state;
    bool compressed = false;
    bool mounted = false;
    bool dirty = false;                     ///< something changed since the last successful write

    ZipPackage (const IUrl& url, const std::string& path, State state);
    bool indexArchive ();
    bool isFolder (const std::string& path) const;
    /// No item above the path is a file (the path itself is not looked at).
    bool hasFolderPath (const std::string& path) const;
    /// Inflates the item whole into a block of its declared size; an item without a declared size or one beyond
    /// `limit` fails with kTooLarge, data of another size than declared with kIOError.
    bool readArchived (std::vector<char>& bytes, const Item& item, int64 limit);
    bool runDeferredWriters ();
    bool writeArchive ();
    bool checkWritable ();
};

} // namespace Tyx::Packages
