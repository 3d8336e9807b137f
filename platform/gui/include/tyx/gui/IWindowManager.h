#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IApplication;
class IWindow;

/// The open windows.
class IWindowManager : public IUnknown
{
public:
    /// Opens the application's main window titled with its title; the two values are passed through and kept
    /// as the window's properties "openMode" and "openFlag". The window (borrowed: the manager keeps it until
    /// it is closed), or null without an application.
    virtual IWindow* openApplicationWindow (IApplication* application, int32 mode, bool flag) = 0;
    virtual int32 countWindows () = 0;                  ///< the open windows
    virtual IWindow* getWindow (int32 index) = 0;       ///< borrowed, in opening order; null outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{81a1d392-2643-40b9-b796-a93bb262c5d5}");
};

} // namespace Tyx
