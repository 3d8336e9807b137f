#include "presets/datastore/DataStore.h"

#include "presets/datastore/DataItem.h"
#include "presets/datastore/StoreTransaction.h"

#include "core/kernel/GuiThread.h"
#include "core/time/Clock.h"
#include "tyx/core/containers/IArrayObject.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/strings/CString.h"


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
    auto writeAll = [&] (ObjectList& queue, tresult (IObjectStore::*write) (IPersistentObject&)) {
        ObjectListIterator iterator (queue);
        while (Object* object = iterator.next ())
            if ((objectStore->*write) (*static_cast<DataItem*> (object)) < 0)
                failedWrites++;
    };
    writeAll (insertQueue, &IObjectStore::insert);
    writeAll (updateQueue, &IObjectStore::update);
    writeAll (removeQueue, &IObjectStore::remove);
    const bool written = transaction.commit ();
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
    logDataStoreError (("DataStore: a flush failed (" + std::to_string (failedWrites) + " of " + std::to_string (queued)
                        + " writes refused); its changes were not written").c_str ());
    return false;
}

DataStore::QueryIterator* DataStore::query (const MetaClass& type, IExpression* expression)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    IObjectStore* objectStore = getStore ();
    if (!objectStore)
        return nullptr;
    IUnknownIterator* answer = objectStore->query (const_cast<MetaClass&> (type), expression);
    return answer ? new QueryIterator (answer, type, lock) : nullptr;
}

void DataStore::collectValues (IMutableArray& values, const MetaClass& type, const char* member,
                               IExpression* expression)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (IObjectStore* objectStore = getStore ())
        objectStore->collectValues (values, const_cast<MetaClass&> (type), member, expression);
}

} // namespace Tyx
