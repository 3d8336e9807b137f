#include "packages/ZipPackage.h"
#include "packages/PackageHandler.h"
#include "packages/ZipFileSource.h"
#include "packages/ZipTargetSource.h"

#include "files/FileErrors.h"
#include "files/FileSystem.h"
#include "files/FolderIterator.h"
#include "locale/LocalTime.h"

#include "tyx/core/streams/MemoryStreamBase.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <new>

namespace Tyx::Packages {

using Files::fail;
using Files::succeed;

namespace {

using Files::guarded;

/// libzip converts the date of every entry it lists with mktime, and mktime looks at the zone file again on each
/// call unless TZ names the zone: two file-status calls for every package opened, thousands in a scan. So the
/// zone is named once, when the module loads (before the program starts a thread, so no getenv runs beside the
/// setenv): the file the C library reads when TZ is not set, read once from then on, as localtime_r does anyway.
/// A TZ the user set is left as it is. A zone changed while the program runs shows at its next start.
const bool theZoneIsNamed = [] {
    if (!std::getenv ("TZ"))
        ::setenv ("TZ", ":/etc/localtime", 0);
    ::tzset ();
    return true;
}();

/// What both item streams share beyond the memory stream: a seek outside the bytes is refused, not clamped.
class ItemStream : public MemoryStreamBase
{
public:
    // IStream
    int64 seek (int64 offset, int32 mode) override
    {
        const int64 base = mode == kSeekSet ? 0 : mode == kSeekCur ? position : mode == kSeekEnd ? size : -1;
        if (base < 0 || offset > int64 (size) - base || base + offset < 0)
            return -1;
        return seekTo (base + offset, kSeekSet);
    }

protected:
    using MemoryStreamBase::MemoryStreamBase;
};

/// Reads an item's bytes from memory; the bytes are shared with the package and never change, so they are
/// wrapped, not copied, and the stream takes no writes.
class ItemReadStream : public ItemStream
{
public:
    explicit ItemReadStream (ItemData bytes)
        : ItemStream (bytes->data (), static_cast<uint32> (bytes->size ()), false, 0), data (std::move (bytes))
    {
        size = static_cast<int32> (data->size ());      // an item is never larger than a memory stream
    }

    // IUnknown: a plain stream; the memory stream's interface would hand out the package's bytes to change
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (iid == IMemoryStream::iid)
        {
            if (object)
                *object = nullptr;
            return kNoInterface;
        }
        return ItemStream::queryInterface (iid, object);
    }

    // IStream
    int32 write (const void*, int32) override { return -1; }

private:
    ItemData data;
};

/// Collects the bytes of an item in memory; commit (or a release without commit or discard) hands them to the
/// package as the whole item, so a package never holds half an item.
class ItemWriteStream : public ItemStream, public IAtomicFileStream
{
public:
    static constexpr int32 kGrowthStep = 64 * 1024;

    /// A stream that starts from the bytes (a copy), or empty without them.
    ItemWriteStream (ZipPackage* package, const std::string& path, const std::vector<char>* initial = nullptr)
        : ItemStream (initial ? initial->data () : nullptr, initial ? static_cast<uint32> (initial->size ()) : 0, true,
                      kGrowthStep),
          path (path)
    {
        this->package.share (package);
        if (initial && buffer.getSize () == initial->size ())
            size = static_cast<int32> (initial->size ());
        else if (initial && !initial->empty ())
            failed = true;          // no memory for the copy: committing it would cut the item
    }
    ~ItemWriteStream () override
    {
        if (!finished)
            commit ();
    }

    /// Whether a write was refused (or the starting bytes could not be copied).
    bool hasFailed () const { return failed; }
    /// The bytes written so far, as an item's data.
    ItemData takeData () const
    {
        const char* bytes = static_cast<const char*> (buffer.getAddress ());
        return std::make_shared<std::vector<char>> (bytes, bytes + size);
    }

    // IUnknown: the item's atomic stream; the memory stream's interface is not handed out
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (!object)
            return kInvalidArgument;
        if (iid == IAtomicFileStream::iid || iid == IStream::iid)
        {
            IAtomicFileStream* self = this;
            self->retain ();
            *object = self;
            return kResultOk;
        }
        if (iid == IMemoryStream::iid)
        {
            *object = nullptr;
            return kNoInterface;
        }
        return ItemStream::queryInterface (iid, object);
    }
    uint32 retain () override { return ItemStream::retain (); }
    uint32 release () override { return ItemStream::release (); }

    // IStream
    int32 read (void* bytes, int32 count) override { return finished ? -1 : ItemStream::read (bytes, count); }
    int32 write (const void* bytes, int32 count) override
    {
        const int32 written = finished ? -1 : ItemStream::write (bytes, count);
        if (written != count)
            failed = true;
        return written;
    }
    int64 tell () override { return ItemStream::tell (); }
    bool isSeekable () override { return true; }
    int64 seek (int64 offset, int32 mode) override { return ItemStream::seek (offset, mode); }

    // IAtomicFileStream
    bool commit () override
    {
        if (finished)
            return false;
        finished = true;
        return guarded (false, [&] { return !failed && package->putItem (path, takeData ()); });
    }
    void discard () override { finished = true; }

private:
    AutoPtr<ZipPackage> package;
    std::string path;
    bool failed = false;
    bool finished = false;
};

/// Checks a "/"-separated package path: no empty, "." or ".." segment, no leading "/".
bool isInsidePath (const std::string& path)
{
    if (path.empty ())
        return true;
    size_t start = 0;
    for (;;)
    {
        size_t end = path.find ('/', start);
        std::string segment = path.substr (start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty () || segment == "." || segment == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

bool hasPrefix (const std::string& text, const std::string& prefix)
{
    return text.compare (0, prefix.size (), prefix) == 0;
}

std::string folderPrefix (const std::string& path)
{
    return path.empty () ? std::string () : path + "/";
}

} // namespace

//------------------------------------------------------------------------------------------------------------------
// ZipPackage
//------------------------------------------------------------------------------------------------------------------

ZipPackage::ZipPackage (const IUrl& url, const std::string& path, State state)
    : path (path), state (state)
{
    IUrl* copy = nullptr;
    if (url.cloneUrl (&copy) == kResultOk)
        this->url = adopt (copy);
}

ZipPackage::~ZipPackage ()
{
    if (archive)
        zip_discard (archive);
}

ZipPackage* ZipPackage::open (const IUrl& url, const std::string& path)
{
    AutoPtr<ZipPackage> package (new ZipPackage (url, path, State::kReading));
    if (!package)
        return nullptr;
    int openError = kNoError;
    zip_source_t* source = ZipFileSource::open (path, openError);
    if (!source)
    {
        Files::setLastError (openError);
        return nullptr;
    }
    // No ZIP_CHECKCONS: libzip's consistency check refuses valid zip64 archives (those of "zip -fz"); the
    // bounds of every item are checked here when it is listed and read.
    zip_error_t error;
    zip_error_init (&error);
    package->archive = zip_open_from_source (source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip (&error);
    zip_error_fini (&error);
    if (!package->archive)
    {
        zip_source_free (source);       // still the caller's when the open failed
        Files::setLastError (code == ZIP_ER_READ || code == ZIP_ER_SEEK ? kAccessDenied : kWrongKind);
        return nullptr;
    }
    if (!guarded (false, [&] { return package->indexArchive (); }))
        return nullptr;
    return package.detach ();
}

ZipPackage* ZipPackage::create (const IUrl& url, const std::string& path)
{
    return new ZipPackage (url, path, State::kCreated);
}

bool ZipPackage::indexArchive ()
{
    zip_int64_t count = zip_get_num_entries (archive, 0);
    if (count < 0)
        return fail (kWrongKind);
    for (zip_int64_t i = 0; i < count; i++)
    {
        zip_stat_t stat;
        zip_stat_init (&stat);
        const char* name = zip_get_name (archive, static_cast<zip_uint64_t> (i), ZIP_FL_ENC_GUESS);
        if (!name || zip_stat_index (archive, static_cast<zip_uint64_t> (i), 0, &stat) != 0)
            continue;
        std::string entry (name);
        bool folder = !entry.empty () && entry.back () == '/';
        if (folder)
            entry.pop_back ();
        String decoded;
        // Entries that could lead out of the package or have no text form are never reached.
        if (entry.empty () || !isInsidePath (entry) || !Files::decodeUtf8 (decoded, entry.data (), entry.size ()))
            continue;
        Item item;
        item.kind = folder ? Item::kFolder : Item::kArchived;
        item.index = static_cast<zip_uint64_t> (i);
        item.size = (stat.valid & ZIP_STAT_SIZE) && stat.size <= static_cast<zip_uint64_t> (kMaxItemSize) ? static_cast<int64> (stat.size) : -1;
        items.emplace (entry, std::move (item));      // the first of equal names wins, as zip readers do
    }
    return succeed ();
}

bool ZipPackage::itemPath (std::string& path, const IUrl& url)
{
    std::string bytes;
    if (!Files::encodeUtf8 (bytes, url.getPath ()) || !isInsidePath (bytes))
        return fail (kInvalidUrl);
    path = std::move (bytes);
    return true;
}

void ZipPackage::setMounted (bool state)
{
    std::lock_guard guard (lock);
    mounted = state;
}

tresult ZipPackage::queryInterface (UIDRef iid, void** object)
{
    if (object && iid == kOwnIid)
    {
        retain ();
        *object = this;
        return kResultOk;
    }
    if (answerInterface<IPackageFile> (this, iid, object) || answerInterface<IFileSystem> (this, iid, object) ||
        answerInterface<IDeferredItemWriter> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

// IPackageFile

bool ZipPackage::beginWrite (int32 mode)
{
    std::lock_guard guard (lock);
    if (mode != kWriteNew || state != State::kCreated)
        return false;
    state = State::kWriting;
    dirty = true;           // even an empty package is written
    return true;
}

bool ZipPackage::close ()
{
    PackageHandler::get ().forget (this);
    std::lock_guard guard (lock);
    bool result = true;
    if (state == State::kWriting && dirty)
        result = flush ();
    state = State::kClosed;
    items.clear ();
    if (archive)
    {
        zip_discard (archive);
        archive = nullptr;
    }
    return result;
}

bool ZipPackage::flush ()
{
    std::lock_guard guard (lock);
    if (state != State::kWriting)
        return false;
    if (!guarded (false, [&] { return runDeferredWriters () && writeArchive (); }))
        return false;
    dirty = false;
    return true;
}

int32 ZipPackage::getFlags ()
{
    std::lock_guard guard (lock);
    int32 flags = mounted ? kMounted : 0;
    switch (state)
    {
    case State::kReading: return flags | kReadable;
    case State::kWriting: return flags | kWritable;
    case State::kClosed: return flags | kClosed;
    case State::kCreated: break;
    }
    return flags;
}

bool ZipPackage::getUrl (IUrl& out)
{
    if (!url)
        return false;
    out.assign (*url);
    return true;
}

bool ZipPackage::setOption (const char* id, const Variant& value)
{
    std::lock_guard guard (lock);
    if (!id || std::strcmp (id, "compressed") != 0 || !value.isInt ())
        return false;
    compressed = value.getInt () != 0;
    return true;
}

bool ZipPackage::getOption (Variant& value, const char* id)
{
    std::lock_guard guard (lock);
    if (!id || std::strcmp (id, "compressed") != 0)
        return false;
    value = Variant (static_cast<int32> (compressed ? 1 : 0));
    return true;
}

// IDeferredItemWriter

int32 ZipPackage::addDeferredItem (const IUrl& itemUrl, IPackageItemWriter* writer, int32 /*flags*/)
{
    AutoPtr<IPackageItemWriter> held (writer);
    std::lock_guard guard (lock);
    std::string itemName;
    if (!writer || !checkWritable () || !itemPath (itemName, itemUrl) || itemName.empty ())
        return 0;
    return guarded (0, [&] {
        if (isFolder (itemName) || !hasFolderPath (itemName))
            return fail (kWrongKind), 0;
        Item& item = items[itemName];
        item.kind = Item::kDeferred;
        item.data.reset ();
        item.size = -1;
        item.writer = std::move (held);
        dirty = true;
        return 1;
    });
}

bool ZipPackage::putItem (const std::string& itemName, ItemData data)
{
    std::lock_guard guard (lock);
    if (!checkWritable ())
        return false;
    return guarded (false, [&] {
        // The package may have changed since the stream was opened.
        if (isFolder (itemName) || !hasFolderPath (itemName))
            return fail (kWrongKind);
        Item& item = items[itemName];
        item.kind = Item::kData;
        item.writer.release ();
        item.size = static_cast<int64> (data->size ());
        item.data = std::move (data);
        dirty = true;
        return true;
    });
}

bool ZipPackage::checkWritable ()
{
    if (state == State::kWriting)
        return true;
    return fail (state == State::kClosed ? kNotFound : kWriteProtected);
}

bool ZipPackage::hasFolderPath (const std::string& itemName) const
{
    // A file cannot hold items: every segment above the item must be a folder or not there yet.
    for (size_t slash = itemName.find ('/'); slash != std::string::npos; slash = itemName.find ('/', slash + 1))
    {
        auto found = items.find (itemName.substr (0, slash));
        if (found != items.end () && found->second.kind != Item::kFolder)
            return false;
    }
    return true;
}

bool ZipPackage::isFolder (const std::string& folder) const
{
    if (folder.empty ())
        return true;
    auto found = items.find (folder);
    if (found != items.end ())
        return found->second.kind == Item::kFolder;
    std::string prefix = folderPrefix (folder);
    auto next = items.lower_bound (prefix);
    return next != items.end () && hasPrefix (next->first, prefix);
}

bool ZipPackage::readArchived (std::vector<char>& bytes, const Item& item, int64 limit)
{
    // The size the entry declares is the bound: an entry without one, or with one beyond the limit, is refused
    // before anything is inflated, and the block is taken once at that size, so a small entry that inflates to
    // gigabytes never costs more than it admits to.
    if (item.size < 0 || item.size > limit)
        return fail (kTooLarge);
    bytes.resize (static_cast<size_t> (item.size));
    zip_file_t* file = zip_fopen_index (archive, item.index, 0);
    if (!file)
        return fail (kIOError);
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size ();)
    {
        zip_int64_t count = zip_fread (file, bytes.data () + done, bytes.size () - done);
        ok = count > 0;         // damaged data, a wrong checksum, or fewer bytes than the entry declares
        done += ok ? static_cast<size_t> (count) : 0;
    }
    // One more read must find the end: only there the checksum is compared, and more bytes than the entry
    // declares are damage too.
    char beyond = 0;
    if (ok && zip_fread (file, &beyond, 1) != 0)
        ok = false;
    if (zip_fclose (file) != 0)
        ok = false;
    return ok ? succeed () : fail (kIOError);
}

bool ZipPackage::runDeferredWriters ()
{
    // Writers may add items themselves (an object saving a part of itself), so look again after each one.
    for (;;)
    {
        auto pending = items.begin ();
        while (pending != items.end () && pending->second.kind != Item::kDeferred)
            ++pending;
        if (pending == items.end ())
            return true;
        std::string itemName = pending->first;
        AutoPtr<IPackageItemWriter> writer;
        writer.share (pending->second.writer);
        auto stream = makeAuto<ItemWriteStream> (this, itemName);
        bool written = writer->writeItem (static_cast<IAtomicFileStream*> (stream.get ()), nullptr) == kResultOk;
        stream->discard ();         // the bytes are taken below, not through putItem
        if (!written || stream->hasFailed ())
            return fail (kIOError);
        ItemData data = stream->takeData ();
        auto item = items.find (itemName);
        if (item != items.end () && item->second.kind == Item::kDeferred && item->second.writer == writer)
        {
            item->second.kind = Item::kData;
            item->second.writer.release ();
            item->second.size = static_cast<int64> (data->size ());
            item->second.data = std::move (data);
        }
    }
}

bool ZipPackage::writeArchive ()
{
    if (items.empty ())
    {
        // libzip removes the file of an archive without entries instead of writing one; a package that was
        // written empty is still a package, so its one record is written here.
        static const char emptyArchive[22] = {'P', 'K', 5, 6};
        Files::ReplacementFile file;
        return file.open (path) && file.write (emptyArchive, sizeof (emptyArchive)) && file.commit () ? succeed () : false;
    }

    ZipTargetSource target (path);
    zip_error_t error;
    zip_error_init (&error);
    zip_source_t* source = target.makeSource (&error);
    zip_t* output = source ? zip_open_from_source (source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini (&error);
    if (!output)
    {
        if (source)
            zip_source_free (source);
        return fail (kIOError);
    }

    bool added = true;
    for (auto& [itemName, item] : items)
    {
        zip_int64_t index = -1;
        if (item.kind == Item::kFolder)
            index = zip_dir_add (output, itemName.c_str (), ZIP_FL_ENC_UTF_8);
        else if (item.kind == Item::kData)
        {
            zip_source_t* bytes = zip_source_buffer (output, item.data->data (), item.data->size (), 0);
            index = bytes ? zip_file_add (output, itemName.c_str (), bytes, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0 && bytes)
                zip_source_free (bytes);
            if (index >= 0 && zip_set_file_compression (output, static_cast<zip_uint64_t> (index), compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0)
                index = -1;
        }
        else
            continue;
        if (index < 0)
        {
            added = false;
            break;
        }
    }
    // zip_close writes the whole archive through the target source, which replaces the file only at its commit.
    if (!added || zip_close (output) != 0)
    {
        zip_discard (output);
        return fail (kIOError);
    }
    return target.isCommitted () ? succeed () : fail (kIOError);
}

// IFileSystem

IStream* ZipPackage::openStream (const IUrl& itemUrl, int32 mode, IUnknown* /*context*/)
{
    std::lock_guard guard (lock);
    return guarded<IStream*> (nullptr, [&] () -> IStream* {
        std::string itemName;
        if (!itemPath (itemName, itemUrl))
            return nullptr;
        bool reading = (mode & kReadMode) != 0;
        bool writing = (mode & kWriteMode) != 0;
        if ((!reading && !writing) || itemName.empty () || itemUrl.getType () == IUrl::kFolder)
            return fail (itemName.empty () ? kWrongKind : kInvalidUrl), nullptr;
        if (state == State::kClosed)
            return fail (kNotFound), nullptr;

        if (writing)
        {
            if (!checkWritable ())
                return nullptr;
            if (isFolder (itemName) || !hasFolderPath (itemName))
                return fail (kWrongKind), nullptr;
            const std::vector<char>* initial = nullptr;
            auto found = items.find (itemName);
            if (!(mode & kCreate))
            {
                // Changing an item in place starts from its bytes; only items held in memory have them.
                if (found == items.end () || found->second.kind != Item::kData)
                    return fail (found == items.end () ? kNotFound : kAccessDenied), nullptr;
                initial = found->second.data.get ();
            }
            auto stream = makeAuto<ItemWriteStream> (this, itemName, initial);
            if (stream->hasFailed ())
                return fail (kIOError), nullptr;
            succeed ();
            return static_cast<IAtomicFileStream*> (stream.detach ());
        }

        auto found = items.find (itemName);
        if (found == items.end ())
            return fail (isFolder (itemName) ? kWrongKind : kNotFound), nullptr;
        Item& item = found->second;
        // A declared size is a bound: reading never takes more than the entry declares.
        const int64 limit = (mode & kParsedWhole) ? kParseLimit : kMaxItemSize;
        if (item.size > limit)
            return fail (kTooLarge), nullptr;
        ItemData data;
        switch (item.kind)
        {
        case Item::kFolder:
            return fail (kWrongKind), nullptr;
        case Item::kDeferred:
            return fail (kAccessDenied), nullptr;     // its bytes exist only once the package is written
        case Item::kData:
            data = item.data;
            break;
        case Item::kArchived:
            data = std::make_shared<std::vector<char>> ();
            if (!readArchived (*data, item, limit))
                return nullptr;
            break;
        }
        auto* stream = new ItemReadStream (std::move (data));
        return stream ? (succeed (), stream) : (fail (kIOError), nullptr);
    });
}

bool ZipPackage::exists (const IUrl& itemUrl)
{
    std::lock_guard guard (lock);
    std::string itemName;
    if (state == State::kClosed || !itemPath (itemName, itemUrl))
        return false;
    return guarded (false, [&] { return items.count (itemName) != 0 || isFolder (itemName); });
}

bool ZipPackage::getFileInfo (FileInfo& info, const IUrl& itemUrl)
{
    std::lock_guard guard (lock);
    std::string itemName;
    if (!itemPath (itemName, itemUrl))
        return false;
    if (state == State::kClosed)
        return fail (kNotFound);
    return guarded (false, [&] {
        info = FileInfo ();
        auto found = items.find (itemName);
        if (found != items.end () && found->second.kind != Item::kFolder)
        {
            info.fileSize = found->second.size;
            if (found->second.kind == Item::kArchived)
            {
                zip_stat_t stat;
                zip_stat_init (&stat);
                if (zip_stat_index (archive, found->second.index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME))
                {
                    tm local {};
                    localtime_r (&stat.mtime, &local);
                    setFromLocalTime (info.modifiedTime, local);
                    info.createTime = info.modifiedTime;
                    info.accessTime = info.modifiedTime;
                }
            }
            return succeed ();
        }
        if (!isFolder (itemName))
            return fail (kNotFound);
        info.flags |= FileInfo::kFolder;
        return succeed ();
    });
}

bool ZipPackage::removeFile (const IUrl& itemUrl, int32 /*flags*/)
{
    std::lock_guard guard (lock);
    std::string itemName;
    if (!itemPath (itemName, itemUrl) || !checkWritable ())
        return false;
    if (itemName.empty ())
        return fail (kAccessDenied);      // the package's root holds everything; it is no item to remove
    auto found = items.find (itemName);
    if (found == items.end ())
        return fail (isFolder (itemName) ? kWrongKind : kNotFound);
    if (found->second.kind == Item::kFolder)
        return fail (kWrongKind);
    items.erase (found);
    dirty = true;
    return succeed ();
}

bool ZipPackage::removeFolder (const IUrl& itemUrl, int32 /*flags*/)
{
    std::lock_guard guard (lock);
    std::string itemName;
    if (!itemPath (itemName, itemUrl) || !checkWritable ())
        return false;
    if (itemName.empty ())
        return fail (kAccessDenied);      // the package's root holds everything; it is no item to remove
    auto found = items.find (itemName);
    if (found != items.end () && found->second.kind != Item::kFolder)
        return fail (kWrongKind);
    if (!isFolder (itemName))
        return fail (kNotFound);
    std::string prefix = folderPrefix (itemName);
    for (auto item = items.lower_bound (prefix); item != items.end () && hasPrefix (item->first, prefix);)
        item = items.erase (item);
    items.erase (itemName);
    dirty = true;
    return succeed ();
}

IFileIterator* ZipPackage::newIterator (const IUrl& folderUrl, int32 mode)
{
    std::lock_guard guard (lock);
    return guarded<IFileIterator*> (nullptr, [&] () -> IFileIterator* {
        std::string folder;
        if (!itemPath (folder, folderUrl))
            return nullptr;
        if (state == State::kClosed || !isFolder (folder))
            return fail (kNotFound), nullptr;
        bool files = mode == 0 || (mode & kIterateFiles);
        bool folders = mode == 0 || (mode & kIterateFolders);
        std::map<std::string, bool> children;       // name, is a folder
        std::string prefix = folderPrefix (folder);
        for (auto item = items.lower_bound (prefix); item != items.end () && hasPrefix (item->first, prefix); ++item)
        {
            std::string rest = item->first.substr (prefix.size ());
            size_t slash = rest.find ('/');
            if (slash != std::string::npos)
                children[rest.substr (0, slash)] = true;
            else
                children.emplace (rest, item->second.kind == Item::kFolder);
        }
        std::vector<Files::FolderIterator::Entry> entries;
        for (const auto& [name, isFolderEntry] : children)
        {
            String text;
            if ((isFolderEntry ? folders : files) && Files::decodeUtf8 (text, name.data (), name.size ()))
                entries.push_back ({text, isFolderEntry});
        }
        IUrl* base = nullptr;
        if (folderUrl.cloneUrl (&base) != kResultOk || !base)
            return fail (kIOError), nullptr;
        base->setPath (folderUrl.getPath (), IUrl::kFolder);
        auto* iterator = new Files::FolderIterator (base, std::move (entries));
        if (!iterator)
        {
            base->release ();
            return fail (kIOError), nullptr;
        }
        succeed ();
        return iterator;
    });
}

IStream* ZipPackage::createNewFile (const IUrl& itemUrl)
{
    // the look and the create under one hold of the lock: nobody makes the item in between
    std::lock_guard guard (lock);
    if (exists (itemUrl))
        return fail (kAlreadyExists), nullptr;
    return openStream (itemUrl, kOpenCreate, nullptr);
}

bool ZipPackage::makeFolder (const IUrl& itemUrl)
{
    std::lock_guard guard (lock);
    std::string itemName;
    if (!itemPath (itemName, itemUrl) || !checkWritable ())
        return false;
    return guarded (false, [&] {
        if (isFolder (itemName))
            return succeed ();
        auto found = items.find (itemName);
        if (!hasFolderPath (itemName) || (found != items.end () && found->second.kind != Item::kFolder))
            return fail (kWrongKind);
        items[itemName].kind = Item::kFolder;
        dirty = true;
        return succeed ();
    });
}

bool ZipPackage::rename (const IUrl&, const String&, int32)
{
    return fail (kAccessDenied);
}

bool ZipPackage::move (const IUrl&, const IUrl&, int32, IProgressNotify*)
{
    return fail (kAccessDenied);
}

bool ZipPackage::copy (const IUrl&, const IUrl&, int32, IProgressNotify*)
{
    return fail (kAccessDenied);
}

bool ZipPackage::getVolumeInfo (VolumeInfo& info, const IUrl& itemUrl)
{
    // A package is shown as a volume of its own: named after its file, as large as the file, with no room.
    if (!exists (itemUrl))
        return fail (kNotFound);
    std::lock_guard guard (lock);
    return guarded (false, [&] {
        struct stat file {};
        info = VolumeInfo ();
        info.type = VolumeInfo::kLocal;
        info.kind = String ("Package");
        const std::string name = path.substr (path.find_last_of ('/') + 1);
        const std::string stem = name.substr (0, name.find_last_of ('.'));
        Files::decodeUtf8 (info.label, stem.data (), stem.size ());
        std::string identity = "package:" + path;
        Files::decodeUtf8 (info.identity, identity.data (), identity.size ());
        if (::stat (path.c_str (), &file) == 0)
            info.totalBytes = static_cast<uint64> (file.st_size);
        return succeed ();
    });
}

bool ZipPackage::isLocal (const IUrl&)
{
    return true;
}

bool ZipPackage::isHidden (const IUrl& itemUrl)
{
    String name;
    itemUrl.getName (name, true);
    return name.length () > 0 && name.at (0) == '.';
}

bool ZipPackage::isWriteProtected (const IUrl&)
{
    std::lock_guard guard (lock);
    return state != State::kWriting;
}

bool ZipPackage::setWriteProtected (const IUrl&, int32)
{
    return fail (kAccessDenied);
}

int32 ZipPackage::getLastError ()
{
    return Files::getLastError ();
}

void ZipPackage::getErrorText (String& text, int32 code)
{
    GetFileSystem ()->getErrorText (text, code);
}

} // namespace Tyx::Packages
