#pragma once

// What a program learns of its windows and keys beyond the window records: window events handed to its
// handlers, windows made around a view of its own, and key handlers that see every key event first.

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IWindow;
struct GUIEvent;

/// Codes of window events.
enum WindowEventCode : int32
{
    kWindowCloseRequested = 1,  ///< the user asked to close; a handler answering false keeps the window
    kWindowDestroyed = 2        ///< the window closed; handlers hear nothing more of it
};

/// A window event; the window is borrowed for the call.
struct WindowEvent
{
    int32 type = 0;             ///< WindowEventCode
    IWindow* window = nullptr;
};

/// The program's handler of a window's events.
class IWindowEventHandler : public IUnknown
{
public:
    /// Answers false to refuse a close request; the answer means nothing for other events.
    virtual bool onWindowEvent (WindowEvent& event) = 0;

    static constexpr UIDBytes iid = uidFromText ("{6b1f3c2e-94a7-4d58-8e0b-2f7c9a4d1e63}");
};

/// The operations of an open window beyond its record (queried from the IWindow).
class IWindowFrame : public IUnknown
{
public:
    virtual void addEventHandler (IWindowEventHandler* handler) = 0;    ///< not retained; a repeat is kept once
    virtual void removeEventHandler (IWindowEventHandler* handler) = 0; ///< hears nothing more, also during a walk
    virtual void show () = 0;                                           ///< made visible
    virtual void activate () = 0;                                       ///< made the front window
    virtual bool isVisible () = 0;                                      ///< shown and open
    /// The user's close box: the handlers are asked in turn; the window closes when none refuses. True when
    /// it closed.
    virtual bool requestClose () = 0;
    // The headless record
    virtual int32 countActivations () = 0;                              ///< activate calls so far

    static constexpr UIDBytes iid = uidFromText ("{d2a85e71-3f0c-4b96-a1d4-7e6c20b9f853}");
};

/// A view that can become the content of a window of its own (queried from the IView).
class IWindowSource : public IUnknown
{
public:
    /// A new open window (borrowed: the window manager keeps it until it is closed) holding the view, or
    /// null when the view already has a parent. Closing the window hands the view back without a parent.
    virtual IWindow* makeWindow () = 0;

    static constexpr UIDBytes iid = uidFromText ("{0e9d47b3-6a21-4c8f-b5e2-93d1f7a40c6b}");
};

/// A handler of the program that sees GUI events (key events) before the windows.
class IUIEventHandler : public IUnknown
{
public:
    virtual bool handleEvent (GUIEvent& event) = 0;      ///< true: taken

    static constexpr UIDBytes iid = uidFromText ("{8a3c5f19-2e7d-4b04-9c61-d5b8e2f07a94}");
};

/// The key handlers of the module (queried from the window manager).
class IUIEventHandlerList : public IUnknown
{
public:
    virtual void addHandler (IUIEventHandler* handler) = 0;     ///< not retained; a repeat is kept once
    virtual void removeHandler (IUIEventHandler* handler) = 0;  ///< not called again, also during a walk
    /// Hands a key event to the handlers in order until one takes it; true when one did.
    virtual bool dispatchKeyEvent (GUIEvent& event) = 0;
    virtual int32 countHandlers () = 0;

    static constexpr UIDBytes iid = uidFromText ("{f47e0b82-1d95-4a3c-b7e8-6c2a09d51f3e}");
};

} // namespace Tyx
