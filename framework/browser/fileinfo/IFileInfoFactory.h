#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IFileInfoComponent;
class IUrl;

/// Makes information panels for the urls it handles.
class IFileInfoFactory : public IUnknown
{
public:
    /// A new panel for the url (one reference for the caller), or null when this factory does not handle it.
    virtual IFileInfoComponent* createFileInfo (const IUrl& url) = 0;

    static constexpr UIDBytes iid = uidFromText ("{6fffaca7-36fe-41e2-ba74-ed38d7cc5fda}");
};

} // namespace Tyx
