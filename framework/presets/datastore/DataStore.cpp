#include "presets/datastore/DataStore.h"

#include "presets/datastore/DataItem.h"
#include "presets/datastore/StoreTransaction.h"

#include "core/kernel/GuiThread.h"
#include "core/persistence/Expression.h"
#include "core/time/Clock.h"
#include "tyx/core/containers/IArrayObject.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/strings/CString.h"

#include <algorithm>
#include <deque>
#include <map>


namespace Tyx {

using namespace Persistence;
using Threading::ScopedLock;

MetaClass DataStore::metaClass (&Object::metaClass, "DataStore", nullptr, nullptr, true);

namespace {

void logDataStoreError (const char* text)
{
    if (ILogger* logger = GetLogger ())
        logger->logCString (kLogError, text);
}

/// The version of the url texts of one class's records (DataStore::kUrlTextVersion), by the class's stored name.
/// Not a DataItem: no query of the data store's items meets it.
class UrlTextVersion : public PersistentObject<Object>
{
    TYX_DECLARE_CLASS (UrlTextVersion, Object)

public:
    String className;
    int64 version = 0;

    void storeMembers (IObjectState& state) override
    {
        state.setString ("class", className);
        state.set ("version", Variant (version));
    }
    void restoreMembers (IObjectState& state) override
    {
        className = DataItem::readString (state.get ("class"));
        version = DataItem::readInteger (state.get ("version"));
    }
};

Object* UrlTextVersion::createNewObject (MetaClass&)
{
    return new UrlTextVersion;
}
MetaClass UrlTextVersion::metaClass (&Object::metaClass, "UrlTextVersion", &UrlTextVersion::createNewObject, nullptr,
                                     true);

} // namespace

//------------------------------------------------------------------------------------------------------------
// DataStore::QueryIterator

DataStore::QueryIterator::QueryIterator (IUnknownIterator* adopted, const MetaClass& type,
                                         Threading::CriticalSection& lock)
: iterator (adopted), type (type), lock (lock)
{
}

Object* DataStore::QueryIterator::next ()
{
    IUnknown* unknown = nullptr;
    {
        ScopedLock<Threading::CriticalSection> guard (lock);
        unknown = iterator ? iterator->nextUnknown () : nullptr;
    }
    Object* object = Object::unknownCast (unknown);
    return object && object->canCast (type) ? object : nullptr;
}

bool DataStore::QueryIterator::done ()
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    return !iterator || iterator->done ();
}

//------------------------------------------------------------------------------------------------------------
// DataStore

DataStore::DataStore ()
: DataStore (Url ())
{
}

DataStore::DataStore (const IUrl& url)
: location (url)
{
    insertQueue.setOwnsObjects (true);
    updateQueue.setOwnsObjects (true);
    removeQueue.setOwnsObjects (true);
    if (location.isEmpty ())
    {
        if (ISystem* system = GetSystem ())
            system->getFolder (location, ISystem::kAppSupportFolder);
        location.descend (String ("DataStore a5.db"), IUrl::kFile);
    }
}

DataStore::~DataStore ()
{
    retryTimer.stopTimer ();
    emptyQueues ();
}

void DataStore::emptyQueues ()
{
    insertQueue.removeAll ();
    updateQueue.removeAll ();
    removeQueue.removeAll ();
}

IObjectStore* DataStore::createObjectStore ()
{
    IPlugInManager* manager = GetPlugInManager ();
    void* object = nullptr;
    if (!manager || manager->createInstance (kObjectStoreClassID, IObjectStore::iid, &object) != kResultOk)
        return nullptr;
    return static_cast<IObjectStore*> (object);
}

tresult DataStore::RetryTimer::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<ITimerTask> (this, iid, object))
        return kResultOk;
    return kNoInterface;
}

void DataStore::keepForLater ()
{
    // The GUI loop's timers belong to the GUI thread; a search worker's query that found the file in use leaves
    // the next try to the writers there.
    if (isGuiThread ())
        retryTimer.startTimer (kRetryMilliseconds, false);
    if (inUseReported)
        return;
    inUseReported = true;
    logAboutFile ("", " is in use by another program; changes are kept and written when it is free");
}

void DataStore::logAboutFile (const char* before, const std::string& after) const
{
    String path;
    location.getNativePath (path);
    MutableCString text ("DataStore: ");
    text.append (before);
    text.append ("\"");
    text.append (path, Encoding::kUTF8);
    text.append ("\"");
    text.append (after.c_str ());
    logDataStoreError (text.str ());
}

void DataStore::retry ()
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    // Opening records the registrations; the flush writes what was kept. Either re-arms the timer while the
    // file is still in use, and a failed flush has said why.
    if (getStore ())
        (void) flush (true);
    else if (!storeRefused)
        retryTimer.startTimer (kRetryMilliseconds, false);
}

IObjectStore* DataStore::getStore ()
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (storeRefused)
        return nullptr;
    if (!store)
    {
        if (Clock::get ().now () < nextOpenTime)
            return nullptr;
        store = adopt (createObjectStore ());
        if (!store)
            return nullptr;
        const tresult opened = store->open (location);
        if (opened == kResultFalse)
        {
            // Another program holds the file: not damaged, only busy. Tried again later, without making every
            // call of the GUI thread wait for the lock meanwhile.
            store = nullptr;
            nextOpenTime = Clock::get ().now () + kReopenIntervalMilliseconds;
            keepForLater ();
            return nullptr;
        }
        // The store names the file and the reason in its own error line; nothing is tried again.
        if (opened != kResultOk)
        {
            storeRefused = true;
            emptyQueues ();
            return nullptr;
        }
        urlTextsOfNow.clear ();
        urlTextFailureReported = false;
        store->registerClass (DataItem::metaClass, kClassMode);
        store->addIndex (DataItem::metaClass, "url", kIndexFlags);
        store->registerClass (UrlTextVersion::metaClass, kClassMode);
        for (const Registration& entry : registrations)
        {
            auto& type = const_cast<MetaClass&> (*entry.type);
            if (entry.member.empty ())
                store->registerClass (type, kClassMode);
            else
                store->addIndex (type, entry.member.c_str (), entry.flags);
        }
    }
    return store;
}

void DataStore::registerClass (const MetaClass& type)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    registrations.push_back ({&type, {}, 0});
    if (IObjectStore* objectStore = getStore ())
        objectStore->registerClass (const_cast<MetaClass&> (type), kClassMode);
}

void DataStore::addIndex (const MetaClass& type, const char* member, int32 flags)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (!member)
        return;
    registrations.push_back ({&type, member, flags});
    if (IObjectStore* objectStore = getStore ())
        objectStore->addIndex (const_cast<MetaClass&> (type), member, flags);
}

void DataStore::enqueue (ObjectList& queue, DataItem* item)
{
    if (!item)
        return;
    ScopedLock<Threading::CriticalSection> guard (lock);
    item->retain ();
    if (!queue.add (item))
        item->release ();
}

void DataStore::add (DataItem* item)
{
    TYX_ASSERT_GUI_THREAD ();
    enqueue (insertQueue, item);
}

void DataStore::update (DataItem* item)
{
    TYX_ASSERT_GUI_THREAD ();
    enqueue (updateQueue, item);
}

void DataStore::remove (DataItem* item)
{
    TYX_ASSERT_GUI_THREAD ();
    enqueue (removeQueue, item);
}

int32 DataStore::countQueued () const
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    return insertQueue.count () + updateQueue.count () + removeQueue.count ();
}

bool DataStore::flush (bool force)
{
    TYX_ASSERT_GUI_THREAD ();
    ScopedLock<Threading::CriticalSection> guard (lock);
    const int32 queued = countQueued ();
    if (queued == 0 || (!force && queued < kFlushThreshold))
        return true;
    IObjectStore* objectStore = getStore ();
    if (!objectStore)
    {
        // Kept while the file is in use; dropped when there is no store to write them to.
        if (storeRefused || !inUseReported)
            emptyQueues ();
        else
            keepForLater ();
        return false;
    }
    switch (bringUrlTextsToNow (*objectStore))
    {
    case UrlTexts::kOfNow:
        break;
    case UrlTexts::kInUse:
        // The file could not even be read: its transaction would wait for the same lock and fail as well.
        keepForLater ();
        return false;
    case UrlTexts::kFailed:
        // Texts of now written among those of before would be read in the form of before; said already.
        emptyQueues ();
        return false;
    }
    StoreTransaction transaction (*objectStore);
    if (transaction.getBeginResult () == kResultFalse)
    {
        keepForLater ();
        return false;
    }
    if (!transaction.isBegun ())
    {
        emptyQueues ();
        return false;
    }
    failedWrites = 0;
    std::vector<int64> dropped;     // records an insert replaced: no update or removal finds them any more
    failedWrites += writeInserts (*objectStore, dropped);
    auto writeAll = [&] (ObjectList& queue, tresult (IObjectStore::*write) (IPersistentObject&)) {
        ObjectListIterator iterator (queue);
        while (Object* object = iterator.next ())
        {
            auto* item = static_cast<DataItem*> (object);
            if (std::find (dropped.begin (), dropped.end (), item->getStoreID ()) != dropped.end ())
                continue;
            if ((objectStore->*write) (*item) < 0)
                failedWrites++;
        }
    };
    writeAll (updateQueue, &IObjectStore::update);
    writeAll (removeQueue, &IObjectStore::remove);
    // A refused write drops the whole transaction, the store's own refusals and an insert that could not look
    // for its url's records alike; without a commit the transaction is rolled back.
    const bool written = failedWrites == 0 && transaction.commit ();
    if (transaction.getCommitResult () == kResultFalse)
    {
        // Nothing was written and every object has its identifier back: the same queues go again next time.
        keepForLater ();
        return false;
    }
    emptyQueues ();
    retryTimer.stopTimer ();
    if (written)
    {
        inUseReported = false;
        return true;
    }
    // Every write went through and the commit did not: saying "0 writes refused" would hide what failed.
    if (failedWrites == 0)
        logDataStoreError (("DataStore: a flush's commit failed; its " + std::to_string (queued)
                            + " changes were not written").c_str ());
    else
        logDataStoreError (("DataStore: a flush failed (" + std::to_string (failedWrites) + " of "
                            + std::to_string (queued) + " writes refused); its changes were not written").c_str ());
    return false;
}

DataStore::QueryIterator* DataStore::query (const MetaClass& type, IExpression* expression)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    IObjectStore* objectStore = getStore ();
    if (!objectStore)
        return nullptr;
    // Answered at once when the file could not be read a moment ago: the query would only wait as long again.
    // Url texts of before would not match the lookups' texts of now.
    if (bringUrlTextsToNow (*objectStore) != UrlTexts::kOfNow)
        return nullptr;
    IUnknownIterator* answer = objectStore->query (const_cast<MetaClass&> (type), expression);
    return answer ? new QueryIterator (answer, type, lock) : nullptr;
}

bool DataStore::collectValues (IMutableArray& values, const MetaClass& type, const char* member,
                               IExpression* expression)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    IObjectStore* objectStore = getStore ();
    // A store of a newer version is not read at all.
    return objectStore && bringUrlTextsToNow (*objectStore) == UrlTexts::kOfNow
           && objectStore->collectValues (values, const_cast<MetaClass&> (type), member, expression) == kResultOk;
}

bool DataStore::RecordKeyLess::operator() (const RecordKey& a, const RecordKey& b) const
{
    return a.first != b.first ? std::less<const MetaClass*> () (a.first, b.first) : a.second.compare (b.second) < 0;
}

bool DataStore::findRecorded (IObjectStore& objectStore, std::vector<Variant>& texts, Recorded& recorded)
{
    if (texts.empty ())
        return true;
    // One query through the url index; a subclass's record of the same url is another kind of record.
    auto anyOf = makeAuto<InExpression> ("url", texts.data (), static_cast<int32> (texts.size ()));
    AutoPtr<IUnknownIterator> answer = adopt (objectStore.query (DataItem::metaClass, anyOf));
    if (!answer)
        return false;
    while (!answer->done ())
        if (auto* found = Tyx::unknownCast<DataItem> (answer->nextUnknown ()); found && found->getStoreID () != 0)
            recorded[{&found->myClass (), DataItem::makeStoredUrl (found->getUrl ())}].push_back (
                AutoPtr<DataItem> ().share (found));
    return true;
}

int32 DataStore::writeInserts (IObjectStore& objectStore, std::vector<int64>& dropped)
{
    // What this flush inserted, by class and url text: a later copy in the queue takes its place.
    std::map<RecordKey, DataItem*, RecordKeyLess> inserted;
    std::vector<DataItem*> items;
    ObjectListIterator queue (insertQueue);
    while (Object* object = queue.next ())
        items.push_back (static_cast<DataItem*> (object));

    int32 failures = 0;
    for (size_t start = 0; start < items.size (); start += kLookupBatch)
    {
        const size_t end = std::min (items.size (), start + kLookupBatch);
        // One query answers the records of the batch's urls, found through the url index.
        std::vector<String> texts;
        std::vector<Variant> values;
        for (size_t i = start; i < end; i++)
        {
            texts.push_back (items[i]->getUrl ().isEmpty () ? String () : DataItem::makeStoredUrl (items[i]->getUrl ()));
            if (!texts.back ().isEmpty ())
                values.push_back (Variant (texts.back (), true));
        }
        Recorded recorded;
        if (!findRecorded (objectStore, values, recorded))
        {
            // Not knowing what is recorded, an insert could make a copy: the batch counts as refused.
            failures += static_cast<int32> (end - start);
            continue;
        }
        for (size_t i = start; i < end; i++)
        {
            DataItem& item = *items[i];
            const String& text = texts[i - start];
            const RecordKey key {&item.myClass (), text};
            auto earlier = text.isEmpty () ? inserted.end () : inserted.find (key);
            auto records = text.isEmpty () ? recorded.end () : recorded.find (key);
            DataItem* place = earlier != inserted.end () && earlier->second->getStoreID () != 0 ? earlier->second
                              : records != recorded.end () ? records->second.front ().get ()
                                                            : nullptr;
            bool written;
            if (!place)
                written = objectStore.insert (item) >= 0;
            else
            {
                // The item takes the record's place: its identifier, so an update or removal queued for that
                // record still finds it. Further records of the url are copies.
                item.setStoreReference (place->getStoreReference (), place->getStoreID ());
                written = objectStore.update (item) >= 0;
                if (records != recorded.end ())
                {
                    for (size_t copy = 1; copy < records->second.size (); copy++)
                    {
                        dropped.push_back (records->second[copy]->getStoreID ());
                        written = objectStore.remove (*records->second[copy]) >= 0 && written;
                    }
                    recorded.erase (records);
                }
            }
            if (!written)
                failures++;
            else if (!text.isEmpty ())
                inserted[key] = &item;
        }
    }
    return failures;
}

std::vector<const MetaClass*> DataStore::findClassesToCheck () const
{
    std::vector<const MetaClass*> classes;
    auto add = [&] (const MetaClass* type) {
        if (std::find (urlTextsOfNow.begin (), urlTextsOfNow.end (), type) == urlTextsOfNow.end ()
            && std::find (classes.begin (), classes.end (), type) == classes.end ())
            classes.push_back (type);
    };
    add (&DataItem::metaClass);
    for (const Registration& entry : registrations)
        if (entry.member.empty ())
            add (entry.type);
    return classes;
}

bool DataStore::readUrlTextVersions (IObjectStore& objectStore, std::map<std::string, int64>& versions)
{
    versions.clear ();
    AutoPtr<IUnknownIterator> answer = adopt (objectStore.query (UrlTextVersion::metaClass, nullptr));
    if (!answer)
        return false;
    while (!answer->done ())
        if (auto* record = Tyx::unknownCast<UrlTextVersion> (answer->nextUnknown ()))
        {
            char name[256] = {};
            record->className.toASCII (name, sizeof (name));
            int64& version = versions[name];
            version = std::max (version, record->version);
        }
    return true;
}

bool DataStore::refuseNewerUrlTexts (const std::map<std::string, int64>& versions)
{
    for (const auto& [name, version] : versions)
        if (version > kUrlTextVersion)
        {
            storeRefused = true;
            emptyQueues ();
            logAboutFile ("", " holds the url texts of a newer version (" + std::to_string (version) + " for " + name
                                  + "); it is neither read nor written");
            return true;
        }
    return false;
}

void DataStore::reportUrlTextFailure ()
{
    if (urlTextFailureReported)
        return;
    urlTextFailureReported = true;
    logAboutFile ("the url texts of an older version in ",
                  " could not be written in the form of now; the store is neither read nor written until they are");
}

int32 DataStore::rewriteUrlTexts (IObjectStore& objectStore, const std::vector<const MetaClass*>& classes)
{
    // A text without "%", "#" or "?" is the same in either form: only the others are read.
    auto candidates = adopt (createOrExpression (adopt (createContainsExpression ("url", String ("%"))),
                                                 adopt (createOrExpression (
                                                     adopt (createContainsExpression ("url", String ("#"))),
                                                     adopt (createContainsExpression ("url", String ("?")))))));
    AutoPtr<IUnknownIterator> answer = adopt (objectStore.query (DataItem::metaClass, candidates));
    if (!answer)
        return -1;
    std::vector<AutoPtr<DataItem>> records;
    while (!answer->done ())
        if (auto* item = Tyx::unknownCast<DataItem> (answer->nextUnknown ());
            item && std::find (classes.begin (), classes.end (), &item->myClass ()) != classes.end ())
            records.push_back (AutoPtr<DataItem> ().share (item));
    answer = nullptr;

    // The store held no version for these classes, so the last version that wrote them may have been one before
    // the escaping (plain texts) or one that escaped them without saying so. A text only a plain one explains is
    // of before. A text both explain is taken as escaped (as the last version read it), unless the text of now of
    // a record of before is that very text: then it may be another file's record of before ("a%25" beside
    // "a%"), and it is read as of before too. So no record is removed, and no two come to name one file.
    std::vector<std::pair<DataItem*, String>> rewrites;
    std::map<RecordKey, std::vector<DataItem*>, RecordKeyLess> eitherForm;
    std::deque<RecordKey> claimed;
    for (const auto& record : records)
    {
        const String& text = record->getStoredUrlText ();
        const String now = DataItem::makeStoredUrlFromPlainText (text);
        if (text.isEmpty () || now == text)
            continue;
        if (DataItem::isStoredUrl (text))
            eitherForm[{&record->myClass (), text}].push_back (record.get ());
        else
        {
            rewrites.emplace_back (record.get (), now);
            claimed.push_back ({&record->myClass (), now});
        }
    }
    for (; !claimed.empty (); claimed.pop_front ())
    {
        auto found = eitherForm.find (claimed.front ());
        if (found == eitherForm.end ())
            continue;
        for (DataItem* record : found->second)
        {
            const String now = DataItem::makeStoredUrlFromPlainText (record->getStoredUrlText ());
            rewrites.emplace_back (record, now);
            claimed.push_back ({&record->myClass (), now});
        }
        eitherForm.erase (found);
    }

    int32 refused = 0;
    for (auto& [record, text] : rewrites)
    {
        Url url;
        DataItem::readStoredUrl (url, text);
        record->setUrl (url);
        if (objectStore.update (*record) < 0)
            refused++;
    }
    return refused;
}

DataStore::UrlTexts DataStore::bringUrlTextsToNow (IObjectStore& objectStore)
{
    // It writes, and writes are the GUI thread's: a search worker's query leaves the check to the next call there.
    if (!isGuiThread ())
        return UrlTexts::kOfNow;
    std::vector<const MetaClass*> classes = findClassesToCheck ();
    if (classes.empty ())
        return UrlTexts::kOfNow;
    auto dropRecorded = [&] (const std::map<std::string, int64>& versions) {
        auto recorded = [&] (const MetaClass* type) {
            auto found = versions.find (type->getPersistentName ());
            if (found == versions.end () || found->second != kUrlTextVersion)
                return false;
            urlTextsOfNow.push_back (type);
            return true;
        };
        classes.erase (std::remove_if (classes.begin (), classes.end (), recorded), classes.end ());
    };
    // Read first outside a transaction: a start that finds every class recorded writes nothing.
    std::map<std::string, int64> versions;
    if (!readUrlTextVersions (objectStore, versions))
        return UrlTexts::kInUse;
    if (refuseNewerUrlTexts (versions))
        return UrlTexts::kFailed;
    dropRecorded (versions);
    if (classes.empty ())
        return UrlTexts::kOfNow;

    StoreTransaction transaction (objectStore);
    if (transaction.getBeginResult () == kResultFalse)
        return UrlTexts::kInUse;
    // Read again under the transaction's lock: another program may have written them since.
    if (!transaction.isBegun () || !readUrlTextVersions (objectStore, versions))
    {
        reportUrlTextFailure ();
        return UrlTexts::kFailed;
    }
    if (refuseNewerUrlTexts (versions))
        return UrlTexts::kFailed;
    dropRecorded (versions);
    if (classes.empty ())
        return UrlTexts::kOfNow;        // nothing to write: the transaction ends unwritten
    // The texts and the versions that tell their form go in one transaction: a kill or a full disk leaves the
    // old version with the old texts, or the new with the new.
    int32 refused = rewriteUrlTexts (objectStore, classes);
    for (const MetaClass* type : classes)
    {
        if (refused < 0)
            break;
        auto record = makeAuto<UrlTextVersion> ();
        record->className = String (type->getPersistentName ());
        record->version = kUrlTextVersion;
        if (objectStore.insert (*record) < 0)
            refused++;
    }
    if (refused == 0 && transaction.commit ())
    {
        urlTextsOfNow.insert (urlTextsOfNow.end (), classes.begin (), classes.end ());
        return UrlTexts::kOfNow;
    }
    if (transaction.getCommitResult () == kResultFalse)
        return UrlTexts::kInUse;
    reportUrlTextFailure ();
    return UrlTexts::kFailed;
}

} // namespace Tyx
