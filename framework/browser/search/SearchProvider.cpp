/*
 * Combines several search providers into one. The multi-provider asks each child for a searcher
 * over the same terms and bundles them into a multi-searcher. On find, the multi-searcher runs
 * each child searcher in turn against one shared sink and one progress notifier. Both loops walk
 * retained copies of the lists, so a call out cannot free an element while the loop still uses it.
 */
#include "browser/search/SearchProvider.h"
#include "browser/search/SearchDescription.h"

#include "tyx/system/IProgressNotify.h"

#include <vector>

namespace Tyx {

namespace {

/// The elements of a list, each retained, so a call out cannot take one from under the loop.
std::vector<AutoPtr<IUnknown>> heldElements (UnknownList& list)
{
    std::vector<AutoPtr<IUnknown>> elements;
    AutoPtr<IUnknownIterator> iterator = adopt (list.createIterator ());
    while (iterator && !iterator->done ())
        if (IUnknown* element = iterator->nextUnknown ())
        {
            // The AutoPtr takes this reference over, and it is released when the vector goes.
            element->retain ();
            elements.emplace_back (element);
        }
    return elements;
}

} // namespace

SearchProviderBase::SearchProviderBase (const IUrl& startPoint) : startPoint (startPoint) {}

tresult SearchProviderBase::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISearchProvider> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

MultiSearchProvider::MultiSearchProvider () : SearchProviderBase (Url ()) {}

ISearcher* MultiSearchProvider::createSearcher (ISearchDescription& description)
{
    auto* searcher = new MultiSearcher;
    if (!searcher)
        return nullptr;
    for (const AutoPtr<IUnknown>& child : heldElements (*providers))
    {
        UnknownPtr<ISearchProvider> provider (child.get ());
        // Elements that do not answer ISearchProvider are skipped.
        if (!provider)
            continue;
        // Each child gets a plain description with its own start point, so a "*" in the terms is
        // taken literally there.
        auto childDescription = makeAuto<SearchDescription> (provider->getStartPoint (), description.getSearchTerms ());
        if (ISearcher* childSearcher = provider->createSearcher (*childDescription))
            searcher->addSearcher (childSearcher);
    }
    return searcher;
}

void MultiSearchProvider::prepareResultItem (IUnknown* itemNode, IUnknown* hit)
{
    for (const AutoPtr<IUnknown>& child : heldElements (*providers))
        if (UnknownPtr<ISearchProvider> provider (child.get ()); provider)
            provider->prepareResultItem (itemNode, hit);
}

tresult MultiSearchProvider::MultiSearcher::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISearcher> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

tresult MultiSearchProvider::MultiSearcher::find (ISearchResultSink& sink, IProgressNotify* progress)
{
    bool allFound = true;
    for (const AutoPtr<IUnknown>& child : heldElements (*searchers))
    {
        // Cancellation is checked only between children; a running child must watch the notifier
        // itself.
        if (progress && progress->isCanceled ())
            return kAborted;
        UnknownPtr<ISearcher> searcher (child.get ());
        if (searcher)
            allFound = searcher->find (sink, progress) == kResultOk && allFound;
    }
    return allFound ? 1 : 0;
}

} // namespace Tyx
