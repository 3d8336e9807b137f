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
    String path;
    location.getNativePath (path);
    MutableCString text ("DataStore: \"");
    text.append (path, Encoding::kUTF8);
    text.append ("\" is in use by another program; changes are kept and written when it is free");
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
        oldUrlsChecked = false;
        store->registerClass (DataItem::metaClass, kClassMode);
        store->addIndex (DataItem::metaClass, "url", kIndexFlags);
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
    oldUrlsChecked = false;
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
    if (!rewriteOldUrls (*objectStore))
    {
        // The file could not even be read: its transaction would wait for the same lock and fail as well.
        keepForLater ();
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
    if (!rewriteOldUrls (*objectStore))
        return nullptr;
    IUnknownIterator* answer = objectStore->query (const_cast<MetaClass&> (type), expression);
    return answer ? new QueryIterator (answer, type, lock) : nullptr;
}

bool DataStore::collectValues (IMutableArray& values, const MetaClass& type, const char* member,
                               IExpression* expression)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    IObjectStore* objectStore = getStore ();
    return objectStore && objectStore->collectValues (values, const_cast<MetaClass&> (type), member, expression) == kResultOk;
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

bool DataStore::rewriteOldUrls (IObjectStore& objectStore)
{
    // It writes, and writes are the GUI thread's: a search worker's query leaves the check to the next call there.
    if (oldUrlsChecked || !isGuiThread ())
        return true;
    // Only a record with a "%" or "#" in its url text can be of before; the rest are never read here.
    auto candidates = adopt (createOrExpression (adopt (createContainsExpression ("url", String ("%"))),
                                                 adopt (createContainsExpression ("url", String ("#")))));
    AutoPtr<IUnknownIterator> answer = adopt (objectStore.query (DataItem::metaClass, candidates));
    if (!answer)
        return false;   // the store cannot be read now: checked at a later call
    std::vector<AutoPtr<DataItem>> old;
    while (!answer->done ())
        if (auto* item = Tyx::unknownCast<DataItem> (answer->nextUnknown ()); item && item->hasOldStoredUrl ())
            old.push_back (AutoPtr<DataItem> ().share (item));
    answer = nullptr;
    if (old.empty ())
    {
        oldUrlsChecked = true;
        return true;
    }
    StoreTransaction transaction (objectStore);
    if (!transaction.isBegun ())
        return true;    // read, but not written: tried again at a later call
    int32 refused = 0;
    for (auto& item : old)
    {
        // A record of the same file written since (its old one was not found then) is the one to keep.
        const String text = DataItem::makeStoredUrl (item->getUrl ());
        std::vector<Variant> texts {Variant (text, true)};
        Recorded recorded;
        if (!findRecorded (objectStore, texts, recorded))
        {
            refused++;
            continue;
        }
        const auto records = recorded.find ({&item->myClass (), text});
        const bool since = records != recorded.end ()
                           && std::any_of (records->second.begin (), records->second.end (),
                                           [&] (const auto& record) { return record->getStoreID () != item->getStoreID (); });
        if ((since ? objectStore.remove (*item) : objectStore.update (*item)) < 0)
            refused++;
    }
    if (refused == 0 && transaction.commit ())
        oldUrlsChecked = true;
    else if (transaction.getCommitResult () != kResultFalse)
    {
        logDataStoreError ("DataStore: records with the url text of an older version could not be written again;"
                           " they are found by a folder scan only");
        oldUrlsChecked = true;
    }
    return true;
}

} // namespace Tyx
