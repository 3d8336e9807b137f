#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IContainer;
class ISearchDescription;
class ISearchProvider;
class IView;

/// Shows the hits of a search on the GUI thread.
class ISearchResultViewer : public IUnknown
{
public:
    virtual IView* createView (const Rect& size) = 0;
    virtual void beginResults (ISearchDescription& description, ISearchProvider* provider) = 0;
    virtual void endResults (bool canceled) = 0;
    /// The container's references stay with the caller.
    virtual void addResults (IContainer& hits) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9214a2ba-a4eb-4365-8e61-63674b27b58b}");
};

} // namespace Tyx
