#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IContainer;
class IProgressNotify;
class IUrl;
class String;

/// What to search for and where: the start point and the terms, and the test a name must pass. A description
/// does not change after it was made, so the GUI thread and a search worker may read it at once.
class ISearchDescription : public IUnknown
{
public:
    virtual const IUrl& getStartPoint () const = 0;         ///< where the search begins
    virtual const String& getSearchTerms () const = 0;      ///< the text the user typed
    virtual bool matches (const String& text) const = 0;    ///< the text is a hit

    static constexpr UIDBytes iid = uidFromText ("{0cc450ad-3c9d-4f78-b232-de380de1c17e}");
};

class ISearchResultSink;

/// Runs one search on the calling thread (a search worker), handing every hit to a sink.
class ISearcher : public IUnknown
{
public:
    /// Searches until done; asks progress (when given) for isCanceled and then answers kAborted (0x80004004).
    virtual tresult find (ISearchResultSink& sink, IProgressNotify* progress) = 0;

    static constexpr UIDBytes iid = uidFromText ("{84421a01-0422-46fe-b464-04f4ecff7dab}");
};

/// Receives the hits of a search, on the searcher's thread.
class ISearchResultSink : public IUnknown
{
public:
    /// Takes over the caller's reference to the hit.
    virtual tresult addResult (IUnknown* hit) = 0;
    /// Takes every element of the container; the container's references stay with the caller.
    virtual tresult addResults (IContainer& hits) = 0;

    static constexpr UIDBytes iid = uidFromText ("{c6473d6a-35f4-44e8-bf7f-3aba84e273d2}");
};

} // namespace Tyx
