#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"
#include "tyx/base/Variant.h"

namespace Tyx {

class CString;
class IView;

/// Makes the views a form names that are not in the theme (a component's custom views).
class IViewFactory : public IUnknown
{
public:
    /// A new view (a reference for the caller) for the name, or null when the factory has none.
    virtual IView* createView (const CString& name, const Variant& data, const Rect& bounds) = 0;

    static constexpr UIDBytes iid = uidFromText ("{94fd1217-5a3b-4aa1-9a4a-067e57052b95}");
};

} // namespace Tyx
