#pragma once

#include "app/models/ListViewModel.h"
#include "browser/search/ISearchResultViewer.h"

namespace Tyx {

/// The standard result viewer: every hit that is a url becomes a file node row of a two-column list ("icon",
/// "title"); the provider of the running search may adjust each row. GUI thread only.
class SearchResultList : public ListViewModel, public ISearchResultViewer
{
    TYX_DECLARE_CLASS (SearchResultList, ListViewModel)

public:
    SearchResultList ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return ListViewModel::retain (); }
    uint32 release () override { return ListViewModel::release (); }

    // ISearchResultViewer
    IView* createView (const Rect& size) override;     ///< a list view showing this model
    /// Empties the list, signals "changed" and keeps the provider until endResults.
    void beginResults (ISearchDescription& description, ISearchProvider* provider) override;
    void endResults (bool canceled) override;           ///< the rows stay
    /// A row per url hit, then one "itemAdded" (0) for the batch.
    void addResults (IContainer& hits) override;

    ISearchProvider* getProvider () const { return provider; }  ///< borrowed; null between searches

protected:
    AutoPtr<ISearchProvider> provider;
};

} // namespace Tyx
