#include "presets/datastore/DataStore.h"

#include "presets/datastore/DataItem.h"

#include "core/kernel/GuiThread.h"
#include "tyx/core/containers/IArrayObject.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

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

IObjectStore* DataStore::getStore ()
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (storeRefused)
        return nullptr;
    if (!store)
    {
        store = adopt (createObjectStore ());
        if (!store)
            return nullptr;
        // The store names the file and the reason in its own error line; nothing is tried again.
        if (store->open (location) != kResultOk)
        {
            storeRefused = true;
            emptyQueues ();
            return nullptr;
        }
        store->registerClass (DataItem::metaClass, kClassMode);
        store->addIndex (DataItem::metaClass, "url", kIndexFlags);
    }
    return store;
}

void DataStore::registerClass (const MetaClass& type)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (IObjectStore* objectStore = getStore ())
        objectStore->registerClass (const_cast<MetaClass&> (type), kClassMode);
}

void DataStore::addIndex (const MetaClass& type, const char* member, int32 flags)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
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

void DataStore::flush (bool force)
{
    TYX_ASSERT_GUI_THREAD ();
    ScopedLock<Threading::CriticalSection> guard (lock);
    const int32 queued = countQueued ();
    if (queued == 0 || (!force && queued < kFlushThreshold))
        return;
    IObjectStore* objectStore = getStore ();
    if (!objectStore || objectStore->beginTransaction () != kResultOk)
    {
        emptyQueues ();
        return;
    }
    auto writeAll = [&] (ObjectList& queue, tresult (IObjectStore::*write) (IPersistentObject&)) {
        ObjectListIterator iterator (queue);
        while (Object* object = iterator.next ())
            (objectStore->*write) (*static_cast<DataItem*> (object));
        queue.removeAll ();
    };
    writeAll (insertQueue, &IObjectStore::insert);
    writeAll (updateQueue, &IObjectStore::update);
    writeAll (removeQueue, &IObjectStore::remove);
    if (objectStore->commit () != kResultOk)
        logDataStoreError ("DataStore: a flush failed; its changes were not written");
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
