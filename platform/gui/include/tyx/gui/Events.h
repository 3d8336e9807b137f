#pragma once

// The GUI module's event records and the numbers in them: event classes and codes, key-state bits and
// virtual keys. Every record starts with its class and code, so a handler reads those first and then the
// record of that class.

#include "tyx/app/gui/Rect.h"
#include "tyx/base/Types.h"

namespace Tyx {

class IContextMenuRequest;
class IDragSession;
class IGraphics;

/// Event classes (the first field of every record).
enum EventClass : int32
{
    kKeyEvent = 1,          ///< KeyEvent; codes KeyCode
    kMouseEvent = 2,        ///< MouseEvent; codes MouseCode
    kMouseWheelEvent = 3,   ///< MouseEvent; the wheel steps in wheelDelta
    kEventClass4 = 4,       ///< passed to the child views by default
    kEventClass5 = 5,       ///< answered true by default
    kDragEvent = 6,         ///< DragEvent; codes DragCode
    kEventClass7 = 7,       ///< answered false by default; code kContextMenuCode is a ContextEvent
    kEventClass8 = 8,       ///< answered false by default
    kEventClass9 = 9,       ///< not handed to user controls
    kViewEvent = 10         ///< ViewEvent; codes ViewCode
};

/// Codes of key events.
enum KeyCode : int32
{
    kKeyDown = 0,
    kKeyUp = 1
};

/// Codes of mouse events.
enum MouseCode : int32
{
    kMouseDown = 0,
    kMouseUp = 1,
    kMouseEnter = 2,
    kMouseMove = 3,
    kMouseLeave = 4
};

/// Codes of drag events.
enum DragCode : int32
{
    kDragEnter = 0,
    kDragOver = 1,
    kDragLeave = 2,
    kDrop = 3
};

/// Codes of view events.
enum ViewCode : int32
{
    kViewDraw = 0,              ///< graphics and updateRect are set
    kViewChildrenChanged = 1,
    kViewActivate = 2,
    kViewDeactivate = 3,
    kViewAttached = 4,          ///< value: the new parent view
    kViewRemoved = 5,           ///< value: the old parent view
    kViewSized = 6,             ///< updateRect: the new size
    kViewMoved = 7,             ///< updateRect: the new size
    kViewChildSized = 8         ///< updateRect: the child's new size
};

/// The code of event class 7 that marks a ContextEvent record; every other class-7 code is a plain head.
inline constexpr int32 kContextMenuCode = 0x436d6e75;   // 'Cmnu': far from the small codes other records use

/// Key-state bits of mouse, key and drag events.
enum KeyState : int32
{
    kPrimaryButton = 0x01,
    kSecondaryButton = 0x02,
    kMiddleButton = 0x04,
    kShift = 0x08,              ///< extends a selection as a range
    kCommand = 0x10,            ///< toggles a selection; the primary shortcut modifier ("Ctrl" on this platform)
    kOption = 0x20,             ///< chooses drop effects ("Alt")
    kControl = 0x40,            ///< "Meta"
    kModifierMask = 0x78        ///< the modifier group
};

/// Virtual keys of key events; -1 when the key is a character.
enum VirtualKey : int32
{
    kVKeyNone = -1,
    kVKeyTab = 1,
    kVKeyReturn = 2,
    kVKeyEscape = 3,
    kVKeyBackspace = 4,
    kVKeyDelete = 5,
    kVKeyLeft = 6,
    kVKeyRight = 7,
    kVKeyUp = 8,
    kVKeyDown = 9,
    kVKeyHome = 10,
    kVKeyEnd = 11,
    kVKeyPageUp = 12,
    kVKeyPageDown = 13,
    kVKeySpace = 14,
    kVKeyF1 = 21,               ///< F1 .. F12 are 21 .. 32
    kVKeyF12 = 32
};

/// The head every event record starts with.
struct GUIEvent
{
    int32 eventClass = 0;       ///< EventClass
    int32 eventType = 0;        ///< the code within the class
};

/// A key press or release.
struct KeyEvent : GUIEvent
{
    int32 virtualKey = kVKeyNone;   ///< VirtualKey, or -1 for a character key
    int32 character = 0;            ///< the UTF-16 unit typed, 0 for none
    int32 modifiers = 0;            ///< KeyState bits

    KeyEvent () { eventClass = kKeyEvent; }
};

/// A mouse event; 36 bytes, copied whole by the framework's mouse handlers.
struct MouseEvent : GUIEvent
{
    int32 time = 0;             ///< milliseconds of the system ticks, low 32 bits
    Point where;                ///< in the coordinates of the view that receives it
    int32 keys = 0;             ///< KeyState bits
    int32 clickCount = 1;       ///< 2 for a double click
    int32 motion = 0;           ///< how far (pixels) the pointer went with the button held after a mouse-down; the drag-gesture test reads it
    int32 wheelDelta = 0;       ///< wheel steps of a wheel event

    MouseEvent () { eventClass = kMouseEvent; }
};

/// A drag over a view.
struct DragEvent : GUIEvent
{
    Point where;                        ///< the pointer in the receiving view's coordinates
    int32 keys = 0;                     ///< KeyState bits
    IDragSession* session = nullptr;    ///< borrowed for the call

    DragEvent () { eventClass = kDragEvent; }
};

/// A view event (class 10).
struct ViewEvent : GUIEvent
{
    int64 value = 0;                    ///< the payload of attach and remove
    int64 value2 = 0;                   ///< the second payload word
    IGraphics* graphics = nullptr;      ///< the port of a draw event, borrowed for the call
    Rect updateRect;                    ///< what a draw event paints; the new size of a size event

    ViewEvent () { eventClass = kViewEvent; }
};

/// The user asks for a context menu over a view (class 7, code kContextMenuCode).
struct ContextEvent : GUIEvent
{
    Point where;                                ///< in the receiving view's coordinates
    int32 keys = 0;                             ///< KeyState bits
    IContextMenuRequest* request = nullptr;     ///< borrowed for the call; the handler names the menu's item here

    ContextEvent ()
    {
        eventClass = kEventClass7;
        eventType = kContextMenuCode;
    }

    /// The context record an event head belongs to, or null when the head is any other event (a plain class-7
    /// head included): the only way handlers should reach the record from a GUIEvent.
    static ContextEvent* from (GUIEvent& event)
    {
        if (event.eventClass != kEventClass7 || event.eventType != kContextMenuCode)
            return nullptr;
        return static_cast<ContextEvent*> (&event);
    }
};

static_assert (sizeof (MouseEvent) == 36, "mouse event records are 36 bytes");

/// The pixels the pointer must travel with the button held before a press becomes a drag.
inline constexpr int32 kDragThreshold = 4;

} // namespace Tyx
