#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;

/// Keeps the layout states (scroll positions, open panels) of the views below it by an id; a view asks the
/// nearest provider above it.
class ILayoutStateProvider : public IUnknown
{
public:
    /// The state object kept under the id (borrowed), made first when asked to create it; or null.
    virtual IUnknown* getLayoutState (const CString& id, bool create) = 0;

    static constexpr UIDBytes iid = uidFromText ("{B5707D9A-C08F-4F8F-B04B-BBDE03E161AF}");
};

} // namespace Tyx
