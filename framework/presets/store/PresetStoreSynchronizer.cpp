#include "presets/store/PresetStoreSynchronizer.h"

#include "core/containers/Iterator.h"
#include "presets/datastore/DateStamp.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/model/IPreset.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStore.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>

namespace Tyx {

namespace {

/// The file system's facts about an item; an empty record (dates {1900, 1, 1}) when it tells nothing.
FileInfo fileInfoOf (const IUrl& url)
{
    FileInfo info;
    if (IFileSystem* fileSystem = GetFileSystem ())
        fileSystem->getFileInfo (info, url);
    return info;
}

void logWarning (const char* text, const IUrl& url)
{
    if (ILogger* logger = GetLogger ())
    {
        String line (text);
        String native;
        url.getUrl (native, false);
        line.append (native);
        logger->log (kLogWarning, line);
    }
}

/// The descriptor's url path beside a file's: both folders' records and listings are ordered by it.
int32 comparePaths (const IUrl& file, const PresetDescriptor& descriptor)
{
    return file.getPath ().compare (descriptor.getUrl ().getPath ());
}

} // namespace

//------------------------------------------------------------------------------------------------------------------
// UrlItem
//------------------------------------------------------------------------------------------------------------------

PresetStoreSynchronizer::UrlItem::UrlItem (const IUrl& url)
: url (url)
{
    url.getName (name, true);
}

int32 PresetStoreSynchronizer::UrlItem::compare (const Object& other) const
{
    return name.compare (static_cast<const UrlItem&> (other).name);
}

//------------------------------------------------------------------------------------------------------------------
// PresetFolder
//------------------------------------------------------------------------------------------------------------------

PresetStoreSynchronizer::PresetFolder::PresetFolder (const String& name)
: name (name)
{
    children.setOwnsObjects (true);
    descriptors.setOwnsObjects (true);
}

int32 PresetStoreSynchronizer::PresetFolder::compare (const Object& other) const
{
    return name.compare (static_cast<const PresetFolder&> (other).name);
}

PresetStoreSynchronizer::PresetFolder& PresetStoreSynchronizer::PresetFolder::findOrAddChild (const String& childName)
{
    for (Linkable* child = children.getFirst (); child; child = child->getNext ())
        if (static_cast<PresetFolder*> (child)->name == childName)
            return *static_cast<PresetFolder*> (child);
    auto* child = new PresetFolder (childName);
    children.addSorted (child);
    return *child;
}

void PresetStoreSynchronizer::PresetFolder::addDescriptor (PresetDescriptor* descriptor)
{
    const String& path = descriptor->getUrl ().getPath ();
    Object* before = nullptr;
    for (int32 i = 0, count = descriptors.count (); i < count && !before; i++)
        if (static_cast<PresetDescriptor*> (descriptors.at (i))->getUrl ().getPath ().compare (path) > 0)
            before = descriptors.at (i);
    descriptor->retain ();
    if (!(before ? descriptors.insertBefore (before, descriptor) : descriptors.add (descriptor)))
        descriptor->release ();
}

bool PresetStoreSynchronizer::PresetFolder::load (PresetStore& store, const IUrl& location,
                                                  const std::vector<const IUrl*>& nested)
{
    std::vector<Url> leftOut;
    for (const IUrl* folder : nested)
        leftOut.emplace_back (*folder);
    const String& locationPath = location.getPath ();
    int32 prefix = locationPath.length ();
    if (prefix > 0 && locationPath.at (prefix - 1) != '/')
        prefix++;
    AutoPtr<DataStore::QueryIterator> iterator = adopt (store.queryUrlPrefix (location));
    if (!iterator)
        return false;
    while (!iterator->done ())
    {
        // The query yields descriptors only (null for anything else).
        auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ());
        if (!descriptor || std::any_of (leftOut.begin (), leftOut.end (),
                                        [&] (const Url& folder) { return folder.isParentOf (descriptor->getUrl ()); }))
            continue;
        // Every segment but the last names a folder below the location.
        const String relative = descriptor->getUrl ().getPath ().subString (prefix);
        PresetFolder* folder = this;
        for (int32 start = 0, i = 0; i < relative.length (); i++)
            if (relative.at (i) == '/')
            {
                folder = &folder->findOrAddChild (relative.subString (start, i - start));
                start = i + 1;
            }
        folder->addDescriptor (descriptor);
    }
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// PresetStoreSynchronizer
//------------------------------------------------------------------------------------------------------------------

PresetStoreSynchronizer::PresetStoreSynchronizer (PresetStore& store)
: PresetStoreSynchronizer (store, PresetFileRegistry::instance ())
{
}

PresetStoreSynchronizer::PresetStoreSynchronizer (PresetStore& store, PresetFileRegistry& registry)
: presetStore (store),
  registry (registry)
{
}

String PresetStoreSynchronizer::makeSubPath (const String& parentPath, const String& name)
{
    String path (parentPath);
    if (!path.isEmpty ())
        path.appendASCII ("/");
    path.append (name);
    return path;
}

String PresetStoreSynchronizer::relativeSubFolder (IPresetFileHandler& handler, IAttributeList* meta,
                                                   const String& relativePath, bool caseSensitive)
{
    String rule;
    if (!handler.getSubFolder (rule, meta))
    {
        rule.clear ();
        if (PresetPackageHandler* packages = PresetPackageHandler::instance ())
            packages->getSubFolder (rule, meta);
    }
    if (relativePath.compare (rule, caseSensitive) == 0)
        return String ();
    const int32 length = rule.length ();
    if (relativePath.length () > length && relativePath.at (length) == '/'
        && relativePath.subString (0, length).compare (rule, caseSensitive) == 0)
        return relativePath.subString (length + 1);
    return relativePath;
}

void PresetStoreSynchronizer::run (IProgressNotify* newProgress, bool locationsOnly)
{
    IProgressNotify* previous = progress;
    progress = newProgress;
    linkSkipLogged = false;
    depthSkipLogged = false;

    fileTypes = makeAuto<FileTypeFilter> ();
    fileTypes->setAcceptFolders (false);
    registry.collectFileTypes (*fileTypes);

    // The locations stay with the iterator, which holds them, for the whole run.
    AutoPtr<Iterator> iterator = adopt (presetStore.updateLocations (registry));
    std::vector<PresetLocation*> locations;
    std::vector<const IUrl*> offered;
    while (iterator && !iterator->done ())
        if (auto* location = unknownCast<PresetLocation> (iterator->nextUnknown ()))
        {
            locations.push_back (location);
            if (!(location->getState () & PresetLocation::kGone))
                offered.push_back (&location->getUrl ());
        }
    // A store that gave no locations is no store without them: nothing is removed. Records that cannot be read
    // now stay, with their gone locations, for the next run.
    if (iterator)
        (void) removeUnoffered (offered, locations);

    for (PresetLocation* location : locations)
    {
        if (progress && progress->isCanceled ())
            break;
        depth = 0;
        const int32 state = location->getState ();
        if (state & PresetLocation::kGone)
            continue;
        nested.clear ();
        const Url walked (location->getUrl ());
        for (const IUrl* other : offered)
            if (walked.isParentOf (*other))
                nested.push_back (other);
        if ((state & PresetLocation::kNew) || !locationsOnly)
        {
            // A new folder may hold records already: the preset manager records a file of a preset folder
            // when it opens it, scan or no scan. Those are compared, so no file is recorded twice.
            // A location whose records cannot be read is left for the next run: compared with no records, every
            // file would be recorded a second time.
            PresetFolder stored;
            if (!stored.load (presetStore, location->getUrl (), nested))
                continue;
            if ((state & PresetLocation::kNew) && stored.isEmpty ())
                scanFolder (location->getUrl (), String ());
            else
                compareFolder (location->getUrl (), String (), stored);
        }
    }

    // A failed write is said by the data store; the next scan compares the folders against what it recorded.
    (void) presetStore.getDataStore ().flush (true);
    presetStore.loadCategories ();
    nested.clear ();
    progress = previous;
}

bool PresetStoreSynchronizer::step ()
{
    if (!progress)
        return true;
    ProgressState state;
    state.value = -1.;
    state.flags = ProgressState::kNoValue;
    progress->updateProgress (state);
    return !progress->isCanceled ();
}

void PresetStoreSynchronizer::showText (const String& text)
{
    if (progress)
        progress->setProgressText (text);
}

bool PresetStoreSynchronizer::isNested (const IUrl& folder) const
{
    return std::any_of (nested.begin (), nested.end (),
                        [&] (const IUrl* location) { return location->isEqualUrl (folder, false); });
}

bool PresetStoreSynchronizer::mayDescend (const IUrl& folder)
{
    if (fileInfoOf (folder).flags & FileInfo::kSymbolicLink)
    {
        if (!linkSkipLogged)
            logWarning ("Preset scan: a link to a folder is not followed: ", folder);
        linkSkipLogged = true;
        return false;
    }
    if (depth >= kMaxDepth)
    {
        if (!depthSkipLogged)
            logWarning ("Preset scan: folders this deep are not walked: ", folder);
        depthSkipLogged = true;
        return false;
    }
    return true;
}

void PresetStoreSynchronizer::scanFolder (const IUrl& folder, const String& relativePath)
{
    IFileSystem* fileSystem = GetFileSystem ();
    AutoPtr<IFileIterator> entries = adopt (fileSystem ? fileSystem->newIterator (folder, IFileSystem::kIterateFiles | IFileSystem::kIterateFolders) : nullptr);
    while (entries)
    {
        const IUrl* next = entries->next ();
        if (!next)
            break;
        if (!step ())
            break;
        const Url entry (*next);
        if (entry.getType () == IUrl::kFolder)
        {
            if (isNested (entry) || !mayDescend (entry))
                continue;
            String name;
            entry.getName (name, true);
            const String subPath = makeSubPath (relativePath, name);
            showText (subPath);
            depth++;
            scanFolder (entry, subPath);
            depth--;
        }
        else if (fileTypes && fileTypes->matches (entry))
            updateFile (entry, relativePath, nullptr);
    }
    // Keeps the queues short during a long walk; what stays queued goes with the forced flush at the end.
    (void) presetStore.getDataStore ().flush (false);
}

bool PresetStoreSynchronizer::listFolder (Listing& listing, const IUrl& folder)
{
    IFileSystem* fileSystem = GetFileSystem ();
    AutoPtr<IFileIterator> entries = adopt (fileSystem ? fileSystem->newIterator (folder, IFileSystem::kIterateFiles | IFileSystem::kIterateFolders) : nullptr);
    while (entries)
    {
        const IUrl* next = entries->next ();
        if (!next)
            break;
        if (!step ())
            return false;
        if (next->getType () == IUrl::kFolder)
        {
            if (!isNested (*next) && mayDescend (*next))
                listing.folders.addSorted (new UrlItem (*next));
        }
        else if (fileTypes && fileTypes->matches (*next))
            listing.files.addSorted (new UrlItem (*next));
    }
    return true;
}

void PresetStoreSynchronizer::compareFolder (const IUrl& folder, const String& relativePath, PresetFolder& stored)
{
    Listing listing;
    listing.folders.setOwnsObjects (true);
    listing.files.setOwnsObjects (true);
    // A listing cut short by a cancel is not compared: the files it had not reached would lose their records.
    if (!listFolder (listing, folder))
        return;

    DataStore& dataStore = presetStore.getDataStore ();

    // Files against records, both in path order.
    auto* file = static_cast<UrlItem*> (listing.files.getFirst ());
    int32 recordIndex = 0;
    const ObjectList& records = stored.getDescriptors ();
    const int32 recordCount = records.count ();
    while ((file || recordIndex < recordCount) && step ())
    {
        auto* record = recordIndex < recordCount ? static_cast<PresetDescriptor*> (records.at (recordIndex)) : nullptr;
        const int32 order = !file ? 1 : !record ? -1 : comparePaths (file->getUrl (), *record);
        if (order > 0)
        {
            dataStore.remove (record);
            recordIndex++;
        }
        else if (order < 0)
        {
            updateFile (file->getUrl (), relativePath, nullptr);
            file = static_cast<UrlItem*> (file->getNext ());
        }
        else
        {
            updateFile (file->getUrl (), relativePath, record);
            file = static_cast<UrlItem*> (file->getNext ());
            recordIndex++;
        }
    }

    // Sub folders against the stored ones, by name.
    auto* subFolder = static_cast<UrlItem*> (listing.folders.getFirst ());
    auto* child = static_cast<PresetFolder*> (stored.getChildren ().getFirst ());
    while ((subFolder || child) && step ())
    {
        const int32 order = !subFolder ? 1 : !child ? -1 : subFolder->getName ().compare (child->getName ());
        if (order > 0)
        {
            removeFolder (*child);
            child = static_cast<PresetFolder*> (child->getNext ());
            continue;
        }
        const String subPath = makeSubPath (relativePath, subFolder->getName ());
        showText (subPath);
        depth++;
        if (order == 0)
        {
            compareFolder (subFolder->getUrl (), subPath, *child);
            child = static_cast<PresetFolder*> (child->getNext ());
        }
        else
            scanFolder (subFolder->getUrl (), subPath);
        depth--;
        subFolder = static_cast<UrlItem*> (subFolder->getNext ());
    }

    // As in scanFolder: the forced flush at the end writes what stays queued.
    (void) dataStore.flush (false);
}

void PresetStoreSynchronizer::updateFile (const IUrl& file, const String& relativePath, PresetDescriptor* descriptor)
{
    const FileInfo info = fileInfoOf (file);
    if (descriptor && makeDateStamp (info.modifiedTime) == descriptor->getModified ())
        return;
    AutoPtr<IPreset> preset = adopt (openPreset (file, relativePath));
    if (!preset)
        return;
    if (preset->getMetaInfo ())
    {
        if (descriptor)
        {
            descriptor->assign (*preset, file, info.modifiedTime);
            presetStore.getDataStore ().update (descriptor);
        }
        else
        {
            auto made = makeAuto<PresetDescriptor> ();
            made->assign (*preset, file, info.modifiedTime);
            presetStore.getDataStore ().add (made);
        }
    }
    showText (preset->getName ());
}

IPreset* PresetStoreSynchronizer::openPreset (const IUrl& file, const String& relativePath)
{
    IPresetFileHandler* handler = registry.findHandlerForUrl (file);
    if (!handler)
        return nullptr;
    IPreset* preset = handler->openPreset (file);
    if (!preset)
        return nullptr;
    if (IAttributeList* meta = preset->getMetaInfo ())
    {
        const String subFolder = relativeSubFolder (*handler, meta, relativePath, Url (file).isCaseSensitive ());
        PresetMetaAttributes (*meta).setString (PresetMetaAttributes::kSubFolder, subFolder);
    }
    return preset;
}

bool PresetStoreSynchronizer::removeUnoffered (const std::vector<const IUrl*>& offered,
                                               const std::vector<PresetLocation*>& locations)
{
    // A record below two offered locations (one nested in the other) is the deeper one's, which walks it; below
    // an offered and a gone one it stays with the offered one. So every record below an offered location stays,
    // and all others go: also those no location on record holds any more, left by a run whose flush failed.
    AutoPtr<DataStore::QueryIterator> strays = adopt (presetStore.queryOutside (offered));
    if (!strays)
        return false;
    DataStore& dataStore = presetStore.getDataStore ();
    while (!strays->done ())
        if (auto* descriptor = static_cast<PresetDescriptor*> (strays->next ()))
            dataStore.remove (descriptor);
    // A gone location goes after its presets, in the same flush: so a run that ends before it, or whose flush
    // fails, leaves both for the next run.
    for (PresetLocation* location : locations)
        if (location->getState () & PresetLocation::kGone)
            dataStore.remove (location);
    return true;
}

void PresetStoreSynchronizer::removeFolder (PresetFolder& folder)
{
    const ObjectList& records = folder.getDescriptors ();
    for (int32 i = 0, count = records.count (); i < count; i++)
        presetStore.getDataStore ().remove (static_cast<PresetDescriptor*> (records.at (i)));
    for (Linkable* child = folder.getChildren ().getFirst (); child; child = child->getNext ())
        removeFolder (*static_cast<PresetFolder*> (child));
}

} // namespace Tyx
