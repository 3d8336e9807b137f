#pragma once

#include "tyx/system/ILocaleManager.h"

namespace Tyx {

/// Finds language variants of resources in language folders: the variant of "dir/help.xml" for "de" is
/// "<context>/de/help.xml" below the URL's root, else "dir/de/help.xml" beside the resource.
class ResourceLocalizer : public Unknown, public IResourceLocalizer
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IResourceLocalizer
    bool localize (IUrl& url, const String& context) override;
};

} // namespace Tyx
