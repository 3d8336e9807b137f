#include "presets/store/PresetStore.h"

#include "core/containers/Iterator.h"
#include "core/containers/ObjectList.h"
#include "core/containers/VariantVectorTemplate.h"
#include "core/persistence/Expression.h"
#include "presets/datastore/DateStamp.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/model/IPreset.h"
#include "presets/registry/PresetFileRegistry.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include <vector>

namespace Tyx {

using namespace Persistence;

namespace {

/// The modification time of a file; {1900, 1, 1} where the file system tells nothing.
DateTime modificationTimeOf (const IUrl& url)
{
    FileInfo info;
    if (IFileSystem* fileSystem = GetFileSystem ())
        fileSystem->getFileInfo (info, url);
    return info.modifiedTime;
}

/// Hands a new reference to an owning list; released when the list cannot take it.
void addOwned (ObjectList& list, Object* object)
{
    if (!list.add (object))
        object->release ();
}

} // namespace

PresetStore::PresetStore ()
: PresetStore (*DataStore::instance ())
{
}

PresetStore::PresetStore (DataStore& dataStore)
: dataStore (&dataStore)
{
    loadCategories ();
}

PresetStore::PresetStore (const PresetStore& other)
: dataStore (other.dataStore)
{
    *this = other;
}

PresetStore& PresetStore::operator= (const PresetStore& other)
{
    if (this == &other)
        return *this;
    dataStore = other.dataStore;
    categories.removeAll ();
    for (int32 i = 0, count = other.categories.count (); i < count; i++)
        categories.add (other.categories.at (i));
    return *this;
}

bool PresetStore::initialize ()
{
    if (DataStore* store = DataStore::instance ())
        registerClasses (*store);
    return true;
}

void PresetStore::registerClasses (DataStore& store)
{
    store.registerClass (PresetDescriptor::metaClass);
    store.addIndex (PresetDescriptor::metaClass, "category", DataStore::kIndexFlags);
    store.addIndex (PresetDescriptor::metaClass, "classID", DataStore::kIndexFlags);
    store.registerClass (PresetLocation::metaClass);
}

void PresetStore::loadCategories ()
{
    auto classIDs = makeAuto<VariantVectorTemplate<Variant>> ();
    auto others = makeAuto<VariantVectorTemplate<Variant>> ();
    auto withClass = adopt (createNotEqualExpression ("classID", Variant (String ())));
    auto withoutClass = adopt (createEqualExpression ("classID", Variant (String ())));
    // A store that cannot be read has categories all the same: the list on hand stays.
    if (!dataStore->collectValues (*classIDs, PresetDescriptor::metaClass, "classID", withClass)
        || !dataStore->collectValues (*others, PresetDescriptor::metaClass, "category", withoutClass))
        return;
    categories.removeAll ();
    for (const auto* values : {classIDs.get (), others.get ()})
        for (const Variant& value : values->getValues ())
        {
            String text;
            if (value.isString ())
                value.toString (text);
            categories.add (text);
        }
}

PresetDescriptor* PresetStore::find (const IUrl& url)
{
    AutoPtr<PresetDescriptor> found;
    (void) find (url, found);
    return found.detach ();
}

bool PresetStore::find (const IUrl& url, AutoPtr<PresetDescriptor>& found)
{
    found = nullptr;
    // The records hold the url's text with "%", "?" and "#" of its path escaped; those of before the escaping are
    // written again in that text when the data store is opened, so a lookup matches only the escaped text (the
    // plain text of one name can be the escaped text of another).
    String text = DataItem::makeStoredUrl (url, false);
    String parameters;
    url.getParameterString (parameters);
    if (!parameters.isEmpty ())
        text.append (String ("?")).append (parameters);
    auto expression = adopt (createEqualExpression ("url", Variant (text, true)));
    auto iterator = adopt (dataStore->query (PresetDescriptor::metaClass, expression));
    if (!iterator)
        return false;
    found.share (static_cast<PresetDescriptor*> (iterator->next ()));
    return true;
}

void PresetStore::add (const IUrl& url, IPreset& preset)
{
    auto descriptor = makeAuto<PresetDescriptor> ();
    descriptor->assign (preset, url, modificationTimeOf (url));
    dataStore->add (descriptor);
    // The data store says a failed write itself and keeps the queue while the file is busy: its retry writes
    // it, so the preset file on disk, already saved, stays the record to go by.
    (void) dataStore->flush (true);
}

void PresetStore::update (const IUrl& url, IPreset& preset)
{
    AutoPtr<PresetDescriptor> descriptor;
    // A store that cannot be read may hold the record: an added one would be its copy.
    if (!find (url, descriptor))
        return;
    if (!descriptor)
    {
        add (url, preset);
        return;
    }
    const DateTime modified = modificationTimeOf (url);
    if (makeDateStamp (modified) == descriptor->getModified ())
        return;
    descriptor->assign (preset, url, modified);
    dataStore->update (descriptor);
    // As in add: a failed write is said and kept for the data store's retry.
    (void) dataStore->flush (true);
}

void PresetStore::remove (const IUrl& url)
{
    auto descriptor = adopt (find (url));
    if (!descriptor)
        return;
    dataStore->remove (descriptor);
    // As in add: a failed write is said and kept for the data store's retry.
    (void) dataStore->flush (true);
}

HoldingIterator* PresetStore::updateLocations ()
{
    return updateLocations (PresetFileRegistry::instance ());
}

HoldingIterator* PresetStore::updateLocations (const PresetFileRegistry& registry)
{
    // The folders offered now, each once, in handler order.
    ObjectList present;
    present.setOwnsObjects (true);
    registry.collectReadLocations (present);

    // A store that cannot be read is no store without locations: every folder would be recorded again, and the
    // second records taken for gone folders at the next scan.
    AutoPtr<DataStore::QueryIterator> recorded = adopt (dataStore->query (PresetLocation::metaClass, nullptr));
    if (!recorded)
        return nullptr;
    auto result = makeAuto<ObjectList> ();
    result->setOwnsObjects (true);
    std::vector<PresetLocation*> gone;
    ObjectList seen;            // the urls on record so far, borrowed from the result's locations
    while (!recorded->done ())
    {
        auto* location = static_cast<PresetLocation*> (recorded->next ());
        if (!location)
            continue;
        if (seen.findEqual (location->getUrl ()))
        {
            // A copy of a record: dropped alone, the folder's presets stay with the first.
            dataStore->remove (location);
            continue;
        }
        location->retain ();
        location->setState (0);
        addOwned (*result, location);
        (void) seen.add (const_cast<Url*> (&location->getUrl ()));
        if (Object* offered = present.findEqual (location->getUrl ()))
        {
            present.remove (offered);
            offered->release ();
        }
        else
            gone.push_back (location);
    }
    recorded = nullptr;
    for (int32 i = 0, count = present.count (); i < count; i++)
    {
        auto location = makeAuto<PresetLocation> ();
        location->setUrl (*static_cast<Url*> (present.at (i)));
        location->setState (PresetLocation::kNew);
        location->retain ();
        addOwned (*result, location.get ());
        dataStore->add (location);
    }
    // A gone folder stays on record until its presets leave with it, in one transaction (the synchroniser's):
    // dropped first, and a flush that fails or never comes would leave its presets where no scan looks.
    for (PresetLocation* location : gone)
        location->setState (PresetLocation::kGone);
    // The answer is what the registry offers now, written or not; a failed write is said by the data store and
    // the next scan compares against what it did record.
    (void) dataStore->flush (true);
    return new HoldingIterator (result.get (), result->newIterator ());
}

String PresetStore::makePrefixPattern (const String& text)
{
    String pattern;
    for (int32 i = 0; i < text.length (); i++)
    {
        const uchar unit = text.at (i);
        if (unit == '%' || unit == '\\')
            pattern.appendChars (u"\\", 1);
        pattern.appendChars (&unit, 1);
    }
    pattern.appendChars (u"%", 1);
    return pattern;
}

namespace {

/// "url" below the folder: its escaped text, as find matches it, with a final "/", so that "loc" never takes
/// "locx/".
IExpression* createBelowExpression (const IUrl& folder)
{
    String text = DataItem::makeStoredUrl (folder, false);
    if (text.isEmpty () || text.at (text.length () - 1) != '/')
        text.appendChars (u"/", 1);
    return createLikeExpression ("url", PresetStore::makePrefixPattern (text));
}

/// "url" below any of the folders from first to last (not empty); halved at each level, so the tree stays as
/// shallow as the store wants it whatever the count of folders. Null when memory runs out.
IExpression* createBelowAnyExpression (const std::vector<const IUrl*>& folders, size_t first, size_t last)
{
    if (first + 1 == last)
        return createBelowExpression (*folders[first]);
    const size_t middle = first + (last - first) / 2;
    auto left = adopt (createBelowAnyExpression (folders, first, middle));
    auto right = adopt (createBelowAnyExpression (folders, middle, last));
    return left && right ? createOrExpression (left, right) : nullptr;
}

} // namespace

DataStore::QueryIterator* PresetStore::queryUrlPrefix (const IUrl& folder)
{
    auto expression = adopt (createBelowExpression (folder));
    return dataStore->query (PresetDescriptor::metaClass, expression);
}

DataStore::QueryIterator* PresetStore::queryOutside (const std::vector<const IUrl*>& folders)
{
    if (folders.empty ())
        return dataStore->query (PresetDescriptor::metaClass, nullptr);
    auto below = adopt (createBelowAnyExpression (folders, 0, folders.size ()));
    auto outside = adopt (below ? createNotExpression (below) : nullptr);
    // No expression would ask for every descriptor: those below the folders too.
    if (!outside)
        return nullptr;
    return dataStore->query (PresetDescriptor::metaClass, outside);
}

} // namespace Tyx
