/*
 * Collects one search's hits and posts each one to the component as soon as it is kept.
 */
#include "browser/search/SearchResult.h"

#include "tyx/core/containers/IContainer.h"
#include "core/objects/Message.h"
#include "tyx/strings/CString.h"

namespace Tyx {

SearchResult::SearchResult (SearchChannel* channel)
{
    this->channel.share (channel);
}

tresult SearchResult::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISearchResultSink> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult SearchResult::addResult (IUnknown* hit)
{
    if (!hit)
        return kInvalidArgument;
    // addResult takes over the caller's reference: on success the list owns it, and on failure it
    // is released here.
    if (!hits->add (hit, false))
    {
        hit->release ();
        return kOutOfMemory;
    }
    // Without a channel the hit is only kept.
    if (channel)
        channel->post (new Message (CString ("Result"), Variant (hit, true)));
    return kResultOk;
}

tresult SearchResult::addResults (IContainer& container)
{
    AutoPtr<IUnknownIterator> iterator = adopt (container.createIterator ());
    while (iterator && !iterator->done ())
        if (IUnknown* hit = iterator->nextUnknown ())
        {
            // The hit is retained first because addResult takes over one reference.
            hit->retain ();
            addResult (hit);
        }
    return kResultOk;
}

} // namespace Tyx
