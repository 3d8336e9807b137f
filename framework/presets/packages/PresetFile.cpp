/*
 * Implements a preset kept as a compressed package: metainfo.xml plus one data entry named from
 * the storable's format. Meta information is loaded lazily, from the file attribute store or as a
 * fresh PackageInfo, and is reconciled with the file name. store writes the package under the
 * optional progress notifier, and restore reads it back. The descriptor methods move the meta
 * attributes, minus those without a value, to and from the descriptor's binary stream.
 */
#include "presets/packages/PresetFile.h"

#include "app/components/RuntimeEnvironment.h"
#include "core/archives/ArchiveHandler.h"
#include "core/archives/BinaryArchive.h"
#include "core/packages/PackageInfo.h"
#include "core/url/LegalFileName.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/datastore/IPresetDescriptor.h"
#include "presets/model/ProgressHelpers.h"
#include "presets/packages/PresetFileType.h"
#include "presets/model/PresetMetaAttributes.h"
#include "core/archives/IStorable.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS (PresetFile, Preset);

PresetFile::PresetFile (const IUrl& url, PackageInfo* meta)
: url (url)
{
    // With package info the name is its title; without it, the name comes from the url.
    this->meta.share (meta);
    if (meta)
        name = PresetMetaAttributes (*meta).getTitle ();
    else
        url.getName (name, false);
}

PresetFile::PresetFile (const PresetFile& other)
: Preset (other), progress (other.progress), url (other.url), meta (other.meta)
{
}

Object* PresetFile::clone () const
{
    return new PresetFile (*this);
}

bool PresetFile::isReadOnly ()
{
    // An empty url counts as read-only. When no file system is available, the answer is false.
    if (url.isEmpty ())
        return true;
    IFileSystem* fileSystem = GetFileSystem ();
    return fileSystem && fileSystem->isWriteProtected (url);
}

IAttributeList* PresetFile::getMetaInfo ()
{
    return readMetaInfo ();
}

bool PresetFile::getUrl (IUrl& out)
{
    out.assign (url);
    return !url.isEmpty ();
}

const String& PresetFile::getMimeType ()
{
    return getPresetFileType ().getMimeType ();
}

void PresetFile::reconcileNameAndTitle ()
{
    if (!meta)
        return;
    PresetMetaAttributes attributes (*meta);
    const String title = attributes.getTitle ();
    // Names that are equal when case is ignored need nothing.
    if (name.compare (title, false) == 0)
        return;
    // "A_B" stands for the title "A/B", which is no file name.
    if (!title.isEmpty () && name.index (String ("_")) >= 0 && name.compare (LegalFileName (title), false) == 0)
        name = title;
    else
        attributes.setString (PresetMetaAttributes::kTitle, name);
}

PackageInfo* PresetFile::readMetaInfo ()
{
    // Only a call with no meta yet asks the attribute store. A PackageInfo found there is shared
    // and reconciled; otherwise an empty one is kept, so the result is never null.
    if (!meta)
    {
        Variant value;
        if (FileAttributeStore* store = FileAttributeStore::instance ())
            if (store->getAttribute (value, url, "metaInfo"))
                if (auto* info = Tyx::unknownCast<PackageInfo> (value.getObject ()))
                {
                    meta.share (info);
                    reconcileNameAndTitle ();
                }
    }
    if (!meta)
        meta = makeAuto<PackageInfo> ();
    return meta;
}

bool PresetFile::writeData (ArchiveHandler& handler, IUnknown* data)
{
    UnknownPtr<IStorable> storable (data);
    if (!storable || !meta)
        return false;
    FileType format;
    // A storable reporting the extension "xml" gets the entry "data.xml" with its mime type. One
    // with no format or no extension gets "data.bin" and an empty mime type.
    const bool named = storable->getFormat (format) && !format.getExtension ().isEmpty ();
    String entry ("data.");
    entry.append (named ? format.getExtension () : String ("bin"));
    PresetMetaAttributes attributes (*meta);
    // The entry name is recorded in meta so that readData can find it, which is why meta must be
    // archived after this call.
    attributes.setString (PresetMetaAttributes::kDataFile, entry);
    attributes.setString (PresetMetaAttributes::kDataMimeType, named ? format.getMimeType () : String ());
    return handler.saveStorable (entry, storable.get ());
}

bool PresetFile::readData (ArchiveHandler& handler, IUnknown* data)
{
    UnknownPtr<IStorable> storable (data);
    if (!storable || !meta)
        return false;
    const String entry = PresetMetaAttributes (*meta).getDataFile ();
    // The package's own file system refuses names that would leave it ("..", absolute paths).
    return !entry.isEmpty () && handler.loadStorable (entry, *storable);
}

bool PresetFile::store (IUnknown* data)
{
    IPackageHandler* packages = GetPackageHandler ();
    // adopt takes the reference of the created package.
    AutoPtr<IPackageFile> package = adopt (packages ? packages->createPackage (url, kPresetPackageClass) : nullptr);
    if (!package)
        return false;
    package->setOption ("compressed", Variant (static_cast<int64> (1)));
    if (!package->beginWrite (IPackageFile::kWriteNew))
        return false;
    if (progress)
        progress->beginProgress ();

    bool written = false;
    {
        auto handler = makeAuto<ArchiveHandler> (package->getFileSystem ());
        // Meta is made empty when none was loaded. The mime type, creator and generator are
        // overwritten on every store.
        if (!meta)
            meta = makeAuto<PackageInfo> ();
        PresetMetaAttributes attributes (*meta);
        attributes.setString (PresetMetaAttributes::kMimeType, getMimeType ());
        RuntimeEnvironment& runtime = RuntimeEnvironment::root ();
        attributes.setString (PresetMetaAttributes::kCreator, runtime.getCreatorName ());
        attributes.setString (PresetMetaAttributes::kGenerator, runtime.getGeneratorName ());
        // Data is written first because writeData puts the entry name into meta before meta is
        // archived.
        if (writeData (*handler, data) && meta->saveToArchive (*handler))
        {
            // The flush runs under a sub progress of the notifier, when there is one.
            AutoPtr<IProgressNotify> sub = adopt (progress ? progress->createSubProgress () : nullptr);
            if (sub)
                sub->beginProgress ();
            written = package->flush ();
            finishProgress (sub);
        }
    }
    // The notifier is ended and cleared whether the write succeeded or not.
    finishProgress (progress);
    if (written)
        return package->close ();
    // A close would try the pending items again, so the package is let go unclosed, which drops it and leaves the
    // old file as it was. Its pending items go first: their writers hold the archive handler, which holds the
    // package.
    if (IFileSystem* items = package->getFileSystem ())
        for (const String& entry : {String ("metainfo.xml"), meta ? PresetMetaAttributes (*meta).getDataFile () : String ()})
            if (!entry.isEmpty ())
            {
                Url item;
                item.setPath (entry, IUrl::kFile);
                items->removeFile (item, 0);
            }
    return false;
}

bool PresetFile::restore (IUnknown* data)
{
    IPackageHandler* packages = GetPackageHandler ();
    AutoPtr<IPackageFile> package = adopt (packages ? packages->openPackage (url) : nullptr);
    if (!package)
        return false;
    if (progress)
        progress->beginProgress ();
    bool restored = false;
    {
        auto handler = makeAuto<ArchiveHandler> (package->getFileSystem ());
        if (!meta)
            meta = makeAuto<PackageInfo> ();
        // Meta is loaded first because readData takes the entry name from it; if meta fails to
        // load, the data is not read.
        restored = meta->loadFromArchive (*handler) && readData (*handler, data);
    }
    finishProgress (progress);
    // Closed here only if the package has not already closed itself.
    if (!(package->getFlags () & IPackageFile::kClosed))
        package->close ();
    return restored;
}

bool PresetFile::writeDescriptor (IPresetDescriptor& descriptor)
{
    // readMetaInfo never answers null, so in practice only a missing stream fails here.
    PackageInfo* info = readMetaInfo ();
    IMemoryStream* stream = descriptor.getData ();
    if (!info || !stream)
        return false;
    // An attribute without a value (<Attribute id="x"/> in metainfo.xml) has nothing the archive can hold; it
    // is left out rather than costing the others.
    const Attributes* saved = info;
    AutoPtr<Attributes> withValues;
    // The first attribute without a value causes a single clone, and the shared meta stays
    // untouched.
    for (int32 i = 0; i < info->count (); i++)
    {
        const Attribute* entry = info->getEntryAt (i);
        if (entry && entry->getValue ().isEmpty ())
        {
            withValues = AutoPtr<Attributes> (static_cast<Attributes*> (info->clone ()));
            break;
        }
    }
    if (withValues)
    {
        // The loop walks backwards so that removing an entry does not shift the entries still to
        // be visited. The id is copied before remove changes the list.
        for (int32 i = withValues->count () - 1; i >= 0; i--)
            if (const Attribute* entry = withValues->getEntryAt (i); entry && entry->getValue ().isEmpty ())
            {
                const MutableCString id (entry->getID ());
                withValues->remove (id);
            }
        saved = withValues;
    }
    BinaryArchive archive (stream);
    // Keyed by the class's persistent name, which is the same key readDescriptor loads with.
    return archive.saveAttributes (CString (myClass ().getPersistentName ()), const_cast<Attributes&> (*saved));
}

bool PresetFile::readDescriptor (IPresetDescriptor& descriptor)
{
    // Attributes are loaded into a new PackageInfo that replaces meta only on success; the name
    // then comes from the descriptor's title.
    auto info = makeAuto<PackageInfo> ();
    BinaryArchive archive (descriptor.getData ());
    if (!archive.loadAttributes (CString (myClass ().getPersistentName ()), *info))
        return false;
    meta = info;
    name = descriptor.getTitle ();
    return true;
}

} // namespace Tyx
