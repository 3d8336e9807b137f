#pragma once

#include "tyx/core/url/IUrl.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

/// The base of URL filters: reference counted, and passes every URL. Subclasses narrow `matches`.
class UrlFilter : public Unknown, public IUrlFilter
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUrlFilter
    bool matches (const IUrl& url) const override;     ///< true
};

} // namespace Tyx
