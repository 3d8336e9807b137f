#pragma once

#include "app/dragdrop/DragHandler.h"

namespace Tyx {
class IDragSession;
class IUrl;
} // namespace Tyx

namespace Veltaron {

class DeviceComponent;

/// The drag handler of preset files dropped on a device component (an effects unit, the strip detail page):
/// while a file whose path holds the component's library folder is over it, the component shows its drop
/// target; a drop loads the file as a preset.
class CMDragHandler : public Tyx::DragHandler
{
    TYX_DECLARE_CLASS (CMDragHandler, Tyx::DragHandler)

public:
    /// On the view (not retained); the target is not retained either: the session ends before it does.
    CMDragHandler (Tyx::IView* view = nullptr, DeviceComponent* target = nullptr, const Tyx::String& folder = Tyx::String ());

    // IDragHandler
    bool dragEnter (const Tyx::DragEvent& event) override;     ///< the folder in the first file's path shows the target
    bool dragLeave (const Tyx::DragEvent& event) override;     ///< hides the target; true
    bool drop (const Tyx::DragEvent& event) override;          ///< hides the target, loads the first file

    DeviceComponent* getTarget () const { return target; }    ///< borrowed; or null
    const Tyx::String& getFolder () const { return folder; }  ///< the text the path must hold

    /// The items of a drop: the session, else the data when it is a session; null when neither.
    static Tyx::IDragSession* itemsOf (Tyx::IUnknown* data, Tyx::IDragSession* session);
    /// The first item when it is a file location (borrowed), else null.
    static Tyx::IUrl* firstItemLocation (Tyx::IDragSession* items);
    /// The first item that is a file location (borrowed), or null.
    static Tyx::IUrl* firstLocation (Tyx::IDragSession* items);
    /// The location's path holds the text, letter case significant.
    static bool pathContains (Tyx::IUrl* location, const char* text);

private:
    DeviceComponent* target;
    Tyx::String folder;
    bool shown = false;     ///< this handler showed the target and owes one hide
};

} // namespace Veltaron
