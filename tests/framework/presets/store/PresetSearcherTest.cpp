/*
 * Tests PresetStore::PresetSearcher. A search description gives a category url as the start point
 * plus title terms, and the searcher queries the data store and hands each hit to a result sink. A
 * progress object can cancel the search as it runs. SearchDescription and CollectingSink are small
 * implementations of the interfaces the searcher takes. The fixture's search helper turns the
 * sink's hits into a comma list of file names, in store order. The cases cover "*" terms matched
 * against titles within a category, cancellation before and after a first hit, and a search on a
 * worker thread while this thread adds presets.
 */
#include "framework/presets/PresetStoreFixture.h"
#include "framework/presets/TestPreset.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/store/PresetStore.h"
#include "support/QuietProgress.h"
#include "tyx/system/IProgressNotify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace Tyx {
namespace {

using Testing::QuietProgress;
using Testing::TestPreset;

class SearchDescription : public Unknown, public ISearchDescription
{
public:
    // The path of the start point names the category; the terms are matched against titles.
    SearchDescription (const Url& start, const char* terms) : start (start), terms (terms) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<ISearchDescription> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    const IUrl& getStartPoint () const override { return start; }
    const String& getSearchTerms () const override { return terms; }
    // Accepts every name, so only the store query decides what is a hit.
    bool matches (const String&) const override { return true; }

private:
    Url start;
    String terms;
};

class CollectingSink : public Unknown, public ISearchResultSink
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<ISearchResultSink> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Hits are kept in the order they arrive, which is the order the search helper reports them
    // in.
    tresult addResult (IUnknown* hit) override
    {
        results.push_back (AutoPtr<IUnknown> (hit));
        return kResultOk;
    }
    // Containers of results are dropped without an error, so the tests see only the hits passed to
    // addResult.
    tresult addResults (IContainer&) override { return kResultOk; }

    std::vector<AutoPtr<IUnknown>> results;
};

/// Cancels once the sink holds a given number of results.
class CancellingProgress : public QuietProgress
{
public:
    CancellingProgress (CollectingSink& sink, size_t after) : sink (sink), after (after) {}

    // Cancels as soon as the sink holds after results; with after at 0, the very first check
    // cancels.
    bool isCanceled () override { return sink.results.size () >= after; }

private:
    CollectingSink& sink;
    size_t after;
};

class PresetSearcherTest : public Testing::PresetStoreFixture
{
protected:
    // Each call opens its own PresetStore on the fixture's data store and adds one preset with
    // this title and category.
    void addPreset (const char* file, const char* title, const char* category)
    {
        PresetStore store (*dataStore);
        auto preset = makeAuto<TestPreset> (title, std::initializer_list<std::pair<const char*, Variant>> {
            {"Document:Title", Variant (String (title), true)}, {"Class:Category", Variant (String (category), true)}});
        store.add (makeFile (file), *preset);
    }

    void addAll ()
    {
        addPreset ("1.preset", "ab", "Pads");
        addPreset ("2.preset", "xaybz", "Pads");
        addPreset ("3.preset", "ba", "Pads");
        addPreset ("4.preset", "Deep bass", "Pads");
        addPreset ("5.preset", "ab", "Keys");
        // An empty category: this preset is found only from an empty start path.
        addPreset ("6.preset", "no category", "");
        // A backslash and a percent sign in titles check that the terms are matched literally.
        addPreset ("7.preset", "AC\\DC", "Pads");
        addPreset ("8.preset", "500 wet", "Pads");
        addPreset ("9.preset", "50% wet", "Pads");
    }

    static Url startPoint (const char* path)
    {
        Url url;
        // The "category" protocol, with the category as a folder path, sets the scope of the
        // search.
        url.setProtocol (String ("category"));
        url.setPath (String (path), IUrl::kFolder);
        return url;
    }

    /// The files found, by name, in store order; and the search's answer.
    std::string search (const char* path, const char* terms, tresult& result, IProgressNotify* progress = nullptr,
                        CollectingSink* given = nullptr)
    {
        auto description = makeAuto<SearchDescription> (startPoint (path), terms);
        auto searcher = makeAuto<PresetStore::PresetSearcher> (description, *dataStore);
        auto own = makeAuto<CollectingSink> ();
        // A sink given by the caller can be watched during the search; CancellingProgress reads
        // its count.
        CollectingSink& sink = given ? *given : *own;
        result = searcher->find (sink, progress);
        std::string names;
        for (const auto& hit : sink.results)
        {
            auto* url = unknownCast<Url> (hit);
            String name;
            // A url hit gives its name without the extension ("1.preset" becomes "1"). A
            // PresetDescriptor leaves the name empty, and a hit that is not a url shows as "?".
            if (url && !unknownCast<PresetDescriptor> (hit))
                url->getName (name, false);
            names += (names.empty () ? "" : ",") + (url ? ascii (name) : std::string ("?"));
        }
        return names;
    }
};

TEST_F (PresetSearcherTest, FindsTheWordsInOrderWithinTheCategory)
{
    addAll ();
    struct Case { const char* path; const char* terms; const char* expected; };
    // "a*b" matches titles with an a and later a b ("ab", "xaybz") but not "ba". Only presets of
    // the start point's category count.
    const Case cases[] = {
        {"Pads", "a*b", "1,2"},         // ab and xaybz, not ba
        {"Pads", "bass", "4"},
        {"Pads", "", "1,2,3,4,7,8,9"},
        {"", "", "6"},                  // an empty start path: presets without a category
        {"Keys", "a*b", "5"},
        {"Pads", "Bass", ""},           // letter case counts
        {"Pads", "C\\D", "7"},           // "\\" and "%" are what they are, not the store's escape and wildcard
        {"Pads", "50%", "9"},
        {"Pads", "0%*t", "9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.path) + " / " + c.terms);
        // The result starts as failed, so kResultOk afterwards shows that find set it.
        tresult result = kResultFailed;
        EXPECT_EQ (search (c.path, c.terms, result), c.expected);
        EXPECT_EQ (result, kResultOk);
    }
    // Each "*" becomes "%" and a "%" is put at each end, so "a*b" becomes "%a%b%": the title
    // contains a, then b.
    EXPECT_EQ (PresetStore::PresetSearcher::makeTitlePattern (String ("a*b")), String ("%a%b%"));
}

TEST_F (PresetSearcherTest, CancellationAnswersAbortedBeforeAndAfterAFirstResult)
{
    addAll ();
    // With after at 0, the search is canceled before any hit; with 1, it is canceled right after
    // the first.
    for (size_t after : {0u, 1u})
    {
        SCOPED_TRACE (after);
        auto sink = makeAuto<CollectingSink> ();
        auto progress = makeAuto<CancellingProgress> (*sink, after);
        tresult result = kResultOk;
        search ("Pads", "", result, progress, sink);
        // A canceled search gives this answer, not kResultOk, whether or not a hit came first.
        EXPECT_EQ (result, static_cast<tresult> (0x80004004));
        // The sink holds exactly as many hits as had arrived when the cancel came.
        EXPECT_EQ (sink->results.size (), after);
    }
}

TEST_F (PresetSearcherTest, ASearchOnAWorkerMeetsFlushesOnThisThread)
{
    addAll ();
    // Flags and counters shared between the worker's loop and this thread.
    std::atomic<bool> stop {false};
    std::atomic<int> searches {0};
    std::atomic<bool> wrong {false};
    std::thread worker ([&] {
        while (!stop.load ())
        {
            tresult result = kResultFailed;
            // Each search on the worker builds its own searcher on the same data store this thread
            // writes to.
            const std::string found = search ("Pads", "a*b", result);
            // Every search sees the two first hits; later ones may have joined.
            if (result != kResultOk || found.rfind ("1,2", 0) != 0)
                wrong = true;
            // Counted after the check, so a search is counted only once it has finished.
            searches++;
        }
    });
    PresetStore store (*dataStore);
    // Twenty more presets titled "a then b" in "Pads", each a match for "a*b", written while the
    // worker searches.
    for (int i = 0; i < 20; i++)
    {
        auto preset = makeAuto<TestPreset> ("more", std::initializer_list<std::pair<const char*, Variant>> {
            {"Document:Title", Variant (String ("a then b"), true)}, {"Class:Category", Variant (String ("Pads"), true)}});
        store.add (makeFile ("more" + std::to_string (i) + ".preset"), *preset);
    }
    // At least one search ran beside the writes (bounded wait).
    for (int i = 0; i < 1000 && searches.load () < 2; i++)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    // Stops the worker's loop; join waits for the search that is still running.
    stop = true;
    worker.join ();
    EXPECT_GE (searches.load (), 1);
    EXPECT_FALSE (wrong.load ());
    tresult result = kResultFailed;
    const std::string all = search ("Pads", "a*b", result);
    // The two first hits plus the 20 added give 22 names, joined by 21 commas.
    EXPECT_EQ (std::count (all.begin (), all.end (), ','), 21);
}

} // namespace
} // namespace Tyx
