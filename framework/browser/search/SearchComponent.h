#pragma once

#include "app/commands/CommandDispatcher.h"
#include "app/components/Component.h"
#include "app/gui/IdleClient.h"
#include "app/progress/AbstractProgressNotify.h"
#include "browser/search/SearchChannel.h"
#include "browser/search/SearchResult.h"
#include "core/containers/UnknownList.h"
#include "core/threads/UserThread.h"

#include <atomic>

namespace Tyx {

class ISearchProvider;
class ISearchResultViewer;

/// The child "Search" of a browser: the search field's parameters, a delayed start while the user types, one
/// search at a time on the worker thread "Search", and the hits handed to the result viewer (the first 49 as
/// they arrive, later ones every 500 ms). Everything but the worker runs on the GUI thread; the worker reaches
/// it only through posted messages ("Result", "ThreadDone") over the search's channel.
class SearchComponent : public Component,
                        public CommandDispatcher<SearchComponent>,
                        public Threading::UserThread,
                        public IdleClient
{
    TYX_DECLARE_CLASS (SearchComponent, Component)

public:
    /// The worker's view of the cancel request: it asks the search's channel, never the component.
    class ProgressDelegate : public Unknown, public AbstractProgressNotify
    {
    public:
        explicit ProgressDelegate (SearchChannel* channel);   ///< retains the channel

        // IUnknown
        tresult queryInterface (UIDRef iid, void** object) override;
        uint32 retain () override { return Unknown::retain (); }
        uint32 release () override { return Unknown::release (); }

        // IProgressNotify
        bool isCanceled () override;

    private:
        AutoPtr<SearchChannel> channel;
    };

    /// Where searchState stands.
    enum State : int32
    {
        kIdle = 0,
        kSearching = 1,
        kStopping = 2
    };

    SearchComponent ();
    ~SearchComponent () override;

    // The public operations are the GUI thread's; the worker runs `run` only.
    void setResultViewer (ISearchResultViewer* viewer);     ///< retained
    ISearchResultViewer* getResultViewer () const { return resultViewer; }  ///< borrowed; null when none
    void setSearchProvider (ISearchProvider* provider);     ///< cancels the running search; retained
    ISearchProvider* getSearchProvider () const { return searchProvider; }  ///< borrowed; null when none
    /// Cancels, forgets the provider, the pending hits and terms, and empties the field and location.
    void reset ();

    int32 getSearchState () const { return searchState; }
    SearchResult* getCurrentResult () const { return currentResult; }

    static const Row commandTable[];
    bool focusSearchField (const CommandMsg& message);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // Object
    Object* clone () const override;            ///< a new search component of its own: nothing is shared
    void notify (ISubject* subject, IMessage& message) override;

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;

    // IViewFactory
    IView* createView (const CString& name, const Variant& data, const Rect& size) override;

    // ICommandHandler
    bool checkCommandCategory (const CString& category) override;
    bool interpretCommand (const CommandMsg& message) override;

    // UserThread
    int run () override;

    // IdleClient
    void onIdleTimer () override;

    /// The identifier that answers the component itself.
    static constexpr UIDBytes kSearchComponentIID = uidFromText ("{75fc3c28-7885-4522-b2d8-a6e8b00d4546}");

protected:
    // GUI thread only, from here to the end: the worker sees none of these (it gets its Job).
    int32 batchInterval = 500;
    int32 directResultLimit = 50;
    AutoPtr<ISearchResultViewer> resultViewer;
    AutoPtr<ISearchProvider> searchProvider;
    AutoPtr<SearchResult> currentResult;
    AutoPtr<UnknownList> pendingResults = makeAuto<UnknownList> ();
    String pendingTerms;
    int64 startTime = 0;
    int32 resultCount = 0;
    int32 searchState = kIdle;

private:
    /// What the worker takes over at its start: searcher, sink and channel of one search.
    struct Job;

    // The one member shared with the worker: the GUI thread stores a job, whichever side exchanges it first
    // owns it (the worker at its start, the GUI thread for a search that never started).
    std::atomic<Job*> pendingJob {nullptr};
    // GUI thread only.
    AutoPtr<SearchChannel> channel;             ///< of the running search, or null

    IParameter* param (int32 tag) const { return findParameterByTag (tag); }
    void setParam (int32 tag, const Variant& value);
    String getTerms () const;
    void scheduleSearch (int32 delay);
    void startSearch (const String& terms);
    void cancelSearch ();
    void onThreadDone (bool canceled);
    void flushResults ();
    void hideResult ();
    void postToSelf (const char* id, int32 delay);
};

} // namespace Tyx
