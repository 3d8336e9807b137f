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

    static constexpr UIDBytes iid = uidFromText ("{287e2518-6fe0-4272-9d64-40c1f6e5ab37}");
};

} // namespace Tyx
