/*
 * Tests DataStore over a real SQLite file in a temporary folder: a round trip of every value kind,
 * queries by class and by each expression kind, value collection, and what happens when the file
 * is damaged, locked by another program, changed by another process during an open, or grown past
 * a file-size limit. The item classes give the store members of each kind to write. The fixture
 * opens stores on a path of its own and reads back titles in query order. Helpers that fork, wrap
 * SQLite's VFS or replace its open system call stage what another process could do at a chosen
 * moment, and several tests run the sqlite3 tool, skipping when it is not installed.
 */
#include "core/containers/VariantVectorTemplate.h"
#include "core/persistence/Expression.h"
#include "core/streams/MemoryStream.h"
#include "presets/datastore/DataItem.h"
#include "presets/datastore/DataStore.h"
#include "presets/datastore/StoreTransaction.h"
#include "framework/presets/SqliteLocker.h"
#include "support/TreeFolders.h"
#include "support/FileTestFolder.h"
#include "support/OutsideTool.h"
#include "support/WithoutFileLocks.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Tyx {

using namespace Persistence;

/// A stored object with a member of every value kind.
class StoreTestItem : public DataItem
{
    // openStore registers this class, so its objects can be written, queried and indexed on
    // "note".
    TYX_DECLARE_CLASS (StoreTestItem, DataItem)

public:
    // These cover an integer, a floating-point number, a text and a stream; blob may stay null,
    // which storeMembers writes as an empty Variant.
    int64 number = 0;
    double ratio = 0;
    String note;
    AutoPtr<IMemoryStream> blob;

    // The base members are written first, so in the file the DataItem rows (url, title, useCount,
    // lastUsed, modified) come before these, the order TheSqliteCommandReadsWhatWasStored checks.
    void storeMembers (IObjectState& state) override
    {
        DataItem::storeMembers (state);
        state.set ("number", Variant (number));
        state.set ("ratio", Variant (ratio));
        state.set ("note", Variant (note));
        state.set ("blob", blob ? Variant (static_cast<IUnknown*> (blob.get ())) : Variant ());
        // restoreMembers reads this member back only to record, in nothingWasEmpty, that it came
        // back empty.
        state.set ("nothing", Variant (static_cast<IUnknown*> (asUnknown ())));     // no stream: stored as NULL
    }
    void restoreMembers (IObjectState& state) override
    {
        DataItem::restoreMembers (state);
        number = state.get ("number").getInt ();
        ratio = state.get ("ratio").getFloat ();
        note = readString (state.get ("note"));
        // Reset first, so a restore without a stream keeps no blob from an earlier restore of the
        // same object.
        blob = nullptr;
        Variant value = state.get ("blob");
        if (IUnknown* object = value.getObject ())
        {
            // blob only shares what the restored object answers as an IMemoryStream.
            UnknownPtr<IMemoryStream> stream (object);
            blob.share (stream.get ());
        }
        nothingWasEmpty = state.get ("nothing").isEmpty ();
    }

    // True when "nothing" came back as an empty Variant, the NULL it was written as.
    bool nothingWasEmpty = false;
};

/// A subclass, to see that a query of the base yields it too.
class StoreTestSubItem : public StoreTestItem
{
    TYX_DECLARE_CLASS (StoreTestSubItem, StoreTestItem)
};

/// Writes its use count as a floating-point number.
class FloatCountItem : public DataItem
{
    // Registered by openStore, yet it is no StoreTestItem: queries of StoreTestItem never yield
    // it.
    TYX_DECLARE_CLASS (FloatCountItem, DataItem)

public:
    void storeMembers (IObjectState& state) override
    {
        DataItem::storeMembers (state);
        // -3.75 goes where DataItem's integer use count goes, so a restore shows how the store
        // turns a float into that integer; EveryValueKindComesBack expects -3.
        state.set ("useCount", Variant (-3.75));
    }
};

/// Writes as many members as it is told: a store file may hold any number of rows for one object.
class WideItem : public DataItem
{
    TYX_DECLARE_CLASS (WideItem, DataItem)

public:
    // The count of members m0 ... m(width - 1), each written with its own index as value.
    int32 width = 0;
    int32 again = -1;               ///< a member written once more after the others, as -1
    // 1 when m0 came back as an integer, else 0.
    int32 restored = 0;
    // The value of m199999, the last member when width is 200000.
    Variant last;
    std::vector<int64> values;      ///< m0, m1, ... as restored, up to the first that is missing

    void storeMembers (IObjectState& state) override
    {
        DataItem::storeMembers (state);
        char name[32];
        for (int32 i = 0; i < width; i++)
        {
            // 32 bytes hold "m" and the digits of any int32.
            std::snprintf (name, sizeof (name), "m%d", i);
            state.set (name, Variant (static_cast<int64> (i)));
        }
        // A second set of a name already written:
        // AMemberWrittenTwiceKeepsItsPlaceAndTakesTheLaterValue expects the member to keep its
        // first place and take -1.
        if (again >= 0)
        {
            std::snprintf (name, sizeof (name), "m%d", again);
            state.set (name, Variant (static_cast<int64> (-1)));
        }
    }
    void restoreMembers (IObjectState& state) override
    {
        DataItem::restoreMembers (state);
        // A lookup by name among all restored members; with 200000 of them its cost is what
        // AnObjectOfManyRowsLoadsInTimeOfItsSize depends on.
        last = state.get ("m199999");
        restored = state.get ("m0").isInt () ? 1 : 0;
        values.clear ();
        char name[32];
        // Reads m0, m1, ... until a name answers no integer, so values holds one entry per
        // consecutive member that came back.
        for (int32 i = 0;; i++)
        {
            std::snprintf (name, sizeof (name), "m%d", i);
            const Variant value = state.get (name);
            if (!value.isInt ())
                break;
            values.push_back (value.getInt ());
        }
    }
};

/// A class no test registers with the store.
class UnregisteredItem : public DataItem
{
    TYX_DECLARE_CLASS (UnregisteredItem, DataItem)
};

TYX_DEFINE_CLASS_HIDDEN (StoreTestItem, DataItem);
TYX_DEFINE_CLASS_HIDDEN (UnregisteredItem, DataItem);
TYX_DEFINE_CLASS_HIDDEN (WideItem, DataItem);
// Defined with StoreTestItem as its parent, which the store writes as the parent in tyx_classes.
TYX_DEFINE_CLASS_HIDDEN (StoreTestSubItem, StoreTestItem);
TYX_DEFINE_CLASS_HIDDEN (FloatCountItem, DataItem);

namespace {

/// An expression of a kind no store knows.
class StrangeExpression : public ExpressionImpl
{
public:
    // A type the store does not know, so a query with this expression answers no iterator ("an
    // unknown kind is refused").
    int32 getType () const override { return 42; }
};

class ObjectStoreTest : public Testing::FileTestFolder
{
protected:
    // The file every openStore () without arguments uses, set anew for each test.
    std::string databasePath;

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        databasePath = root + "/work/store/objects.db";     // the folder is made by the store
    }

    // Registers the three test classes and an index on "note"; WideItem is left to the tests that
    // need it, and UnregisteredItem stays unregistered so that its writes are refused.
    AutoPtr<DataStore> openStore (const std::string& path)
    {
        Url url;
        url.fromPOSIXPath (path.c_str (), IUrl::kFile);
        auto store = makeAuto<DataStore> (url);
        store->registerClass (StoreTestItem::metaClass);
        store->registerClass (StoreTestSubItem::metaClass);
        store->registerClass (FloatCountItem::metaClass);
        store->addIndex (StoreTestItem::metaClass, "note", DataStore::kIndexFlags);
        return store;
    }

    AutoPtr<DataStore> openStore () { return openStore (databasePath); }

    /// Flushes until the store takes the queue (another program let go of the file), for ten seconds at most.
    static bool flushOnceFree (DataStore& store)
    {
        // Retries every 5 ms; a flush that keeps failing for any other reason also ends here, with
        // false, after ten seconds.
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
        while (!store.flush (true))
        {
            if (std::chrono::steady_clock::now () >= deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return true;
    }

    // The cast holds only when type is StoreTestItem or a subclass of it.
    static AutoPtr<StoreTestItem> makeItem (const char* title, int64 number, const char* note,
                                            const MetaClass& type = StoreTestItem::metaClass)
    {
        auto item = AutoPtr<StoreTestItem> (static_cast<StoreTestItem*> (type.createObject ()));
        item->setTitle (String (title));
        item->number = number;
        item->note = String (note);
        return item;
    }

    /// The titles of what a query yields, in order, joined with ",".
    static std::string titles (DataStore& store, const MetaClass& type, IExpression* expression)
    {
        // A refused query answers no iterator and reads as "(null)"; no results read as "", and an
        // item without a title as an empty part, so "base,sub," ends with FloatCountItem's title.
        auto iterator = adopt (store.query (type, expression));
        if (!iterator)
            return "(null)";
        std::string result;
        while (!iterator->done ())
        {
            auto* item = static_cast<DataItem*> (iterator->next ());
            // Zeroed first so an empty title gives an empty text; a null item reads as "?".
            char text[256] = {};
            if (item)
                item->getTitle ().toASCII (text, sizeof (text));
            result += (result.empty () ? "" : ",") + std::string (item ? text : "?");
        }
        return result;
    }
};

// An item with every member kind and a 1 MiB blob, and a FloatCountItem, go in one flush and come
// back as new objects.
TEST_F (ObjectStoreTest, EveryValueKindComesBack)
{
    auto store = openStore ();
    auto item = makeItem ("first", -1234567890123LL, "a note");
    Url url;
    url.setUrl (String ("file:///presets/a b.preset?x=1"), IUrl::kFile);
    item->setUrl (url);
    item->setUseCount (7);
    item->setLastUsed (61035465600LL);
    item->setModified (-5);
    item->ratio = 0.1;
    item->blob = adopt<IMemoryStream> (new MemoryStream);
    // Byte i is i * 7 + i / 4096 cut to a char, a pattern that shifts along the buffer, so a blob
    // moved or partly written fails the memcmp.
    std::string bytes (1 << 20, '\0');
    for (size_t i = 0; i < bytes.size (); i++)
        bytes[i] = static_cast<char> (i * 7 + (i >> 12));
    ASSERT_EQ (item->blob->write (bytes.data (), static_cast<int32> (bytes.size ())), static_cast<int32> (bytes.size ()));
    auto counted = AutoPtr<FloatCountItem> (new FloatCountItem);

    store->add (item);
    store->add (counted);
    EXPECT_TRUE (store->flush (true));
    // The flush gives the inserted item its store identifier.
    EXPECT_NE (item->getStoreID (), 0);

    auto iterator = adopt (store->query (StoreTestItem::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    auto* back = static_cast<StoreTestItem*> (iterator->next ());
    ASSERT_TRUE (back);
    // The query restores a new object, not the one added, under the same identifier.
    EXPECT_NE (back, item.get ());
    EXPECT_EQ (back->getStoreID (), item->getStoreID ());
    String text;
    back->getUrl ().getUrl (text, true);
    // The space and the parameter of the url come back as they were set.
    EXPECT_EQ (text, String ("file:///presets/a b.preset?x=1"));
    EXPECT_EQ (back->getTitle (), String ("first"));
    EXPECT_EQ (back->getUseCount (), 7);
    EXPECT_EQ (back->getLastUsed (), 61035465600LL);
    EXPECT_EQ (back->getModified (), -5);
    EXPECT_EQ (back->number, -1234567890123LL);
    // Compared exactly: the double is kept without rounding.
    EXPECT_EQ (back->ratio, 0.1);
    EXPECT_EQ (back->note, String ("a note"));
    EXPECT_TRUE (back->nothingWasEmpty);
    ASSERT_TRUE (back->blob);
    ASSERT_EQ (back->blob->getSize (), bytes.size ());
    EXPECT_EQ (std::memcmp (back->blob->getBuffer (), bytes.data (), bytes.size ()), 0);
    EXPECT_EQ (iterator->next (), nullptr);

    auto floats = adopt (store->query (FloatCountItem::metaClass, nullptr));
    ASSERT_TRUE (floats);
    auto* truncated = static_cast<DataItem*> (floats->next ());
    ASSERT_TRUE (truncated);
    EXPECT_EQ (truncated->getUseCount (), -3);      // toward zero
}

// FloatCountItem is a DataItem but no StoreTestItem, so only the DataItem query yields it, as the
// empty title at the end.
TEST_F (ObjectStoreTest, AQueryYieldsTheClassAndItsSubclasses)
{
    auto store = openStore ();
    store->add (makeItem ("base", 1, ""));
    store->add (makeItem ("sub", 2, "", StoreTestSubItem::metaClass));
    store->add (AutoPtr<DataItem> (new FloatCountItem));
    EXPECT_TRUE (store->flush (true));

    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "base,sub");
    EXPECT_EQ (titles (*store, StoreTestSubItem::metaClass, nullptr), "sub");
    EXPECT_EQ (titles (*store, DataItem::metaClass, nullptr), "base,sub,");
}

// make builds a new expression for each case, which the loop adopts.
struct ExpressionCase
{
    const char* name;
    std::function<IExpression* ()> make;
    const char* expected;       ///< titles in store order; "(null)" for a refused query
};

TEST_F (ObjectStoreTest, EveryExpressionKindSelectsWhatItSays)
{
    auto store = openStore ();
    // Each note differs from its neighbour only where a LIKE pattern could read a character
    // specially (%, _, case, backslash), so a pattern read the wrong way also picks up the
    // neighbour.
    const std::pair<const char*, const char*> notes[] = {
        {"ab", "a%b"},          {"axb", "axxb"},          {"under", "My_Presets/x"}, {"x", "MyXPresets/x"},
        {"pct", "100%/a"},      {"pctx", "100x/a"},       {"drums", "drums/x"},      {"Drums", "Drums/x"},
        {"slash", "a\\b"},
    };
    // Numbers follow the notes' order: ab 0, axb 1, under 2, x 3, pct 4, pctx 5, drums 6, Drums 7,
    // slash 8.
    int64 number = 0;
    for (auto [title, note] : notes)
        store->add (makeItem (title, number++, note));
    EXPECT_TRUE (store->flush (true));

    // Answers a maker rather than an expression, so each case gets an expression of its own.
    auto like = [] (const char* pattern) { return [pattern] { return createLikeExpression ("note", String (pattern)); }; };
    auto n = [] (int64 value) { return Variant (value); };
    // With those numbers "less 2" gives ab,axb, "in 0, 3, 99" gives ab,x (99 matches nothing), and
    // "greater 6" gives Drums,slash; the text "2" matches no integer 2.
    const ExpressionCase cases[] = {
        {"equal", [&] { return createEqualExpression ("number", n (2)); }, "under"},
        {"equal text", [] { return createEqualExpression ("note", Variant (String ("axxb"), true)); }, "axb"},
        {"equal keeps kinds apart", [] { return createEqualExpression ("number", Variant (String ("2"), true)); }, ""},
        {"not equal", [&] { return createNotEqualExpression ("number", n (0)); }, "axb,under,x,pct,pctx,drums,Drums,slash"},
        {"less", [&] { return createLessExpression ("number", n (2)); }, "ab,axb"},
        {"less or equal", [&] { return createLessOrEqualExpression ("number", n (1)); }, "ab,axb"},
        {"greater", [&] { return createGreaterExpression ("number", n (6)); }, "Drums,slash"},
        {"greater or equal", [&] { return createGreaterOrEqualExpression ("number", n (7)); }, "Drums,slash"},
        {"contains", [] { return createContainsExpression ("note", String ("Presets")); }, "under,x"},
        {"in", [&] { return createInExpression ("number", n (0), n (3), n (99)); }, "ab,x"},
        {"and", [&] { return createAndExpression (adopt (createGreaterExpression ("number", n (0))), adopt (createLessExpression ("number", n (3)))); }, "axb,under"},
        {"or", [&] { return createOrExpression (adopt (createEqualExpression ("number", n (0))), adopt (createEqualExpression ("number", n (8)))); }, "ab,slash"},
        {"not", [&] { return createNotExpression (adopt (createGreaterExpression ("number", n (0)))); }, "ab"},
        {"like a%b: any run, the rest literal", like ("a%b"), "ab,axb,slash"},
        {"like a\\%b: an escaped percent", like ("a\\%b"), "ab"},
        {"like My_Presets/%: underscore is literal", like ("My_Presets/%"), "under"},
        {"like 100\\%/%", like ("100\\%/%"), "pct"},
        {"like Drums/%: case counts", like ("Drums/%"), "Drums"},
        {"like a\\\\b", like ("a\\\\b"), "slash"},
        {"like a number never matches", [] { return createLikeExpression ("number", String ("%")); }, ""},
        {"an unknown kind is refused", [] { return new StrangeExpression; }, "(null)"},
        {"an unknown member is refused", [&] { return createEqualExpression ("colour", n (1)); }, "(null)"},
        {"a member of a subclass only is refused", [&] { return createEqualExpression ("category", n (1)); }, "(null)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // adopt takes the reference make answers; the expression lives for this one query.
        auto expression = adopt (c.make ());
        ASSERT_TRUE (expression);
        EXPECT_EQ (titles (*store, StoreTestItem::metaClass, expression), c.expected);
    }
}

// Two items share note "x" and all four share number 1, so each value comes back once, and a
// member that no object has gives nothing.
TEST_F (ObjectStoreTest, CollectValuesAnswersEachValueOnce)
{
    auto store = openStore ();
    for (auto [title, note] : {std::pair {"a", "x"}, {"b", "y"}, {"c", "x"}, {"d", "z"}})
        store->add (makeItem (title, 1, note));
    EXPECT_TRUE (store->flush (true));

    // Turns each collected Variant into text and joins the texts with ",".
    auto collect = [&] (const char* member, IExpression* expression) {
        auto values = makeAuto<VariantVectorTemplate<Variant>> ();
        store->collectValues (*values, StoreTestItem::metaClass, member, expression);
        std::string result;
        for (const Variant& value : values->getValues ())
        {
            String text;
            value.toString (text);
            char ascii[64] = {};
            text.toASCII (ascii, sizeof (ascii));
            result += (result.empty () ? "" : ",") + std::string (ascii);
        }
        return result;
    };
    EXPECT_EQ (collect ("note", nullptr), "x,y,z");
    EXPECT_EQ (collect ("number", nullptr), "1");
    auto notY = adopt (createNotEqualExpression ("note", Variant (String ("y"), true)));
    EXPECT_EQ (collect ("note", notY), "x,z");
    EXPECT_EQ (collect ("colour", nullptr), "");
}

// The iterator reads one object at a time from the file: an object that was removed and flushed
// after the iterator was made is skipped, and the next one is answered.
TEST_F (ObjectStoreTest, AnObjectRemovedBetweenTwoStepsIsSkipped)
{
    auto store = openStore ();
    auto second = makeItem ("second", 2, "");
    store->add (makeItem ("first", 1, ""));
    store->add (second);
    store->add (makeItem ("third", 3, ""));
    EXPECT_TRUE (store->flush (true));

    auto iterator = adopt (store->query (StoreTestItem::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    auto* first = static_cast<DataItem*> (iterator->next ());
    ASSERT_TRUE (first);
    EXPECT_EQ (first->getTitle (), String ("first"));
    store->remove (second);
    EXPECT_TRUE (store->flush (true));
    auto* next = static_cast<DataItem*> (iterator->next ());
    ASSERT_TRUE (next);
    EXPECT_EQ (next->getTitle (), String ("third"));
    EXPECT_TRUE (iterator->done ());
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "first,third");
}

TEST_F (ObjectStoreTest, UpdatesReplaceTheMembersAndObjectsOutliveTheStore)
{
    auto store = openStore ();
    auto item = makeItem ("before", 1, "old");
    store->add (item);
    EXPECT_TRUE (store->flush (true));
    item->setTitle (String ("after"));
    item->note = String ("new");
    store->update (item);
    EXPECT_TRUE (store->flush (true));
    auto newNote = adopt (createEqualExpression ("note", Variant (String ("new"), true)));
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, newNote), "after");

    // An item that was never stored: its update does nothing, and the rest of the flush is written.
    auto never = makeItem ("never", 9, "");
    store->update (never);
    store->add (makeItem ("added", 2, ""));
    EXPECT_TRUE (store->flush (true));
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "after,added");

    auto iterator = adopt (store->query (StoreTestItem::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    // kept shares the object so that it outlives both the iterator and the store that are released
    // below.
    AutoPtr<Object> kept;
    kept.share (iterator->next ());
    ASSERT_TRUE (kept);
    iterator = nullptr;
    store = nullptr;
    // The store is gone; the object still tells its (held) store reference that it goes.
    item = nullptr;
    kept = nullptr;
}

// Answers the file's bytes, or an empty string when the file cannot be opened.
std::string readWholeFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf ();
    return bytes.str ();
}

// Counts the lines that hold part, each line once however often part appears in it.
int countLines (const std::string& text, const std::string& part)
{
    int count = 0;
    std::istringstream lines (text);
    for (std::string line; std::getline (lines, line);)
        count += line.find (part) != std::string::npos ? 1 : 0;
    return count;
}

/// A run that writes to the store and is killed while it has it open, in a child process; true when it wrote.
bool runKilledAfterAWrite (const std::function<AutoPtr<DataStore> ()>& open)
{
    // The pipe carries one byte from the child: 1 when its flush wrote, 0 when not.
    int answer[2];
    if (::pipe (answer) != 0)
        return false;
    const pid_t child = ::fork ();
    if (child < 0)
    {
        ::close (answer[0]);
        ::close (answer[1]);
        return false;
    }
    // The child writes, answers, then waits with the store open, so SIGKILL ends it without the
    // store's close, and whatever a close would remove stays beside the file.
    if (child == 0)
    {
        ::close (answer[0]);
        auto store = open ();
        store->add (AutoPtr<DataItem> (new StoreTestItem));
        const char written = store->flush (true) ? 1 : 0;
        (void) !::write (answer[1], &written, 1);
        for (;;)
            ::pause ();
    }
    ::close (answer[1]);
    char written = 0;
    // Ends with the child's answer, or with its end when it has none.
    const bool answered = ::read (answer[0], &written, 1) == 1;
    ::close (answer[0]);
    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    // The kill comes only after the answer or the child's end, so it falls on an open store that
    // has already written.
    return answered && written == 1;
}

// One store file is damaged in several ways: a damaged file must be moved to ".damaged" with its
// bytes unchanged and a fresh store made, while a file of another program or of a newer version is
// refused and left as it is.
TEST_F (ObjectStoreTest, ADamagedFileIsKeptAsideAndOthersFilesAreNeverWritten)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    std::filesystem::create_directories (root + "/work/store");
    // A store of ours with enough rows to span pages, to cut in half.
    {
        auto store = openStore (root + "/work/store/full.db");
        // 300 items with long titles make the file span several pages; the ASSERT_GT below keeps
        // it above 8192 bytes, so cutting it in half cuts inside the data.
        for (int i = 0; i < 300; i++)
            store->add (makeItem ("item with a long enough title to fill pages", i, "note"));
        EXPECT_TRUE (store->flush (true));
    }
    const std::string full = readWholeFile (root + "/work/store/full.db");
    ASSERT_GT (full.size (), 8192u);
    std::string output;

    struct DamageCase
    {
        const char* name;
        std::function<void (const std::string&)> make;
        const char* reason;
        bool keptAside;         ///< damaged: moved beside and a fresh store made; else refused and left alone
    };
    const DamageCase cases[] = {
        {"text", [] (const std::string& path) { std::ofstream (path) << "just some text, no database\n"; }, "not a database", true},
        {"truncated", [&] (const std::string& path) { std::ofstream (path, std::ios::binary) << full.substr (0, full.size () / 2); }, "damaged", true},
        {"a page overwritten after an unclean stop", [&] (const std::string& path) {
             std::string bytes = full;
             // Replaces 2000 bytes starting 3000 bytes from the end, a page the open need not
             // read; only the check that the "-unclosed" mark calls for finds it, hence the "quick
             // check" reason.
             bytes.replace (bytes.size () - 3000, 2000, 2000, '\x5a');
             std::ofstream (path, std::ios::binary) << bytes;
             std::ofstream (path + "-unclosed").close (); }, "quick check", true},      // the marker: an unclean stop
        {"a page overwritten after a killed run", [&] (const std::string& path) {
             // The killed run leaves its own mark of an unclean stop, so the check runs here
             // without a mark made by hand.
             std::ofstream (path, std::ios::binary) << full;
             EXPECT_TRUE (runKilledAfterAWrite ([&] { return openStore (path); }));     // its mark stays
             std::string bytes = readWholeFile (path);
             bytes.replace (bytes.size () - 3000, 2000, 2000, '\x5a');
             std::ofstream (path, std::ios::binary) << bytes; }, "quick check", true},
        {"another program's", [&] (const std::string& path) {
             // A sound SQLite file with a table of its own: no store of this kind, so it is
             // refused and never written.
             Testing::runCommand ("sqlite3 '" + path + "' 'CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES (1)'", output); }, "another program", false},
        {"newer version", [&] (const std::string& path) {
             std::ofstream (path, std::ios::binary) << full;
             // user_version 2, above the 1 that a store of now writes (see the last test), reads
             // as a newer version and is refused.
             Testing::runCommand ("sqlite3 '" + path + "' 'PRAGMA user_version = 2'", output); }, "newer version", false},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a path of its own, so no case meets what an earlier one kept aside.
        const std::string path = root + "/work/store/damaged" + std::to_string (index++) + ".db";
        c.make (path);
        // Kept to compare either the file set aside or, when refused, the file left in place.
        const std::string before = readWholeFile (path);
        ASSERT_FALSE (before.empty ());

        ::testing::internal::CaptureStderr ();
        {
            auto store = openStore (path);
            store->add (makeItem ("new", 1, ""));
            EXPECT_EQ (store->flush (true), c.keptAside);     // a refused file takes nothing
            EXPECT_EQ (store->countQueued (), 0);
            // A refused file answers no query at all; a file kept aside is replaced by a fresh
            // store that answers the one item just flushed.
            EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), c.keptAside ? "new" : "(null)");
            // Opened again, the fresh store is sound and says nothing more.
            store = nullptr;
            if (c.keptAside)
            {
                // Reopening the path finds the fresh store with "new" and no damage, so the error
                // counts below stay at one.
                EXPECT_EQ (titles (*openStore (path), StoreTestItem::metaClass, nullptr), "new");
            }
        }
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        // One line names the path and one gives the reason: the damage is said once across the
        // flush, the query and the reopen.
        EXPECT_EQ (countLines (errors, path), 1) << errors;
        EXPECT_EQ (countLines (errors, c.reason), 1) << errors;
        EXPECT_TRUE (readWholeFile (c.keptAside ? path + ".damaged" : path) == before);      // no dump of the bytes
        EXPECT_EQ (std::filesystem::exists (path + ".damaged"), c.keptAside);
        // No rollback journal stays beside the file once the store is closed.
        EXPECT_FALSE (std::filesystem::exists (path + "-journal"));
    }

    // A second damaged file beside the first kept one gets a name of its own.
    const std::string twice = root + "/work/store/twice.db";
    // A ".damaged" already beside the file is kept; the new damaged file must go to ".damaged-2".
    std::ofstream (twice + ".damaged") << "kept before";
    std::ofstream (twice) << "not a database either";
    ::testing::internal::CaptureStderr ();
    // The damaged file is moved aside and the fresh store answers no items.
    EXPECT_EQ (titles (*openStore (twice), StoreTestItem::metaClass, nullptr), "");
    ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (readWholeFile (twice + ".damaged"), "kept before");
    EXPECT_EQ (readWholeFile (twice + ".damaged-2"), "not a database either");

    // A file of no bytes is made a store.
    const std::string empty = root + "/work/store/empty.db";
    // A file of zero bytes is no damage: the store fills it without setting it aside.
    std::ofstream (empty).close ();
    auto store = openStore (empty);
    store->add (makeItem ("kept", 1, ""));
    EXPECT_TRUE (store->flush (true));
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "kept");
}

// Another program holds the file in a transaction, once begun IMMEDIATE and once EXCLUSIVE;
// flushes fail but keep their queue, "in use" is said once over three failures, and nothing is
// taken for damage.
TEST_F (ObjectStoreTest, AFileLockedByAnotherProgramIsInUseAndWrittenOnceFree)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"})
    {
        SCOPED_TRACE (begin);
        // Each round starts with no file.
        std::filesystem::remove_all (root + "/work");
        // The store is released at once; it only leaves a file with its schema for the other
        // program to open.
        openStore ()->registerClass (StoreTestItem::metaClass);     // the file with its schema
        std::filesystem::create_directories (root + "/work/lock");
        Testing::SqliteLocker program (databasePath, root + "/work/lock", begin);
        ASSERT_TRUE (program.waitForLock ());

        ::testing::internal::CaptureStderr ();
        auto store = openStore ();
        store->add (makeItem ("waited", 1, ""));
        // Three failing flushes keep the one queued item each time and say "in use" only once.
        for (int i = 0; i < 3; i++)
        {
            EXPECT_FALSE (store->flush (true));
            EXPECT_EQ (store->countQueued (), 1);
        }
        program.release ();
        // After the release the lock may take a moment to go, so the flush is retried.
        EXPECT_TRUE (flushOnceFree (*store));
        EXPECT_EQ (store->countQueued (), 0);
        EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "waited");
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        EXPECT_EQ (countLines (errors, "in use"), 1) << errors;
        EXPECT_EQ (countLines (errors, "damaged"), 0) << errors;
        EXPECT_EQ (countLines (errors, "not a database"), 0) << errors;
        EXPECT_FALSE (std::filesystem::exists (databasePath + ".damaged"));
    }
}

TEST_F (ObjectStoreTest, AFileInUseWhereTheOpenFileWasIsWrittenOnceFree)
{
    // Another process set the open file aside and made a fresh store in its place, which a third program holds
    // when this store follows the move: in use for now, not lost for the run.
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    auto store = openStore ();
    store->add (makeItem ("before", 1, ""));
    ASSERT_TRUE (store->flush (true));
    // The file is renamed while this store holds it, so the store opened next at the path makes a
    // fresh file there.
    ASSERT_EQ (::rename (databasePath.c_str (), (databasePath + ".aside").c_str ()), 0);
    {
        auto other = openStore ();
        other->add (makeItem ("other", 2, ""));
        ASSERT_TRUE (other->flush (true));
    }
    std::filesystem::create_directories (root + "/work/lock");
    // A third program then locks the fresh file, so this store, following the path to it, finds it
    // in use.
    Testing::SqliteLocker program (databasePath, root + "/work/lock", "BEGIN EXCLUSIVE");
    ASSERT_TRUE (program.waitForLock ());

    ::testing::internal::CaptureStderr ();
    store->add (makeItem ("waited", 3, ""));
    EXPECT_FALSE (store->flush (true));
    EXPECT_EQ (store->countQueued (), 1) << "the changes are dropped as if the store could not be written";
    program.release ();
    EXPECT_TRUE (flushOnceFree (*store));
    // This store now writes into the fresh file: it reads the other store's item and its own,
    // nothing from the file set aside.
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "other,waited");
    const std::string errors = ::testing::internal::GetCapturedStderr ();
    // The store never gave up storing for the rest of the run.
    EXPECT_EQ (countLines (errors, "nothing more is stored"), 0) << errors;
}

TEST_F (ObjectStoreTest, ALockerWhoseProgramNeverWaitedEndsAtOnce)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    // Its begin fails, so sqlite3 stops before it reads the FIFO. Ended in a child, so that a release waiting for
    // a reader that never comes fails the test instead of hanging it.
    const pid_t child = ::fork ();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        {
            Testing::SqliteLocker program (databasePath, root + "/work/lock", "BEGIN NOTHING");
        }
        ::_exit (0);
    }
    // Polls for up to 30 seconds; a child still running then is killed, and the test fails.
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (30);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid (child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now () < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    if (ended == 0)
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
    }
    ASSERT_EQ (ended, child) << "the locker's release waited for a program that never read";
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
}

// An empty flush answers true; a flush with one refused write of two answers false and counts one
// refused write, and neither of its two items is stored: only "kept" comes back.
TEST_F (ObjectStoreTest, AFlushAnswersWhetherItWroteAndCountsTheWritesRefused)
{
    auto store = openStore ();
    EXPECT_TRUE (store->flush (true));          // nothing due
    store->add (makeItem ("kept", 1, ""));
    EXPECT_TRUE (store->flush (true));
    EXPECT_EQ (store->countFailedWrites (), 0);
    store->add (makeItem ("lost", 2, ""));
    store->add (AutoPtr<DataItem> (new UnregisteredItem));
    ::testing::internal::CaptureStderr ();
    EXPECT_FALSE (store->flush (true));
    const std::string errors = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (store->countFailedWrites (), 1);
    EXPECT_EQ (countLines (errors, "1 of 2 writes refused"), 1) << errors;
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "kept");
}

// A trigger makes the registration of WideItem fail; its transaction must end so that the next
// flush can begin one, and no row of WideItem may stay in tyx_classes.
TEST_F (ObjectStoreTest, RegistrationsThatCannotBeWrittenAreRolledBackAndCostNoObject)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    openStore ()->registerClass (StoreTestItem::metaClass);     // the file with its schema
    std::string output;
    ASSERT_EQ (Testing::runCommand ("sqlite3 " + Testing::shellQuoted (databasePath)
                                        + " 'CREATE TRIGGER refuse BEFORE INSERT ON tyx_classes"
                                          " WHEN NEW.name = \"WideItem\" BEGIN SELECT RAISE (ABORT, \"refused\"); END'",
                                    output), 0)
        << output;
    ::testing::internal::CaptureStderr ();
    auto store = openStore ();
    store->registerClass (WideItem::metaClass);     // its row's transaction fails
    store->add (makeItem ("written", 1, ""));
    EXPECT_TRUE (store->flush (true));  // a transaction left open by the failed one would refuse to begin
    ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "written");
    store = nullptr;
    ASSERT_EQ (Testing::runCommand ("sqlite3 " + Testing::shellQuoted (databasePath)
                                        + " 'SELECT count (*) FROM tyx_classes WHERE name = \"WideItem\"'", output), 0);
    EXPECT_EQ (output, "0\n");
}

// A StoreTransaction left without commit rolls back: the insert is undone and its identifier reset
// to 0, and the removal is undone with kept's identifier as before.
TEST_F (ObjectStoreTest, ATransactionEndedWithoutCommitWritesNothingAndGivesTheIdentifiersBack)
{
    auto store = openStore ();
    Persistence::IObjectStore* objects = store->getStore ();
    ASSERT_NE (objects, nullptr);
    auto kept = makeItem ("kept", 1, "");
    {
        // Works on the IObjectStore under the DataStore directly, outside its queues.
        StoreTransaction transaction (*objects);
        ASSERT_TRUE (transaction.isBegun ());
        ASSERT_EQ (objects->insert (*kept), kResultOk);
        ASSERT_TRUE (transaction.commit ());
    }
    const int64 keptID = kept->getStoreID ();
    ASSERT_NE (keptID, 0);

    auto dropped = makeItem ("dropped", 2, "");
    {
        StoreTransaction transaction (*objects);
        ASSERT_TRUE (transaction.isBegun ());
        ASSERT_EQ (objects->insert (*dropped), kResultOk);
        EXPECT_NE (dropped->getStoreID (), 0);
        ASSERT_EQ (objects->remove (*kept), kResultOk);
    }   // left without commit
    EXPECT_EQ (dropped->getStoreID (), 0);
    EXPECT_EQ (kept->getStoreID (), keptID);
    EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "kept");

    // The rolled-back transaction is over: the next one begins.
    StoreTransaction next (*objects);
    EXPECT_TRUE (next.isBegun ());
    EXPECT_TRUE (next.commit ());
    EXPECT_FALSE (next.commit ()) << "a transaction commits once";
}

// One object with 200000 members: its restore looks up "m199999" and reads m0 onward, which only
// ends in reasonable time when a lookup does not walk all members.
TEST_F (ObjectStoreTest, AnObjectOfManyRowsLoadsInTimeOfItsSize)
{
    auto store = openStore ();
    store->registerClass (WideItem::metaClass);
    auto wide = makeAuto<WideItem> ();
    wide->width = 200000;       // a member lookup that walks the members costs 2 * 10^10 steps here
    store->add (wide);
    EXPECT_TRUE (store->flush (true));
    auto iterator = adopt (store->query (WideItem::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    auto* back = static_cast<WideItem*> (iterator->next ());
    ASSERT_TRUE (back);
    EXPECT_EQ (back->restored, 1);
    EXPECT_EQ (back->last.getInt (), 199999);
}

TEST_F (ObjectStoreTest, AMemberWrittenTwiceKeepsItsPlaceAndTakesTheLaterValue)
{
    // A dozen or so members are found by walking them, more through a map: both ways and the step between them
    // (the item's own five members come first).
    struct Case { int32 width; int32 again; };
    // Widths around the point where walking the members gives way to a map, each with the doubled
    // member at the start or at the end.
    const Case cases[] = {{1, 0}, {11, 0}, {11, 10}, {12, 0}, {12, 11}, {13, 12}, {40, 0}, {40, 39}};
    auto store = openStore ();
    store->registerClass (WideItem::metaClass);
    for (const Case& c : cases)
    {
        auto wide = makeAuto<WideItem> ();
        wide->width = c.width;
        wide->again = c.again;
        // All eight objects go in one flush and come back in the order added.
        store->add (wide);
    }
    ASSERT_TRUE (store->flush (true));
    auto iterator = adopt (store->query (WideItem::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    for (const Case& c : cases)
    {
        auto* back = static_cast<WideItem*> (iterator->next ());
        ASSERT_TRUE (back) << c.width;
        std::vector<int64> expected;
        // Each index as its value, with -1 in the place of the member written twice.
        for (int32 i = 0; i < c.width; i++)
            expected.push_back (i == c.again ? -1 : i);
        EXPECT_EQ (back->values, expected) << c.width << " " << c.again;
    }
    EXPECT_EQ (iterator->next (), nullptr);
    store = nullptr;
    // The check of the file's rows needs the sqlite3 tool; without it the test ends here.
    if (!Testing::isInstalled ("sqlite3"))
        return;
    // One row per name, in the place of its first writing.
    std::string output;
    // Ordered by rowid, the rows show the order written: one row per member name, the doubled one
    // in its first place with -1.
    ASSERT_EQ (Testing::runCommand ("sqlite3 -separator '=' '" + databasePath
                                        + "' \"SELECT m.name, m.value FROM tyx_members m JOIN tyx_objects o ON o.id = "
                                          "m.object WHERE o.class = 'WideItem' AND m.name GLOB 'm[0-9]*' ORDER BY m.rowid\"",
                                    output),
               0);
    std::string expected;
    for (const Case& c : cases)
        for (int32 i = 0; i < c.width; i++)
            expected += "m" + std::to_string (i) + "=" + std::to_string (i == c.again ? -1 : i) + "\n";
    EXPECT_EQ (output, expected);
}

/// A store of many objects whose file has one leaf page of a table zeroed: a store that was closed cleanly, so
/// nothing at its next start reads the whole file.
std::string storeWithAZeroedLeafPage (const std::string& path, const std::function<AutoPtr<DataStore> (const std::string&)>& open)
{
    {
        // Answers "" when a page was zeroed, else what went wrong; the store is closed before its
        // file is touched.
        auto store = open (path);
        for (int i = 0; i < 400; i++)
            store->add (AutoPtr<DataItem> (new StoreTestItem));
        if (!store->flush (true))
            return "the store was not written";
    }
    std::fstream file (path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[100] = {};
    file.read (reinterpret_cast<char*> (header), sizeof (header));
    // The page size is the big-endian two bytes at offset 16 of the SQLite header, where 1 stands
    // for 65536, which two bytes cannot hold.
    const size_t pageSize = header[16] == 0 && header[17] == 1 ? 65536 : (header[16] << 8 | header[17]);
    const size_t pages = std::filesystem::file_size (path) / pageSize;
    // A table leaf in the second half of the file: rows of objects or their members, never the registrations.
    for (size_t page = pages / 2; page < pages; page++)
    {
        char type = 0;
        file.seekg (static_cast<std::streamoff> (page * pageSize));
        file.read (&type, 1);
        // 0x0d marks a table b-tree leaf page in SQLite's file format; the first one found in the
        // second half is the one zeroed.
        if (type == 0x0d)
        {
            const std::string zeros (pageSize, '\0');
            file.seekp (static_cast<std::streamoff> (page * pageSize));
            file.write (zeros.data (), static_cast<std::streamsize> (zeros.size ()));
            // Answers "" only when the write of the zeros went through.
            return file ? "" : "the page was not zeroed";
        }
    }
    return "no table leaf page in the second half of " + std::to_string (pages) + " pages";
}

// Each kind of read meets the zeroed page: it must answer failure rather than a short result,
// after which the file is set aside as ".damaged" and replaced by a fresh store.
TEST_F (ObjectStoreTest, ADamagedPageFoundByAReadIsSaidOnceAndTheFileKeptAside)
{
    struct ReadCase
    {
        const char* name;
        std::function<bool (DataStore&)> read;      ///< true when the store answered "cannot read"
    };
    const ReadCase cases[] = {
        {"query", [] (DataStore& store) { return adopt (store.query (StoreTestItem::metaClass, nullptr)) == nullptr; }},
        {"collectValues", [] (DataStore& store) {
             auto values = makeAuto<VariantVectorTemplate<Variant>> ();
             Persistence::IObjectStore* objects = store.getStore ();
             // For collectValues the failure shows as a result other than kResultOk with no values
             // collected.
             return objects && objects->collectValues (*values, StoreTestItem::metaClass, "note", nullptr) != kResultOk
                    && values->getValues ().count () == 0; }},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string path = root + "/work/store/zeroed" + std::to_string (index++) + ".db";
        ASSERT_EQ (storeWithAZeroedLeafPage (path, [&] (const std::string& at) { return openStore (at); }), "");
        const std::string damaged = readWholeFile (path);

        ::testing::internal::CaptureStderr ();
        auto store = openStore (path);
        EXPECT_TRUE (c.read (*store)) << "a damaged file answered as if it were readable";
        // Said once: the file is kept aside, and what follows is a fresh store that a scan fills again.
        EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "");
        EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "");
        store->add (makeItem ("rebuilt", 1, ""));
        EXPECT_TRUE (store->flush (true));
        store = nullptr;
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        // The path and "damaged" each appear on one line: said at the first read, not again at the
        // later queries or the flush.
        EXPECT_EQ (countLines (errors, path), 1) << errors;
        EXPECT_EQ (countLines (errors, "damaged"), 1) << errors;
        EXPECT_TRUE (readWholeFile (path + ".damaged") == damaged);
        EXPECT_EQ (titles (*openStore (path), StoreTestItem::metaClass, nullptr), "rebuilt");
    }
}

// A clean close leaves no "-unclosed" mark; a mark made by hand makes the next open check the
// file, and a check that passes removes it, so the second start checks nothing again.
TEST_F (ObjectStoreTest, TheMarkOfAnUncleanStopGoesOnceTheFileIsChecked)
{
    {
        auto store = openStore ();
        store->add (makeItem ("kept", 1, ""));
        EXPECT_TRUE (store->flush (true));
    }
    const std::string marker = databasePath + "-unclosed";
    ASSERT_FALSE (std::filesystem::exists (marker)) << "a clean close leaves no mark";
    std::ofstream (marker).close ();        // what a killed run leaves
    for (int start = 0; start < 2; start++)
    {
        SCOPED_TRACE (start);
        auto store = openStore ();          // a start that writes nothing
        EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "kept");
        EXPECT_FALSE (std::filesystem::exists (marker)) << "a file that passed its check is checked again";
    }
}

TEST_F (ObjectStoreTest, AMarkGoesWithItsOwnRunOrOnceItsRunIsGone)
{
    // The marks of unclean stops beside the file: one per run that wrote and did not close the store.
    auto marks = [&] {
        int count = 0;
        // Counted by prefix: each run's mark has a name of its own that begins with
        // "objects.db-unclosed".
        for (const auto& entry : std::filesystem::directory_iterator (root + "/work/store"))
            count += entry.path ().filename ().string ().rfind ("objects.db-unclosed", 0) == 0 ? 1 : 0;
        return count;
    };
    // running keeps its store open, and its write made its mark.
    auto running = openStore ();
    running->add (makeItem ("running", 1, ""));
    ASSERT_TRUE (running->flush (true));
    ASSERT_EQ (marks (), 1);
    // The killed child's mark stays beside running's.
    ASSERT_TRUE (runKilledAfterAWrite ([&] { return openStore (); }));
    EXPECT_EQ (marks (), 2) << "a killed run's mark is one with the mark of a run still going";
    {
        // Opened now, the store finds the killed run's mark, checks the file and removes that mark only; its own
        // writes make one of its own, which its close removes.
        auto other = openStore ();
        other->add (makeItem ("other", 2, ""));
        EXPECT_TRUE (other->flush (true));
        EXPECT_EQ (marks (), 2);
    }
    EXPECT_EQ (marks (), 1) << "another run's check or close removed the mark of a run still going";
    // The killed child's item has no title: the empty part between the two.
    EXPECT_EQ (titles (*running, StoreTestItem::metaClass, nullptr), "running,,other");
    running = nullptr;
    // running's close removes the last mark.
    EXPECT_EQ (marks (), 0);
}

TEST_F (ObjectStoreTest, ARunWhoseMarkItCannotHoldLeavesNoMarkBehind)
{
    // The marks beside the file: their names, and how many a lock of their own holds.
    auto marks = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator (root + "/work/store"))
            if (entry.path ().filename ().string ().rfind ("objects.db-unclosed", 0) == 0)
                names.push_back (entry.path ().string ());
        return names;
    };
    // A mark counts as held when a lock on it fails with EWOULDBLOCK, the flock that a live run
    // keeps; a mark that takes the lock is held by nobody.
    auto heldMarks = [&] {
        int held = 0;
        for (const std::string& name : marks ())
        {
            const int probe = ::open (name.c_str (), O_RDONLY | O_CLOEXEC);
            held += probe >= 0 && ::flock (probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 1 : 0;
            if (probe >= 0)
                ::close (probe);
        }
        return held;
    };
    {
        SCOPED_TRACE ("another start took the mark between its making and its lock");
        std::string made;
        {
            auto store = openStore ();
            store->add (makeItem ("first", 1, ""));
            ASSERT_TRUE (store->flush (true));
            ASSERT_EQ (marks ().size (), 1u);
            made = marks ().front ();
        }
        // The next run of this process numbers its mark one more: the other start has that one already.
        const size_t number = made.rfind ('-') + 1;
        // A mark whose name ends in "-4" gives the same name ending in "-5", which is opened and
        // locked here before the store can make it.
        const std::string next = made.substr (0, number) + std::to_string (std::stoul (made.substr (number)) + 1);
        // Made with mode 0600 and locked without waiting, as a live run would hold it.
        const int taken = ::open (next.c_str (), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE (taken, 0);
        ASSERT_EQ (::flock (taken, LOCK_EX | LOCK_NB), 0);
        auto store = openStore ();
        store->add (makeItem ("second", 2, ""));
        EXPECT_TRUE (store->flush (true));
        // The other start's check passes: it removes what it took for a gone run's mark, and lets go.
        ::unlink (next.c_str ());
        ::close (taken);
        // With the other start's mark unlinked, only the store's own mark is left, and a lock must
        // hold it.
        EXPECT_EQ (heldMarks (), 1) << "a run writes without a mark, so a crash of it goes unchecked";
        store = nullptr;
        EXPECT_TRUE (marks ().empty ());
    }
    {
        SCOPED_TRACE ("a file system that keeps no locks");
        // Where the run's file locks are not kept, all three flushes must still write, and the run
        // must leave no mark behind.
        const int answer = Testing::withoutFileLocks ([&] {
            auto store = openStore ();
            for (int flush = 0; flush < 3; flush++)
            {
                store->add (makeItem ("unlocked", flush, ""));
                if (!store->flush (true))
                    return 1;
            }
            return 0;
        });
        ASSERT_NE (answer, Testing::kFileLocksNotFiltered) << "the child's system calls could not be filtered";
        EXPECT_EQ (answer, 0) << "the writes failed";
        EXPECT_TRUE (marks ().empty ()) << marks ().size () << " marks that nobody holds or removes";
    }
}

TEST_F (ObjectStoreTest, TwoStoresOnADamagedFileKeepOneFreshStoreAndBothWriteToIt)
{
    // The first store meets the damage and sets the file aside; the second, which opened the same file, meets it
    // later by a read of the damaged page or by a write to the file that is no longer at the path.
    struct Case
    {
        const char* name;
        std::function<void (DataStore&)> meet;
        const char* expected;
    };
    const Case cases[] = {
        {"the second reads the damaged page", [] (DataStore& second) {
             EXPECT_EQ (titles (second, StoreTestItem::metaClass, nullptr), "(null)"); }, "first,second"},
        {"the second writes", [] (DataStore& second) {
             second.add (makeItem ("early", 0, ""));
             EXPECT_TRUE (second.flush (true)) << "a write to a file set aside by another store was refused"; },
         "early,first,second"},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string path = root + "/work/store/shared" + std::to_string (index++) + ".db";
        ASSERT_EQ (storeWithAZeroedLeafPage (path, [&] (const std::string& at) { return openStore (at); }), "");
        const std::string damaged = readWholeFile (path);

        ::testing::internal::CaptureStderr ();
        auto first = openStore (path);
        auto second = openStore (path);
        // Both stores open the damaged file before either finds the damage.
        ASSERT_TRUE (first->getStore () && second->getStore ());
        // The first finds the zeroed page, says so and sets the file aside; the second still holds
        // the file that was set aside.
        EXPECT_EQ (titles (*first, StoreTestItem::metaClass, nullptr), "(null)");
        c.meet (*second);
        first->add (makeItem ("first", 1, ""));
        EXPECT_TRUE (first->flush (true));
        second->add (makeItem ("second", 2, ""));
        EXPECT_TRUE (second->flush (true));
        EXPECT_EQ (titles (*first, StoreTestItem::metaClass, nullptr), c.expected);
        EXPECT_EQ (titles (*second, StoreTestItem::metaClass, nullptr), c.expected);
        first = nullptr;
        second = nullptr;
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        // One "is kept as" across both stores: the second follows to the fresh store rather than
        // setting that one aside too.
        EXPECT_EQ (countLines (errors, "is kept as"), 1) << errors;
        EXPECT_TRUE (readWholeFile (path + ".damaged") == damaged);
        EXPECT_FALSE (std::filesystem::exists (path + ".damaged-2")) << "the fresh store was set aside";
    }
}

/// Runs a step the moment SQLite opens a file whose name ends as given (once): what another process may do between
/// a store's first look at its file and SQLite's opening of it.
class OnSqliteOpen
{
public:
    // Replaces the "open" system call of the default VFS with opening, keeping the one it had,
    // which the destructor puts back; current and original are static because opening is a plain
    // function with no object.
    OnSqliteOpen (std::string ending, std::function<void ()> step)
    : vfs (sqlite3_vfs_find (nullptr)), ending (std::move (ending)), step (std::move (step))
    {
        original = vfs->xGetSystemCall (vfs, "open");
        current = this;
        vfs->xSetSystemCall (vfs, "open", reinterpret_cast<sqlite3_syscall_ptr> (&opening));
    }
    ~OnSqliteOpen ()
    {
        vfs->xSetSystemCall (vfs, "open", original);
        current = nullptr;
    }
    OnSqliteOpen (const OnSqliteOpen&) = delete;
    OnSqliteOpen& operator= (const OnSqliteOpen&) = delete;

private:
    static inline OnSqliteOpen* current = nullptr;
    static inline sqlite3_syscall_ptr original = nullptr;
    sqlite3_vfs* vfs;
    std::string ending;
    std::function<void ()> step;

    static int opening (const char* path, int flags, int mode)
    {
        const std::string name (path);
        // The step is exchanged for null before it runs, so it runs at most once, even when its
        // own work opens a file with the same ending.
        if (current && current->step && name.size () >= current->ending.size ()
            && name.compare (name.size () - current->ending.size (), std::string::npos, current->ending) == 0)
            std::exchange (current->step, nullptr) ();
        // Every open, matching or not, goes on to the call SQLite had before.
        return reinterpret_cast<int (*) (const char*, int, int)> (original) (path, flags, mode);
    }
};

// The step makes the first store at the moment SQLite opens the file for the second, after the
// second found no file.
TEST_F (ObjectStoreTest, TwoStoresMadeAtOnceBothWork)
{
    // The second store finds no file, and another makes the store before SQLite opens the file for the second.
    AutoPtr<DataStore> first;
    AutoPtr<DataStore> second;
    {
        OnSqliteOpen meanwhile ("/objects.db", [&] {
            first = openStore ();
            ASSERT_TRUE (first->getStore ());
        });
        second = openStore ();
        ASSERT_TRUE (second->getStore ());
    }
    ASSERT_TRUE (first);
    first->add (makeItem ("first", 1, ""));
    EXPECT_TRUE (first->flush (true));
    second->add (makeItem ("second", 2, ""));
    EXPECT_TRUE (second->flush (true)) << "the second store took a store just made for a file of its own to make";
    EXPECT_EQ (titles (*first, StoreTestItem::metaClass, nullptr), "first,second");
    EXPECT_EQ (titles (*second, StoreTestItem::metaClass, nullptr), "first,second");
}

/// SQLite's own VFS behind one that runs a step, once, the moment the store's file lets go of its n-th read
/// transaction (its lock back to none after a shared one) while no write lock was taken on it yet: another
/// process committing between two reads of an open. The default VFS while it lives; a file opened through it
/// keeps working after it, its methods then only passing the calls on.
class BetweenSqliteReads
{
public:
    // Registers a copy of the "unix" VFS as the default with xOpen replaced; with no "unix" VFS
    // nothing is registered and isRegistered answers false.
    BetweenSqliteReads (std::string ending, int reads, std::function<void ()> step)
    : ending (std::move (ending)), readsBefore (reads), step (std::move (step))
    {
        unixVfs = sqlite3_vfs_find ("unix");
        if (!unixVfs)
            return;
        wrapper = *unixVfs;
        wrapper.zName = "tyx-test-between-reads";
        wrapper.pNext = nullptr;
        wrapper.xOpen = &opening;
        current = this;
        // 1 makes it the default VFS, so the store's connections open through it.
        registered = sqlite3_vfs_register (&wrapper, 1) == SQLITE_OK;
    }
    ~BetweenSqliteReads ()
    {
        if (registered)
            sqlite3_vfs_unregister (&wrapper);
        current = nullptr;
    }
    BetweenSqliteReads (const BetweenSqliteReads&) = delete;
    BetweenSqliteReads& operator= (const BetweenSqliteReads&) = delete;

    bool isRegistered () const { return registered; }
    bool hasRun () const { return ran; }

private:
    // Static: a connection keeps its VFS and its file's methods for as long as it lives, beyond this object.
    static inline BetweenSqliteReads* current = nullptr;
    static inline sqlite3_vfs* unixVfs = nullptr;
    static inline sqlite3_vfs wrapper {};
    static inline const sqlite3_io_methods* unixMethods = nullptr;
    static inline sqlite3_io_methods watchedMethods {};
    std::string ending;
    int readsBefore;
    std::function<void ()> step;
    bool registered = false;
    const sqlite3_file* watched = nullptr;
    bool holding = false;
    bool writing = false;
    bool ran = false;
    int reads = 0;

    static int opening (sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = unixVfs->xOpen (unixVfs, name, file, flags, outFlags);
        BetweenSqliteReads* self = current;
        // Only the first main database file whose name matches is watched; journals, other files
        // and failed opens pass through unchanged.
        if (rc != SQLITE_OK || !self || self->watched || (flags & SQLITE_OPEN_MAIN_DB) == 0 || !name || !file->pMethods)
            return rc;
        const std::string path (name);
        if (path.size () < self->ending.size ()
            || path.compare (path.size () - self->ending.size (), std::string::npos, self->ending) != 0)
            return rc;
        // From here the watched file calls locking and unlocking, which pass each call to the unix
        // methods first.
        unixMethods = file->pMethods;
        watchedMethods = *file->pMethods;
        watchedMethods.xLock = &locking;
        watchedMethods.xUnlock = &unlocking;
        file->pMethods = &watchedMethods;
        self->watched = file;
        return rc;
    }
    static int locking (sqlite3_file* file, int level)
    {
        const int rc = unixMethods->xLock (file, level);
        if (BetweenSqliteReads* self = current; self && file == self->watched && rc == SQLITE_OK)
        {
            self->holding = true;
            // A lock at RESERVED or above means the open began to write; from then on no unlock
            // counts as a read.
            self->writing = self->writing || level >= SQLITE_LOCK_RESERVED;
        }
        return rc;
    }
    static int unlocking (sqlite3_file* file, int level)
    {
        const int rc = unixMethods->xUnlock (file, level);
        BetweenSqliteReads* self = current;
        // Only an unlock to NONE of the watched file, after a lock of it, ends a read.
        if (!self || file != self->watched || rc != SQLITE_OK || level != SQLITE_LOCK_NONE || !self->holding)
            return rc;
        self->holding = false;
        // Run after SQLite let go of the lock: the step's own connection takes locks on the same file.
        if (!self->writing && !self->ran && ++self->reads == self->readsBefore)
        {
            self->ran = true;
            self->step ();
        }
        return rc;
    }
};

// Each round puts the other process's open after one more read of this open, until a round where
// the step never runs because this open read the file fewer times or began to write first.
TEST_F (ObjectStoreTest, AStoreMadeByAnotherProcessDuringTheOpenIsReadAsItIs)
{
    // The other process makes the store in the empty file after each of the open's reads in turn, up to the write
    // lock under which the open would make it itself: whatever a read sees, it sees whole.
    int made = 0;
    for (int reads = 1; reads < 100; reads++)
    {
        SCOPED_TRACE ("the store is made after read " + std::to_string (reads));
        // A new file per round; its name is the ending the VFS watches.
        const std::string name = "/madeMeanwhile" + std::to_string (reads) + ".db";
        const std::string path = root + "/work/store" + name;
        AutoPtr<DataStore> other;
        AutoPtr<DataStore> store;
        bool ran = false;
        ::testing::internal::CaptureStderr ();
        {
            BetweenSqliteReads meanwhile (name, reads, [&] { other = openStore (path); });
            EXPECT_TRUE (meanwhile.isRegistered ());
            store = openStore (path);
            ran = meanwhile.hasRun ();
        }
        // When the open still made a store, both stores write to the one file and each reads the
        // other's item.
        if (ran && store->getStore ())
        {
            store->add (makeItem ("mine", 1, ""));
            EXPECT_TRUE (store->flush (true));
            other->add (makeItem ("other's", 2, ""));
            EXPECT_TRUE (other->flush (true));
            EXPECT_EQ (titles (*store, StoreTestItem::metaClass, nullptr), "mine,other's");
        }
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        // A round where the step did not run means the open reads the file fewer times than that;
        // the loop ends there.
        if (!ran)
            break;
        made++;
        EXPECT_TRUE (other && other->getStore ()) << errors;
        EXPECT_TRUE (store->getStore ()) << errors;
        EXPECT_EQ (errors, "");
    }
    // The step ran in at least two rounds, so the open read the file more than once.
    EXPECT_GT (made, 1) << "the open read its file fewer times than expected";
}

/// A flush of objects too large for the file-size limit, in a child process: SQLite ends the transaction on the
/// first write that cannot grow the file. Answers the child's exit status: 0 when the flush answered failure.
int flushBeyondAFileSizeLimit (const std::function<AutoPtr<DataStore> ()>& open, off_t limitBytes)
{
    // Answers -1 when the fork fails, 3 when the child could not set the limit, 1 when its flush
    // answered that it wrote, and 0 when it answered failure.
    const pid_t child = ::fork ();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        ::signal (SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored just above, so a write past the limit fails with an error SQLite sees
        // instead of killing the child; soft and hard limit are both limitBytes.
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t> (limitBytes);
        if (::setrlimit (RLIMIT_FSIZE, &limit) != 0)
            ::_exit (3);
        bool written = true;
        {
            auto store = open ();
            // 80 large objects of 64 KiB each are 5 MiB in all, far beyond the 512 KiB above the
            // file's size that the test leaves.
            std::string bytes (64 * 1024, '\0');
            // Large objects fill SQLite's page cache, which spills into the file while the inserts run; the
            // small ones after them would fit in what the limit leaves.
            for (int i = 0; i < 120; i++)
            {
                auto item = AutoPtr<StoreTestItem> (new StoreTestItem);
                item->setTitle (String (i < 80 ? "large" : "small"));
                item->blob = adopt<IMemoryStream> (new MemoryStream);
                for (size_t b = 0; b < bytes.size (); b++)
                    bytes[b] = static_cast<char> (b * 13 + i);
                if (i < 80)
                    item->blob->write (bytes.data (), static_cast<int32> (bytes.size ()));
                store->add (item);
            }
            // The store is released at the scope's end, before the child exits with the answer.
            written = store->flush (true);
        }
        ::_exit (written ? 1 : 0);
    }
    int status = 0;
    // -1 also when the child could not be waited for or did not exit normally, as when a signal
    // ended it.
    if (::waitpid (child, &status, 0) != child || !WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}

TEST_F (ObjectStoreTest, AWriteThatEndsTheTransactionRefusesTheRestOfIt)
{
    {
        auto store = openStore ();
        for (int i = 0; i < 3; i++)
            store->add (makeItem ("before", i, "note"));
        ASSERT_TRUE (store->flush (true));
    }
    const auto size = static_cast<off_t> (std::filesystem::file_size (databasePath));
    ::testing::internal::CaptureStderr ();
    // The limit leaves 512 KiB beyond the file that the three earlier items made.
    const int status = flushBeyondAFileSizeLimit ([&] { return openStore (); }, size + 512 * 1024);
    const std::string errors = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (status, 0) << "the flush answered that it wrote\n" << errors;
    EXPECT_NE (errors.find (databasePath), std::string::npos) << errors;
    // Not one object of the failed transaction, whole or in part.
    ::testing::internal::CaptureStderr ();
    // Reopened in this process, without the limit: only the three earlier items, none of the
    // failed flush.
    EXPECT_EQ (titles (*openStore (), StoreTestItem::metaClass, nullptr), "before,before,before");
    ::testing::internal::GetCapturedStderr ();
}

/// The schema block of the object store's README: the lines between the two markers.
std::string schemaOfTheReadme ()
{
    // The lines between the two markers, fence lines dropped; empty when the README is missing or
    // has no markers.
    std::ifstream in (Testing::sourceFolder () + "/platform/system/objectstore/README.md");
    std::string text, line;
    bool inside = false;
    while (std::getline (in, line))
    {
        if (line == "<!-- schema -->" || line == "<!-- end of schema -->")
        {
            inside = line == "<!-- schema -->";
            continue;
        }
        if (inside && line.rfind ("```", 0) != 0)
            text += line + "\n";
    }
    return text;
}

TEST_F (ObjectStoreTest, TheSqliteCommandReadsWhatWasStored)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    {
        auto store = openStore ();
        // A title with quotes and a note shaped as SQL must be stored as plain text, and
        // tyx_objects must still exist for the query below.
        auto item = makeItem ("It's \"quoted\"", 42, "x'); DROP TABLE tyx_objects; --");
        item->ratio = 2.5;
        Url url;
        url.setUrl (String ("file:///p/q.preset"), IUrl::kFile);
        item->setUrl (url);
        store->add (item);
        EXPECT_TRUE (store->flush (true));
    }
    std::string output;
    // integrity_check prints "ok" for a sound file.
    ASSERT_EQ (Testing::runCommand ("sqlite3 '" + databasePath + "' 'PRAGMA integrity_check'", output), 0);
    EXPECT_EQ (output, "ok\n");
    ASSERT_EQ (Testing::runCommand ("sqlite3 '" + databasePath + "' .schema", output), 0);
    const std::string schema = schemaOfTheReadme ();
    ASSERT_FALSE (schema.empty ());
    // The schema that sqlite3 prints must match the README's block line for line.
    EXPECT_EQ (output, schema);
    ASSERT_EQ (Testing::runCommand ("sqlite3 -separator '|' '" + databasePath
                                        + "' \"SELECT m.name, quote (m.value) FROM tyx_members m JOIN tyx_objects o "
                                          "ON o.id = m.object WHERE o.class = 'StoreTestItem' ORDER BY m.rowid\"",
                                    output),
               0);
    // Members in the order written, DataItem's five and then StoreTestItem's; the url is kept as
    // its text, and both the missing blob and the object that is no stream as NULL.
    EXPECT_EQ (output, "url|'file:///p/q.preset'\n"
                       "title|'It''s \"quoted\"'\n"
                       "useCount|0\n"
                       "lastUsed|0\n"
                       "modified|0\n"
                       "number|42\n"
                       "ratio|2.5\n"
                       "note|'x''); DROP TABLE tyx_objects; --'\n"
                       "blob|NULL\n"
                       "nothing|NULL\n");
    ASSERT_EQ (Testing::runCommand ("sqlite3 '" + databasePath + "' 'PRAGMA application_id; PRAGMA user_version; "
                                        "SELECT name, parent, mode FROM tyx_classes ORDER BY name'", output), 0);
    // application_id and user_version 1 mark the file as a store of this kind and version;
    // tyx_classes lists each class with its parent, UrlTextVersion among them, though openStore
    // registers no such class.
    EXPECT_EQ (output, "1417246803\n1\nDataItem|Object|3\nFloatCountItem|DataItem|3\nStoreTestItem|DataItem|3\n"
                       "StoreTestSubItem|StoreTestItem|3\nUrlTextVersion|Object|3\n");
}

} // namespace
} // namespace Tyx
