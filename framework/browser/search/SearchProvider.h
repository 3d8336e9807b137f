#pragma once

#include "browser/search/ISearchProvider.h"
#include "core/containers/UnknownList.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "tyx/system/ISearcher.h"

namespace Tyx {

/// A provider with a title and a start point that makes no searcher; derived classes make theirs.
class SearchProviderBase : public Object, public ISearchProvider
{
public:
    explicit SearchProviderBase (const IUrl& startPoint);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // ISearchProvider
    const String& getTitle () override { return title; }
    const IUrl& getStartPoint () override { return startPoint; }
    ISearcher* createSearcher (ISearchDescription&) override { return nullptr; }
    void prepareResultItem (IUnknown*, IUnknown*) override {}

protected:
    String title;
    Url startPoint;
};

/// Searches several providers at once: one searcher that runs each child's in turn.
class MultiSearchProvider : public SearchProviderBase
{
public:
    /// Runs the child searchers in order until one is cancelled.
    class MultiSearcher : public Object, public ISearcher
    {
    public:
        // IUnknown
        tresult queryInterface (UIDRef iid, void** object) override;
        uint32 retain () override { return Object::retain (); }
        uint32 release () override { return Object::release (); }

        /// Takes over the caller's reference.
        void addSearcher (ISearcher* searcher) { searchers->add (searcher, false); }
        int32 countSearchers () { return searchers->count (); }

        // ISearcher
        /// kAborted as soon as the notifier asks to stop before a child; else 1 when every child answered 0,
        /// 0 when one did not.
        tresult find (ISearchResultSink& sink, IProgressNotify* progress) override;

    private:
        AutoPtr<UnknownList> searchers = makeAuto<UnknownList> ();
    };

    MultiSearchProvider ();

    /// Appends a child, taking over the caller's reference.
    void addSearchProvider (IUnknown* provider) { providers->add (provider, false); }

    // ISearchProvider
    /// A multi-searcher over the children's searchers for plain descriptions of the same terms (also when it
    /// holds none).
    ISearcher* createSearcher (ISearchDescription& description) override;
    void prepareResultItem (IUnknown* itemNode, IUnknown* hit) override;

private:
    AutoPtr<UnknownList> providers = makeAuto<UnknownList> ();
};

} // namespace Tyx
