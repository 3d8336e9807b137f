// The search component with a real worker (a Threading::UserThread) and scripted searchers.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/search/ISearchResultViewer.h"
#include "browser/search/SearchComponent.h"
#include "browser/search/SearchProvider.h"

#include "tyx/core/containers/IContainer.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IGUI.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/ISignalHandler.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A hit that counts the live ones, so a test sees late hits freed.
class CountedHit : public Unknown
{
public:
    // The count is atomic because hits are made on the worker thread and freed wherever the last
    // reference ends.
    static std::atomic<int> live;
    CountedHit () { live++; }
    ~CountedHit () override { live--; }
};
std::atomic<int> CountedHit::live {0};

/// What a scripted searcher does on the worker: hits to add, then how it ends.
struct Script
{
    int hits = 0;
    bool blockUntilCanceled = false;        ///< polls the notifier until it asks to stop
    bool blockUntilReleased = false;        ///< waits for `release`, whatever the notifier says
    int ignoreMilliseconds = 0;             ///< keeps working this long without asking the notifier
    int lateHits = 0;                       ///< added after that
    // The test sets this flag, and teardown sets it too, so that a searcher waiting on it returns.
    std::atomic<bool> release {false};
    // Set when find starts, so a test can wait until the worker is inside the searcher before it
    // cancels or destroys.
    std::atomic<bool> inside {false};
    std::atomic<bool> hitsAdded {false};    ///< the first hits are all posted
    std::atomic<bool> finished {false};
    // Counts the calls of find on the worker.
    std::atomic<int> calls {0};
};

class ScriptedSearcher : public Unknown, public ISearcher
{
public:
    explicit ScriptedSearcher (Script& script) : script (script) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearcher> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Posts the first hits and then blocks as the script says. Each wait is bounded by a shared
    // 10-second deadline, so a broken cancel ends the wait instead of hanging. The late hits are
    // posted after that.
    tresult find (ISearchResultSink& sink, IProgressNotify* progress) override
    {
        script.calls++;
        script.inside = true;
        for (int i = 0; i < script.hits; i++)
            sink.addResult (new CountedHit);
        script.hitsAdded = true;
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
        // Polls every millisecond. A null notifier never counts as a cancel, so the loop then ends
        // only at the deadline.
        while (script.blockUntilCanceled && !(progress && progress->isCanceled ()) && std::chrono::steady_clock::now () < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        while (script.blockUntilReleased && !script.release && std::chrono::steady_clock::now () < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        if (script.ignoreMilliseconds > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (script.ignoreMilliseconds));
        for (int i = 0; i < script.lateHits; i++)
            sink.addResult (new CountedHit);
        script.finished = true;
        // The result looks at the notifier only at the end, so a searcher that ignored the cancel
        // still reports kAborted if a cancel came meanwhile.
        return progress && progress->isCanceled () ? kAborted : kResultOk;
    }

private:
    Script& script;
};

/// A provider whose searchers follow the script; with `none` it makes none.
class ScriptedProvider : public SearchProviderBase
{
public:
    ScriptedProvider (Script& script, const Url& start) : SearchProviderBase (start), script (script) {}

    // The terms are recorded even when `none` makes no searcher, so a test sees that a search was
    // asked for.
    ISearcher* createSearcher (ISearchDescription& description) override
    {
        terms.push_back (MutableCString (description.getSearchTerms ()).str ());
        return none ? nullptr : new ScriptedSearcher (script);
    }

    Script& script;
    bool none = false;
    std::vector<std::string> terms;         ///< of every searcher asked for
};

/// Records what the component shows: each batch's size, the begins and ends.
class RecordingViewer : public Unknown, public ISearchResultViewer
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISearchResultViewer> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    IView* createView (const Rect&) override { return nullptr; }
    void beginResults (ISearchDescription&, ISearchProvider*) override { events.push_back ("begin"); }
    void endResults (bool canceled) override { events.push_back (canceled ? "end canceled" : "end"); }
    // Counts the non-null hits of one batch and records the count as one event, so a batch of
    // eleven shows as "11".
    void addResults (IContainer& hits) override
    {
        int count = 0;
        AutoPtr<IUnknownIterator> iterator = adopt (hits.createIterator ());
        while (iterator && !iterator->done ())
            if (iterator->nextUnknown ())
                count++;
        events.push_back (std::to_string (count));
    }

    std::vector<std::string> events;
};

class SearchComponentTest : public BrowserTest
{
protected:
    // The viewer and the provider are set before any terms are typed. The provider's start folder
    // is Library in the work folder, which becomes the shown search location.
    void SetUp () override
    {
        BrowserTest::SetUp ();
        viewer = makeAuto<RecordingViewer> ();
        provider = makeAuto<ScriptedProvider> (script, fileUrl (work ("Library"), IUrl::kFolder));
        component = makeAuto<SearchComponent> ();
        component->setResultViewer (viewer);
        component->setSearchProvider (provider);
    }
    void TearDown () override
    {
        // The release is set before the component is dropped, so a searcher waiting on it returns.
        // The flush then delivers whatever the worker left queued.
        script.release = true;
        component = nullptr;
        GetSignalHandler ()->flush ();
        BrowserTest::TearDown ();
    }

    IParameter& param (const char* name) { return *component->findParameter (CString (name)); }
    int64 value (const char* name) { return param (name).getValue ().getInt (); }

    // Sets the searchTerms parameter with the second argument true, as typing into the field
    // would.
    void type (const char* text) { param ("searchTerms").setValue (Variant (String (text)), true); }
    void advance (int64 milliseconds) { clock.advance (milliseconds); }

    /// Delivers what is queued and turns the loop until the condition holds; false after the deadline.
    bool pumpUntil (const std::function<bool ()>& condition, int seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (seconds);
        while (!condition ())
        {
            if (std::chrono::steady_clock::now () > deadline)
                return false;
            GetSignalHandler ()->waitForPending (5);
            GetSignalHandler ()->flush ();
        }
        return true;
    }

    // Idle is the state both before a search starts and after one has fully stopped.
    bool idle () { return component->getSearchState () == SearchComponent::kIdle; }

    Script script;
    AutoPtr<RecordingViewer> viewer;
    AutoPtr<ScriptedProvider> provider;
    AutoPtr<SearchComponent> component;
    FakeClock clock {10000};
};

// Checks that each key restarts the delay. Keys at 0, 100 and 200 ms on the fake clock start
// nothing until 300 ms after the last one: at 299 ms nothing has started, and at 300 ms only "tak"
// is searched.
TEST_F (SearchComponentTest, TypingStartsOneSearchForTheLastTermsAfterTheDelay)
{
    script.hits = 3;
    param ("showResult").setValue (Variant (int64 (1)), false);     // a result is shown: 300 ms
    type ("t");
    advance (100);
    type ("ta");
    advance (100);
    type ("tak");
    GetSignalHandler ()->flush ();          // every message arrives early and waits again
    EXPECT_TRUE (provider->terms.empty ());
    advance (299);
    GetSignalHandler ()->flush ();
    EXPECT_TRUE (provider->terms.empty ());
    advance (1);
    ASSERT_TRUE (pumpUntil ([&] { return !provider->terms.empty () && idle (); }));
    for (int i = 0; i < 5; i++)
        GetSignalHandler ()->flush ();      // the late messages of earlier keys start nothing
    EXPECT_EQ (provider->terms, (std::vector<std::string> {"tak"}));
    // With 3 hits, each one reaches the viewer as its own batch of 1.
    EXPECT_EQ (viewer->events, (std::vector<std::string> {"begin", "1", "1", "1", "end"}));
    EXPECT_EQ (value ("showResult"), 1);
    EXPECT_EQ (value ("isSearching"), 0);
    String location;
    param ("searchLocation").toString (location);
    // The location shown is the Library path without its first character.
    EXPECT_EQ (location, String (work ("Library").substr (1).c_str ()));
}

// With 60 hits, the first 49 arrive one at a time and the other 11 arrive in one batch before
// "end", which makes 49 + 11 = 60.
TEST_F (SearchComponentTest, FirstHitsArriveOneByOneAndTheRestInBatchesBeforeTheEnd)
{
    script.hits = 60;
    type ("take");
    advance (800);
    ASSERT_TRUE (pumpUntil ([&] { return idle () && !viewer->events.empty (); }));
    std::vector<std::string> expected = {"begin"};
    for (int i = 0; i < 49; i++)
        expected.push_back ("1");
    expected.push_back ("11");
    expected.push_back ("end");
    EXPECT_EQ (viewer->events, expected);
    EXPECT_EQ (component->getCurrentResult ()->countHits (), 60);
}

// With 55 hits and the searcher blocked, 49 hits arrive singly and 6 wait. Advancing the fake
// clock 500 ms lets one turn of the GUI loop run the batch timer, which delivers the 6 while the
// worker still blocks.
TEST_F (SearchComponentTest, TheLoopRunsItsTimersWhileTheSearcherBlocks)
{
    script.hits = 55;
    script.blockUntilReleased = true;
    type ("take");
    advance (800);
    ASSERT_TRUE (pumpUntil ([&] { return script.hitsAdded.load (); }));
    GetSignalHandler ()->flush ();                  // every hit posted so far arrives
    ASSERT_EQ (viewer->events.size (), 50u);        // begin and 49 single hits; six wait for the timer
    EXPECT_EQ (value ("isSearching"), 1);
    advance (500);
    ASSERT_TRUE (GetGUI ()->runOnce ());    // the batch timer: the six waiting hits
    ASSERT_EQ (viewer->events.size (), 51u);
    EXPECT_EQ (viewer->events.back (), "6");
    script.release = true;
    ASSERT_TRUE (pumpUntil ([&] { return idle (); }));
    EXPECT_EQ (viewer->events.back (), "end");
}

// The cancel puts the component into kStopping at once. It reaches idle only after the worker
// returns, and the viewer then sees "end canceled".
TEST_F (SearchComponentTest, CancelEndsTheSearchAndHidesTheResult)
{
    script.blockUntilCanceled = true;
    type ("take");
    advance (800);
    ASSERT_TRUE (pumpUntil ([&] { return script.inside.load (); }));
    param ("cancel").setValue (Variant (int64 (1)), true);
    EXPECT_EQ (component->getSearchState (), SearchComponent::kStopping);
    ASSERT_TRUE (pumpUntil ([&] { return idle (); }));
    EXPECT_EQ (viewer->events, (std::vector<std::string> {"begin", "end canceled"}));
    EXPECT_EQ (value ("showResult"), 0);
    EXPECT_EQ (value ("isSearching"), 0);
    // After a cancel the result is dropped as well as hidden.
    EXPECT_EQ (component->getCurrentResult (), nullptr);
}

// New terms during a search cancel it first and start the second search only after it stopped,
// which gives the events begin, end canceled, begin.
TEST_F (SearchComponentTest, NewTermsDuringASearchStartOnceItStopped)
{
    script.blockUntilCanceled = true;
    type ("first");
    advance (800);
    ASSERT_TRUE (pumpUntil ([&] { return script.inside.load (); }));
    type ("second");
    advance (300);
    ASSERT_TRUE (pumpUntil ([&] { return provider->terms.size () == 2; }));
    EXPECT_EQ (provider->terms, (std::vector<std::string> {"first", "second"}));
    EXPECT_EQ (viewer->events, (std::vector<std::string> {"begin", "end canceled", "begin"}));
    // The second searcher also blocks until cancelled, so reset stops it before teardown.
    component->reset ();
    ASSERT_TRUE (pumpUntil ([&] { return idle (); }));
}

// Clear hides the result and asks the provider for nothing. When the provider makes no searcher,
// the terms are recorded once, but the viewer gets no begin and the component stays idle.
TEST_F (SearchComponentTest, ClearAndAMissingSearcherStartNoThread)
{
    param ("showResult").setValue (Variant (int64 (1)), false);
    param ("clear").setValue (Variant (int64 (1)), true);
    GetSignalHandler ()->flush ();
    EXPECT_EQ (value ("showResult"), 0);
    EXPECT_TRUE (provider->terms.empty ());

    provider->none = true;
    type ("take");
    advance (800);
    GetSignalHandler ()->flush ();
    EXPECT_EQ (provider->terms.size (), 1u);
    EXPECT_TRUE (idle ());
    EXPECT_EQ (value ("isSearching"), 0);
    EXPECT_TRUE (viewer->events.empty ());
    String location;
    param ("searchLocation").toString (location);
    EXPECT_FALSE (location.isEmpty ());

    // The Edit command "Focus Search Field" is taken, and the Edit category is claimed by the
    // component.
    CommandMsg focus;
    focus.category = "Edit";
    focus.name = "Focus Search Field";
    EXPECT_TRUE (component->interpretCommand (focus));
    EXPECT_TRUE (component->checkCommandCategory (CString ("Edit")));
}

// Dropping the component while the searcher blocks on the cancel flag cancels it. The searcher has
// already finished right after the assignment, and all 70 hits are freed once the queued messages
// are delivered.
TEST_F (SearchComponentTest, DestroyedWhileTheSearcherBlocksTheWorkerEndsAndItsHitsAreFreed)
{
    script.hits = 70;
    script.blockUntilCanceled = true;
    type ("take");
    advance (800);
    ASSERT_TRUE (pumpUntil ([&] { return script.inside.load (); }));
    component = nullptr;
    EXPECT_TRUE (script.finished.load ());
    EXPECT_TRUE (pumpUntil ([&] { return CountedHit::live == 0; }));
}

// This searcher ignores the cancel for 1500 ms and then posts 20 late hits. Those hits are freed
// once the worker ends after the component is gone.
TEST_F (SearchComponentTest, DestroyedWhileTheSearcherIgnoresTheFlagTheLateHitsAreFreed)
{
    script.hits = 5;
    script.ignoreMilliseconds = 1500;
    script.lateHits = 20;
    type ("take");
    advance (800);
    ASSERT_TRUE (pumpUntil ([&] { return script.inside.load (); }));
    component = nullptr;                    // waits 1000 ms, then leaves the worker to end on its own
    EXPECT_TRUE (pumpUntil ([&] { return script.finished.load () && CountedHit::live == 0; }));
    // The worker's own reference count ends with it; give it the moment to leave run.
    EXPECT_TRUE (pumpUntil ([&] { return CountedHit::live == 0; }));
}

} // namespace
