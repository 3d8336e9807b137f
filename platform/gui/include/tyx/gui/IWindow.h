#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IView;
class String;

/// A window: a top-level view with a title. Headless windows are records that can be opened and closed.
class IWindow : public IUnknown
{
public:
    virtual IView* getView () = 0;                      ///< its content view (borrowed)
    virtual void getTitle (String& title) = 0;
    virtual void setTitle (const String& title) = 0;
    virtual bool isOpen () = 0;                         ///< false after close
    virtual void close () = 0;                          ///< the window manager forgets it

    /// The view that holds the keyboard focus of the window's views (IView::takeFocus), borrowed, or null.
    virtual IUnknown* getFocusObject () = 0;
    /// Holds (1) or releases (0) the window's screen updates; the previous hold. Headless: the hold is kept,
    /// and getUpdateHold answers it; invalidations are still recorded.
    virtual int32 holdUpdates (int32 hold) = 0;
    virtual int32 getUpdateHold () = 0;

    static constexpr UIDBytes iid = uidFromText ("{287e2518-6fe0-4272-9d64-40c1f6e5ab37}");
};

} // namespace Tyx
