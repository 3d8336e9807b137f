#pragma once

#include "browser/search/SearchChannel.h"
#include "core/containers/UnknownList.h"
#include "tyx/system/ISearcher.h"

namespace Tyx {

/// The result sink of one search: called on the worker thread, it keeps every hit alive and posts each one as
/// a "Result" message (the message holding a reference of its own) through the search's channel to the search
/// component. Made by the component for each search; its hits are touched only by the worker while it runs.
class SearchResult : public Unknown, public ISearchResultSink
{
public:
    explicit SearchResult (SearchChannel* channel);    ///< retains the channel

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISearchResultSink
    tresult addResult (IUnknown* hit) override;
    tresult addResults (IContainer& hits) override;

    void setSearcher (ISearcher* value) { searcher.share (value); }     ///< retained
    ISearcher* getSearcher () const { return searcher; }
    int32 countHits () { return hits->count (); }

private:
    AutoPtr<ISearcher> searcher;
    AutoPtr<SearchChannel> channel;
    AutoPtr<UnknownList> hits = makeAuto<UnknownList> ();
};

} // namespace Tyx
