#pragma once

#include "core/containers/Iterator.h"
#include "core/containers/ObjectList.h"
#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "app/gui/IdleClient.h"
#include "tyx/core/persistence/IObjectStore.h"
#include "tyx/threading/SyncObject.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tyx {

class DataItem;
class IMutableArray;

namespace Persistence {
class IExpression;
}

/// The process-wide front of the outside object store: opens it on one file, registers the persistent classes
/// and their indexes, runs queries, and batches writes (inserts, updates, removals queued and written in one
/// transaction). Every operation takes the store's re-entrant lock for its whole run.
///
/// Without a usable object store (none could be made, or its file was refused) the store answers nothing and
/// writes nothing: queries answer null, flushes drop the queues (a cache the next folder scan rebuilds). A file
/// that another program holds locked is in use, not refused: queries answer null meanwhile, flushes keep their
/// queues, and the store is opened (or written) again at a later call.
class DataStore : public Object, public Singleton<DataStore>
{
    TYX_DECLARE_CLASS (DataStore, Object)

public:
    static constexpr int32 kFlushThreshold = 200;   ///< queued entries a non-forced flush waits for
    static constexpr int32 kClassMode = 3;          ///< objects of the class are stored and queried
    static constexpr int32 kIndexFlags = 1;         ///< an index on the member's values
    static constexpr int32 kReopenIntervalMilliseconds = 1000;     ///< between tries to open a file in use
    static constexpr int32 kRetryMilliseconds = 2000;       ///< a flush kept for a file in use is tried again
    static constexpr size_t kLookupBatch = 200;     ///< inserts whose urls one query looks up (bound values)
    /// The form of the "url" texts this version writes: "%", "?" and "#" of the path escaped
    /// (DataItem::makeStoredUrl). The store keeps it per class; a class it holds none for has its records of
    /// before the escaping, whose texts were the urls' plain texts.
    static constexpr int64 kUrlTextVersion = 1;

    /// Walks the answer of a query; every step takes the data store's lock. Yields only objects of the
    /// queried class or its subclasses (null for anything else).
    class QueryIterator : public Iterator
    {
    public:
        /// Takes over the store's iterator; borrows the lock (the data store outlives its iterators).
        QueryIterator (IUnknownIterator* adopted, const MetaClass& type, Threading::CriticalSection& lock);

        void first () override {}
        void last () override {}
        Object* next () override;           ///< not retained for the caller: valid until the next step
        Object* previous () override { return nullptr; }
        bool done () override;

    private:
        AutoPtr<IUnknownIterator> iterator;
        const MetaClass& type;
        Threading::CriticalSection& lock;
    };

    DataStore ();                           ///< the database "DataStore a5.db" in the system folder 'Apps'
    explicit DataStore (const IUrl& location);      ///< the database in that file (the 'Apps' one when empty)
    ~DataStore () override;                 ///< drops queued entries unwritten

    const Url& getLocation () const { return location; }

    /// The object store, made and opened on first use (tried again while it cannot be made); null while there
    /// is none or when its file was refused.
    Persistence::IObjectStore* getStore ();
    /// A new object store from the plug-in manager, or null.
    virtual Persistence::IObjectStore* createObjectStore ();

    void registerClass (const MetaClass& type);
    void addIndex (const MetaClass& type, const char* member, int32 flags);

    // Writers: GUI thread only (the folder scans); queries and counts may come from a search worker.
    void add (DataItem* item);              ///< queued for insertion (retained); nothing is written
    void update (DataItem* item);           ///< queued for update
    void remove (DataItem* item);           ///< queued for removal
    /// Writes the queues in one transaction (inserts, then updates, then removals); a non-forced flush waits
    /// for kFlushThreshold entries. Empty queues make no store. While the file is in use by another program
    /// the queues are kept for the next flush. Answers whether the queues were written (true as well when
    /// nothing was due); false when they were kept for later or dropped (see countFailedWrites).
    [[nodiscard]] bool flush (bool force);
    /// The writes of the last flush that the store refused (each drops that flush's whole transaction).
    int32 countFailedWrites () const { return failedWrites; }
    int32 countQueued () const;             ///< entries of the three queues together

    /// A new iterator over the objects of the class that match (every object for null), or null when the store
    /// cannot be read (none, in use by another program, damaged, or the query refused): never an empty answer.
    QueryIterator* query (const MetaClass& type, Persistence::IExpression* expression);
    /// Appends the distinct values of the member among the objects that match; false (nothing appended) when the
    /// store cannot be read.
    bool collectValues (IMutableArray& values, const MetaClass& type, const char* member,
                        Persistence::IExpression* expression);

    Threading::CriticalSection& getLock () { return lock; }

private:
    Url location;
    // Guarded by lock, from here to the queues: a worker's query meets the GUI thread's flush.
    AutoPtr<Persistence::IObjectStore> store;
    bool storeRefused = false;              ///< the store was made but its file cannot be used
    bool inUseReported = false;             ///< the file's lock by another program was logged
    bool urlTextFailureReported = false;    ///< a failed bringing of the url texts to the form of now was logged
    std::vector<const MetaClass*> urlTextsOfNow;    ///< registered classes whose records hold the url texts of now
    int32 failedWrites = 0;                 ///< of the last flush that wrote
    int64 nextOpenTime = 0;                 ///< steady milliseconds before which a file in use is not tried
    struct Registration
    {
        const MetaClass* type;
        std::string member;                 ///< empty for the class itself
        int32 flags;
    };
    std::vector<Registration> registrations;    ///< told again to a store opened later
    ObjectList insertQueue;
    ObjectList updateQueue;
    ObjectList removeQueue;
    mutable Threading::CriticalSection lock;

    /// Flushes again while a flush was kept for a file in use, so that the queues reach the file once it is
    /// free even when nothing else flushes.
    class RetryTimer : public IdleClient
    {
    public:
        explicit RetryTimer (DataStore& owner) : owner (owner) {}
        tresult queryInterface (UIDRef iid, void** object) override;
        uint32 retain () override { return 1; }         ///< lives as long as its data store
        uint32 release () override { return 1; }
        void onIdleTimer () override { owner.retry (); }

    private:
        DataStore& owner;
    };
    RetryTimer retryTimer {*this};

    void enqueue (ObjectList& queue, DataItem* item);
    enum class UrlTexts
    {
        kOfNow,         ///< every registered class's records hold the url texts of now
        kInUse,         ///< the store could not be read or written now: another program holds it
        kFailed         ///< they could not be written (said), or the store's are of a newer version (refused)
    };
    /// Brings the url texts of every registered class to the form of now, once per opened store: a class the store
    /// holds no version for has its records of before the escaping, rewritten in one transaction together with the
    /// class's version. GUI thread only (elsewhere it answers kOfNow and does nothing).
    UrlTexts bringUrlTextsToNow (Persistence::IObjectStore& objectStore);
    /// The registered classes whose url texts are not known to be of now.
    std::vector<const MetaClass*> findClassesToCheck () const;
    /// The url text versions of the store by class name; false when it cannot be read.
    static bool readUrlTextVersions (Persistence::IObjectStore& objectStore, std::map<std::string, int64>& versions);
    /// Refuses the store when a class's url texts are of a version newer than kUrlTextVersion: read with the rules
    /// of now they would name other files, and written they would mix two forms.
    bool refuseNewerUrlTexts (const std::map<std::string, int64>& versions);
    /// Writes the url texts of before of the classes' records in the text of now; answers the writes refused, or
    /// -1 when the records cannot be read.
    static int32 rewriteUrlTexts (Persistence::IObjectStore& objectStore, const std::vector<const MetaClass*>& classes);
    void reportUrlTextFailure ();
    /// Writes the insert queue; an insert whose url is recorded for its class (or inserted earlier in the flush)
    /// takes that record's place. Answers the writes refused.
    int32 writeInserts (Persistence::IObjectStore& objectStore, std::vector<int64>& dropped);
    using RecordKey = std::pair<const MetaClass*, String>;     ///< a record's class and url text
    struct RecordKeyLess
    {
        bool operator() (const RecordKey& a, const RecordKey& b) const;
    };
    using Recorded = std::map<RecordKey, std::vector<AutoPtr<DataItem>>, RecordKeyLess>;
    /// Adds the records that hold the url texts, by their class and text (one query through the url index); false
    /// when they cannot be read.
    static bool findRecorded (Persistence::IObjectStore& objectStore, std::vector<Variant>& texts, Recorded& recorded);
    /// Logs the file in use once, and has the store opened and the queues flushed again later.
    void keepForLater ();
    /// Logs "DataStore: " with before, the store file's path in quotes and after.
    void logAboutFile (const char* before, const std::string& after) const;
    void retry ();
    void emptyQueues ();
};

} // namespace Tyx
