#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A view that scrolls its first child (kScrollViewClass). It has two scroll parameters: 0 the horizontal and
/// 1 the vertical position, in pixels from 0 to how far the child reaches past the view's own size (0 when it
/// does not). The child is moved to minus the positions.
class IScrollView : public IUnknown
{
public:
    virtual int32 getScrollValue (int32 which) = 0;     ///< 0 for any other parameter number
    /// Sets a position, clamped to its range; with update the view is invalidated. False for another number.
    virtual bool setScrollValue (int32 which, int32 value, bool update) = 0;
    virtual int32 getScrollMaximum (int32 which) = 0;   ///< the end of the range; 0 for any other number

    static constexpr UIDBytes iid = uidFromText ("{c48b1f06-7a2e-4d93-b15c-e6d02a9f3874}");
};

/// Whether a view can take commands now: windows answer it (asked of the nearest enclosing view that does).
/// Headless: a window is active while it is open, unless a test made it inactive.
class IActivity : public IUnknown
{
public:
    virtual bool isActive () = 0;

    // The headless record
    virtual void setActive (bool state) = 0;

    static constexpr UIDBytes iid = uidFromText ("{91e7d5a3-2c08-4b6f-8a14-f3c65b0e927d}");
};

} // namespace Tyx
