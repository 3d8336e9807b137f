/*
 * The base URL filter. It answers the IUrlFilter interface on top of Unknown and lets every URL
 * pass.
 */
#include "core/url/UrlFilter.h"

namespace Tyx {

tresult UrlFilter::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IUrlFilter> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool UrlFilter::matches (const IUrl&) const
{
    return true;
}

} // namespace Tyx
