#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IImage;
class IUrl;
class String;

/// A panel that shows facts about one url (a component whose "FileInfo" view a theme form makes).
class IFileInfoComponent : public IUnknown
{
public:
    virtual bool setFile (const IUrl& url) = 0;     ///< false: the panel does not take this url
    virtual bool isDefault () = 0;                  ///< the registry's fallback, which a preview replaces
    /// Takes the icon and title the caller already has; false when the panel keeps its own.
    virtual bool setIconAndTitle (IImage* icon, const String& title) = 0;

    static constexpr UIDBytes iid = uidFromText ("{b9d20c13-6edc-4e10-9698-de7470e30cb2}");
};

} // namespace Tyx
