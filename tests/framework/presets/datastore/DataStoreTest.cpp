#include "framework/presets/RecordingObjectStore.h"
#include "core/containers/VariantVectorTemplate.h"
#include "presets/datastore/DataStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/StoreTransaction.h"
#include "tyx/system/ISystem.h"

#include <gtest/gtest.h>

#include <thread>

namespace Tyx {
namespace {

class DataStoreTest : public Testing::RecordingStoreTest
{
protected:
    AutoPtr<DataStore> store;

    void SetUp () override
    {
        RecordingStoreTest::SetUp ();
        store = makeAuto<DataStore> ();     // after the fixture pointed HOME at the temporary folder
    }

    static AutoPtr<DataItem> item (const char* title)
    {
        auto made = makeAuto<DataItem> ();
        made->setTitle (String (title));
        return made;
    }

    /// Opens the store and lets it write the version of its url texts (the recording store holds none), so that
    /// what a test records next is its own.
    void openStore ()
    {
        EXPECT_TRUE (adopt (store->query (DataItem::metaClass, nullptr)));
        recorder ().events.clear ();
    }

    void TearDown () override
    {
        store = nullptr;
        RecordingStoreTest::TearDown ();
    }
};

TEST_F (DataStoreTest, AFlushWaitsForTwoHundredEntriesAndWritesThemInOneTransaction)
{
    for (int i = 0; i < 199; i++)
        store->add (item ("x"));
    EXPECT_TRUE (store->flush (false));
    EXPECT_EQ (store->countQueued (), 199);
    EXPECT_EQ (recorder ().creations, 0);
    EXPECT_TRUE (recorder ().events.empty ());

    openStore ();
    store->update (item ("y"));
    EXPECT_TRUE (store->flush (false));
    EXPECT_EQ (store->countQueued (), 0);
    const auto& events = recorder ().events;
    ASSERT_GE (events.size (), 5u);
    EXPECT_EQ (recorder ().count ("begin"), 1);
    EXPECT_EQ (recorder ().count ("insert"), 199);
    EXPECT_EQ (recorder ().count ("update"), 1);
    EXPECT_EQ (recorder ().count ("commit"), 1);
    EXPECT_EQ (events.back (), "commit");
    EXPECT_EQ (events[events.size () - 2], "update y #0");
}

TEST_F (DataStoreTest, AForcedFlushOfEmptyQueuesMakesNoStore)
{
    EXPECT_TRUE (store->flush (true));
    EXPECT_EQ (recorder ().creations, 0);
    EXPECT_TRUE (recorder ().events.empty ());
}

TEST_F (DataStoreTest, InsertsGoBeforeUpdatesAndUpdatesBeforeRemovals)
{
    auto both = item ("both");
    auto gone = item ("gone");
    store->remove (item ("removed"));
    store->update (item ("updated"));
    store->add (both);
    store->update (both);
    store->add (gone);
    store->remove (gone);
    EXPECT_TRUE (store->flush (true));

    // A store that holds no version of its url texts is of before: it reads the versions, then again in the
    // transaction that writes the texts of before in the text of now (the records with "%", "#" or "?") and the
    // version. Items without a url are inserted as they are.
    const std::vector<std::string> expected = {
        "open", "registerClass DataItem 3", "addIndex DataItem url 1", "registerClass UrlTextVersion 3",
        "query UrlTextVersion", "begin", "query UrlTextVersion", "query DataItem", "insert  #1", "commit",
        "begin", "insert both #2", "insert gone #3", "update updated #0", "update both #2",
        "remove removed #0", "remove gone #3", "commit",
    };
    EXPECT_EQ (recorder ().events, expected);
    EXPECT_EQ (both->getRetainCount (), 1);     // the queues let go of their references
}

TEST_F (DataStoreTest, AQueryYieldsOnlyObjectsOfTheClassAndItsSubclasses)
{
    auto descriptor = makeAuto<PresetDescriptor> ();
    descriptor->setTitle (String ("descriptor"));
    auto plain = item ("plain");
    for (Object* object : {static_cast<Object*> (descriptor.get ()), static_cast<Object*> (plain.get ())})
        recorder ().answer.push_back (AutoPtr<IUnknown> ().share (object->asUnknown ()));

    auto iterator = adopt (store->query (PresetDescriptor::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    EXPECT_EQ (iterator->next (), descriptor.get ());
    EXPECT_FALSE (iterator->done ());
    EXPECT_EQ (iterator->next (), nullptr);     // a DataItem is not a PresetDescriptor
    EXPECT_TRUE (iterator->done ());

    auto all = adopt (store->query (DataItem::metaClass, nullptr));
    ASSERT_TRUE (all);
    EXPECT_EQ (all->next (), descriptor.get ());
    EXPECT_EQ (all->next (), plain.get ());
}

TEST_F (DataStoreTest, TheDatabaseLocationIsTheGivenUrlOrTheOneInApps)
{
    Url given;
    given.fromPOSIXPath ((root + "/work/mine.db").c_str (), IUrl::kFile);
    auto own = makeAuto<DataStore> (given);
    EXPECT_TRUE (own->getLocation ().isEqualUrl (given, true));

    Url apps;
    ASSERT_TRUE (GetSystem ()->getFolder (apps, ISystem::kAppSupportFolder));
    apps.descend (String ("DataStore a5.db"), IUrl::kFile);
    EXPECT_TRUE (store->getLocation ().isEqualUrl (apps, true));
}

TEST_F (DataStoreTest, AStoreThatCannotBeMadeIsTriedAgain)
{
    recorder ().failingCreations = 1;
    EXPECT_EQ (store->getStore (), nullptr);
    auto values = makeAuto<VariantVectorTemplate<Variant>> ();
    store->collectValues (*values, DataItem::metaClass, "url", nullptr);
    EXPECT_EQ (recorder ().creations, 2);
    EXPECT_EQ (recorder ().count ("collect DataItem url"), 1);
    EXPECT_NE (store->getStore (), nullptr);
    EXPECT_EQ (recorder ().creations, 2);
}

TEST_F (DataStoreTest, AStoreThatCannotBeReadIsAskedOnceAndAFlushKeepsItsQueues)
{
    // Each read meets the other program's lock after the whole busy wait: the read of the url texts' versions is
    // the only one asked, and a flush begins no transaction that would wait for the same lock.
    recorder ().failingQueries = 4;
    EXPECT_EQ (store->query (DataItem::metaClass, nullptr), nullptr);
    EXPECT_EQ (recorder ().count ("query"), 1);
    store->add (item ("kept"));
    ::testing::internal::CaptureStderr ();
    EXPECT_FALSE (store->flush (true));
    const std::string errors = ::testing::internal::GetCapturedStderr ();
    EXPECT_NE (errors.find ("in use"), std::string::npos) << errors;
    EXPECT_EQ (store->countQueued (), 1);
    EXPECT_EQ (recorder ().count ("query"), 2);
    EXPECT_EQ (recorder ().count ("begin"), 0);

    recorder ().failingQueries = 0;
    EXPECT_TRUE (store->flush (true));
    EXPECT_EQ (store->countQueued (), 0);
    EXPECT_EQ (recorder ().count ("insert kept"), 1);
}

TEST_F (DataStoreTest, ASearchWorkersQueryLeavesTheCheckOfTheUrlTextsToTheGuiThread)
{
    bool answered = false;
    std::thread worker ([&] { answered = adopt (store->query (DataItem::metaClass, nullptr)) != nullptr; });
    worker.join ();
    EXPECT_TRUE (answered);
    EXPECT_EQ (recorder ().count ("query"), 1);      // its own
    EXPECT_EQ (recorder ().count ("begin"), 0);
    EXPECT_TRUE (adopt (store->query (DataItem::metaClass, nullptr)));
    // The check (the versions, again under the transaction's lock, the records to write again), then the query.
    EXPECT_EQ (recorder ().count ("query"), 5);
    EXPECT_EQ (recorder ().count ("commit"), 1);
    EXPECT_TRUE (adopt (store->query (DataItem::metaClass, nullptr)));
    EXPECT_EQ (recorder ().count ("query"), 6);
}

TEST_F (DataStoreTest, AFailedFlushSaysWhatFailed)
{
    struct FailureCase
    {
        const char* name;
        tresult commitAnswer;
        bool unregistered;      ///< one write the store refuses
        const char* line;
    };
    const FailureCase cases[] = {
        {"every write went through, the commit did not", kResultFailed, false,
         "a flush's commit failed; its 2 changes were not written"},
        {"a write was refused", kResultOk, true, "a flush failed (1 of 2 writes refused)"},
    };
    openStore ();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recorder ().commitAnswer = c.commitAnswer;
        store->add (item ("first"));
        store->add (item ("second"));
        if (c.unregistered)
            recorder ().failingWrites = 1;
        ::testing::internal::CaptureStderr ();
        EXPECT_FALSE (store->flush (true));
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        EXPECT_NE (errors.find (c.line), std::string::npos) << errors;
        EXPECT_EQ (store->countQueued (), 0) << "a cache the next scan rebuilds";
    }
}

TEST (DataItemUrlText, APlainTextOfBeforeGetsItsPathEscapedAndKeepsItsParameters)
{
    struct TextCase
    {
        const char* plain;          ///< as a version before the escaping stored the url
        const char* now;            ///< the stored text of now of that url
        bool eitherForm;            ///< the plain text reads as a stored text of now as well
    };
    const TextCase cases[] = {
        {"file:///x/c?.preset", "file:///x/c%3F.preset", false},        // ".preset" is no parameter string
        {"file:///x/h#/a%41.preset", "file:///x/h%23/a%2541.preset", false},
        {"file:///x/a%.preset?index=1", "file:///x/a%25.preset?index=1", false},
        {"file:///x/a%25.preset", "file:///x/a%2525.preset", true},     // the stored text of "a%"
        {"file:///x/a.preset?index=1&b=x%20y", "file:///x/a.preset?index=1&b=x%20y", true},
        {"file:///x/q?a=b.preset", "file:///x/q?a=b.preset", true},     // read as parameters, as it was then
        {"file:///x/c?.preset?index=1", "file:///x/c%3F.preset?index=1", false},
        {"file:///x/loc/", "file:///x/loc/", true},
        {"file://host/100%/", "file://host/100%25/", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.plain);
        const String plain (c.plain);
        EXPECT_EQ (DataItem::makeStoredUrlFromPlainText (plain), String (c.now));
        EXPECT_EQ (DataItem::isStoredUrl (plain), c.eitherForm);
        EXPECT_TRUE (DataItem::isStoredUrl (String (c.now)));
    }
}

TEST_F (DataStoreTest, DestructionDropsQueuedEntriesUnwritten)
{
    auto kept = item ("kept");
    store->add (kept);
    store->remove (kept);
    EXPECT_EQ (kept->getRetainCount (), 3);
    store = nullptr;
    EXPECT_EQ (kept->getRetainCount (), 1);
    EXPECT_TRUE (recorder ().events.empty ());
}

TEST_F (DataStoreTest, AScopedTransactionRollsBackOnceAndSaysWhenTheStoreCannot)
{
    for (const tresult answer : {kResultOk, kResultFailed})
    {
        SCOPED_TRACE (answer);
        recorder ().events.clear ();
        recorder ().rollbackAnswer = answer;
        auto objects = adopt (Testing::createRecordingStore (Persistence::kObjectStoreClassID, nullptr));
        auto* objectStore = static_cast<Persistence::IObjectStore*> (objects.get ());
        ::testing::internal::CaptureStderr ();
        {
            StoreTransaction transaction (*objectStore);
            ASSERT_TRUE (transaction.isBegun ());
            EXPECT_EQ (transaction.rollback (), answer == kResultOk);
        }   // the scope's end rolls back no second time
        const std::string said = ::testing::internal::GetCapturedStderr ();
        EXPECT_EQ (recorder ().count ("rollback"), 1);
        EXPECT_EQ (said.find ("could not be rolled back") != std::string::npos, answer != kResultOk) << said;
    }
}

} // namespace
} // namespace Tyx
