#pragma once

#include "tyx/gui/IScrollView.h"
#include "views/View.h"

namespace Tyx::Gui {

/// A view that scrolls its first child (IScrollView, kScrollViewClass).
class ScrollView : public View, public IScrollView
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IScrollView
    int32 getScrollValue (int32 which) override;
    bool setScrollValue (int32 which, int32 value, bool update) override;
    int32 getScrollMaximum (int32 which) override;

private:
    int32 positions[2] = {0, 0};
};

} // namespace Tyx::Gui
