/*
 * Searches the current provider's start point for the typed terms on a worker thread. Each change
 * of the terms schedules a delayed "StartSearch" message, and the last deadline wins. startSearch
 * builds a description, a searcher and a fresh SearchChannel, then hands them to the worker as a
 * Job through the atomic pendingJob. From then on the worker talks to the component only through
 * messages posted on that channel. "Result" hits are queued in pendingResults and passed to the
 * viewer either directly or by the timer, and "ThreadDone" ends the search in onThreadDone, which
 * also starts any terms that arrived while an earlier search was stopping.
 */
#include "browser/search/SearchComponent.h"
#include "browser/search/ISearchProvider.h"
#include "browser/search/ISearchResultViewer.h"
#include "browser/search/SearchDescription.h"

#include "core/kernel/GuiThread.h"
#include "core/objects/Message.h"
#include "core/time/Clock.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/strings/CString.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (SearchComponent, Component);

// The row of null entries ends the table.
const SearchComponent::Row SearchComponent::commandTable[] = {
    {"Edit", "Focus Search Field", &SearchComponent::focusSearchField, 0},
    {nullptr, nullptr, nullptr, 0}};

namespace {

// The commands are registered while statics are initialised, before any component exists.
const bool searchCommandsRegistered = SearchComponent::registerCommands ();

enum SearchTags : int32
{
    kSearchTerms = 100,
    kSearchLocation = 101,
    kClear = 102,
    kCancel = 103,
    kIsSearching = 104,
    kShowResult = 105,
    kVisible = 106
};

constexpr const char* kThreadName = "Search";

} // namespace

struct SearchComponent::Job : Unknown
{
    AutoPtr<ISearcher> searcher;
    AutoPtr<SearchResult> sink;
    AutoPtr<SearchChannel> channel;
};

SearchComponent::ProgressDelegate::ProgressDelegate (SearchChannel* channel)
{
    this->channel.share (channel);
}

tresult SearchComponent::ProgressDelegate::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IProgressNotify> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool SearchComponent::ProgressDelegate::isCanceled ()
{
    return !channel || channel->isCanceled ();
}

SearchComponent::SearchComponent () : Component (String ("Search"), String ()), UserThread (kThreadName)
{
    parameters.addString (CString ("searchTerms"), kSearchTerms);
    parameters.addString (CString ("searchLocation"), kSearchLocation);
    parameters.addParam (CString ("clear"), kClear);
    parameters.addParam (CString ("cancel"), kCancel);
    parameters.addParam (CString ("isSearching"), kIsSearching);
    parameters.addParam (CString ("showResult"), kShowResult);
    parameters.addParam (CString ("visible"), kVisible);
}

SearchComponent::~SearchComponent ()
{
    // The worker may still be inside its searcher: it sees the flag, and whatever it posts from now on is
    // dropped with its references. It is never killed; it ends on its own with what it holds.
    if (channel)
    {
        channel->cancel ();
        channel->close ();
    }
    if (ISignalHandler* signals = GetSignalHandler ())
        signals->forgetObserver (this);
    stopThread (1000);
    // If the thread never took its job, the reference is released here.
    if (Job* untaken = pendingJob.exchange (nullptr))
        untaken->release ();
    stopTimer ();
}

tresult SearchComponent::queryInterface (UIDRef iid, void** object)
{
    // Asking for kSearchComponentIID gives the component itself, retained, so callers can reach
    // the class through IUnknown.
    if (UID (iid) == UID (kSearchComponentIID))
    {
        retain ();
        *object = this;
        return kResultOk;
    }
    if (answerInterface<ITimerTask> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

Object* SearchComponent::clone () const
{
    return new SearchComponent;
}

void SearchComponent::setResultViewer (ISearchResultViewer* viewer)
{
    TYX_ASSERT_GUI_THREAD ();
    resultViewer.share (viewer);
}

void SearchComponent::setSearchProvider (ISearchProvider* provider)
{
    TYX_ASSERT_GUI_THREAD ();
    // A running search belongs to the old provider, so it is canceled before the provider changes.
    cancelSearch ();
    searchProvider.share (provider);
}

void SearchComponent::reset ()
{
    TYX_ASSERT_GUI_THREAD ();
    cancelSearch ();
    searchProvider = nullptr;
    pendingResults->removeAll ();
    pendingTerms.clear ();
    startTime = 0;
    setParam (kShowResult, Variant (int64 (0)));
    setParam (kSearchTerms, Variant (String ()));
    setParam (kSearchLocation, Variant (String ()));
}

bool SearchComponent::focusSearchField (const CommandMsg&)
{
    return true;
}

bool SearchComponent::checkCommandCategory (const CString& category)
{
    return category == "Edit" || Component::checkCommandCategory (category);
}

bool SearchComponent::interpretCommand (const CommandMsg& message)
{
    return dispatchCommand (message) || Component::interpretCommand (message);
}

IView* SearchComponent::createView (const CString& name, const Variant& data, const Rect& size)
{
    if (name == "SearchResult" && resultViewer)
        return resultViewer->createView (size);
    return Component::createView (name, data, size);
}

void SearchComponent::setParam (int32 tag, const Variant& value)
{
    if (IParameter* parameter = param (tag))
        parameter->setValue (value, false);
}

String SearchComponent::getTerms () const
{
    IParameter* terms = param (kSearchTerms);
    const Variant value = terms ? terms->getValue () : Variant ();
    // A value that is not a string counts as no terms.
    return value.isString () ? String (value.getString ()) : String ();
}

tresult SearchComponent::paramChanged (IParameter* parameter)
{
    TYX_ASSERT_GUI_THREAD ();
    switch (parameter ? parameter->getTag () : -1)
    {
    case kSearchTerms:
    {
        IParameter* shown = param (kShowResult);
        // While results are shown a new search follows after 300 ms, otherwise after 800 ms.
        scheduleSearch (shown && shown->getValue ().getInt () != 0 ? 300 : 800);
        return kResultTrue;
    }
    case kClear:
        setParam (kSearchTerms, Variant (String ()));
        // A delay of 0 still goes through "StartSearch", so cleared terms hide the result there.
        scheduleSearch (0);
        return kResultTrue;
    case kCancel:
        cancelSearch ();
        return kResultTrue;
    default:
        return Component::paramChanged (parameter);
    }
}

void SearchComponent::postToSelf (const char* id, int32 delay)
{
    if (auto* message = new Message (CString (id)))
        message->post (this, delay);
}

void SearchComponent::scheduleSearch (int32 delay)
{
    // Each change pushes the deadline later. With changes at 0 and 500 ms the deadlines are 800
    // and 1300; the message due at 800 finds 500 ms left and is posted again.
    startTime = Clock::get ().now () + delay;
    postToSelf ("StartSearch", delay);
}

void SearchComponent::notify (ISubject* subject, IMessage& message)
{
    TYX_ASSERT_GUI_THREAD ();
    const CString id = message.getID ();
    if (id == "StartSearch")
    {
        // An earlier message started the search already: the last change of the terms starts exactly one.
        if (startTime == 0)
            return;
        // The difference is taken in 32 bits without sign and then read as signed, so it stays
        // right when the clock values wrap, as long as the wait is under about 24 days.
        const int32 remaining = static_cast<int32> (static_cast<uint32> (startTime) - static_cast<uint32> (Clock::get ().now ()));
        if (remaining > 0)
        {
            postToSelf ("StartSearch", remaining);
            return;
        }
        startTime = 0;
        startSearch (getTerms ());
    }
    else if (id == "Result")
    {
        IUnknown* hit = message.getArg (0).getObject ();
        // The hit is retained before it is queued.
        if (hit)
            hit->retain ();
        pendingResults->add (hit, false);
        // Only the first directResultLimit - 1 hits reach the viewer at once; later ones wait for
        // the timer's batches.
        if (++resultCount < directResultLimit)
            flushResults ();
    }
    else if (id == "ThreadDone")
    {
        const Variant value = message.getArg (0);
        // A nonzero argument, whether it arrives as a float or an integer, means the search was
        // canceled.
        onThreadDone ((value.isFloat () ? static_cast<int64> (value.getFloat ()) : value.getInt ()) != 0);
    }
    else
        Component::notify (subject, message);
}

void SearchComponent::startSearch (const String& terms)
{
    cancelSearch ();
    // A search that is still stopping keeps the terms, and onThreadDone starts them once the
    // worker has ended.
    if (searchState != kIdle)
    {
        pendingTerms = terms;
        return;
    }
    if (!searchProvider || terms.isEmpty ())
    {
        // Empty terms or no provider end with the result hidden and nothing started.
        hideResult ();
        return;
    }
    // The provider is held locally so it stays alive through the calls below even if the member
    // changes.
    AutoPtr<ISearchProvider> provider = searchProvider;
    const IUrl& start = provider->getStartPoint ();
    setParam (kSearchLocation, Variant (start.getPath ()));
    AutoPtr<ISearchDescription> description = adopt (createSearchDescription (start, terms));
    // If the description or the searcher cannot be made, the state stays idle and nothing is shown
    // as searching.
    if (!description)
        return;
    AutoPtr<ISearcher> searcher = adopt (provider->createSearcher (*description));
    if (!searcher)
        return;

    // Each search gets a new channel, so messages from an earlier worker, whose channel is closed,
    // cannot mix with this one.
    channel = makeAuto<SearchChannel> (static_cast<IObserver*> (this));
    currentResult = makeAuto<SearchResult> (channel);
    currentResult->setSearcher (searcher);
    if (resultViewer)
        resultViewer->beginResults (*description, provider);
    resultCount = 0;
    searchState = kSearching;
    setParam (kIsSearching, Variant (int64 (1)));
    pendingResults->removeAll ();
    pendingTerms.clear ();
    setParam (kShowResult, Variant (int64 (1)));

    auto job = makeAuto<Job> ();
    job->searcher = searcher;
    job->sink = currentResult;
    job->channel = channel;
    // A job that no worker has taken yet is replaced, and its reference is released.
    if (Job* stale = pendingJob.exchange (job.detach ()))
        stale->release ();
    startThread (1, -1);
    startTimer (batchInterval, true);
}

int SearchComponent::run ()
{
    // Everything this search needs, taken at once: from here on the component is never touched.
    AutoPtr<Job> job = adopt (pendingJob.exchange (nullptr));
    if (!job)
        return 0;
    if (job->searcher && job->sink)
    {
        auto delegate = makeAuto<ProgressDelegate> (job->channel);
        // The delegate reports the search as canceled once the component cancels or closes the
        // channel, so the searcher can stop early.
        job->searcher->find (*job->sink, delegate);
    }
    // "ThreadDone" carries 1 when the search was canceled; after close it is dropped like every
    // other post.
    job->channel->post (new Message (CString ("ThreadDone"), Variant (int64 (job->channel->isCanceled () ? 1 : 0))));
    return 0;
}

void SearchComponent::onIdleTimer ()
{
    flushResults ();
}

void SearchComponent::flushResults ()
{
    if (pendingResults->isEmpty ())
        return;
    if (resultViewer)
        resultViewer->addResults (*pendingResults);
    pendingResults->removeAll ();
}

void SearchComponent::cancelSearch ()
{
    // Only a running search can be canceled; while the state is kStopping, further calls do
    // nothing.
    if (searchState != kSearching)
        return;
    if (isThreadStarted ())
    {
        // With the thread running, the search only ends when its "ThreadDone" arrives; until then
        // the state is kStopping.
        searchState = kStopping;
        if (channel)
            channel->cancel ();
        requestTerminate ();
    }
    else
        onThreadDone (true);
}

void SearchComponent::onThreadDone (bool canceled)
{
    // The wait covers a worker that has posted "ThreadDone" but not yet returned.
    stopThread (5000);
    if (Job* untaken = pendingJob.exchange (nullptr))
        untaken->release ();
    stopTimer ();
    // Hits still queued reach the viewer before endResults.
    flushResults ();
    setParam (kIsSearching, Variant (int64 (0)));
    if (resultViewer)
        resultViewer->endResults (canceled);
    if (canceled)
        hideResult ();
    // The state must be idle before the restart below, because startSearch only starts from kIdle.
    searchState = kIdle;
    if (channel)
    {
        // The channel is closed, so any late post from this worker is dropped.
        channel->close ();
        channel = nullptr;
    }
    if (!pendingTerms.isEmpty ())
    {
        // The terms are copied because startSearch clears pendingTerms while it still uses the
        // terms it was given.
        const String terms = pendingTerms;
        startSearch (terms);
    }
}

void SearchComponent::hideResult ()
{
    // Dropping the current result also drops the component's reference to its searcher.
    currentResult = nullptr;
    setParam (kShowResult, Variant (int64 (0)));
}

} // namespace Tyx
