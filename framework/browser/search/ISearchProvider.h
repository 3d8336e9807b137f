#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class ISearchDescription;
class ISearcher;
class IUrl;
class String;

/// Something that can be searched (a folder node, the preset store): where a search starts, and a searcher
/// for a description. Called on the GUI thread.
class ISearchProvider : public IUnknown
{
public:
    virtual const String& getTitle () = 0;
    virtual const IUrl& getStartPoint () = 0;
    /// A new searcher (the caller's reference), or null.
    virtual ISearcher* createSearcher (ISearchDescription& description) = 0;
    /// Adjusts the list node the result viewer made for a hit.
    virtual void prepareResultItem (IUnknown* itemNode, IUnknown* hit) = 0;

    static constexpr UIDBytes iid = uidFromText ("{570b8a01-7676-45d2-94a9-80eff7599272}");
};

} // namespace Tyx
