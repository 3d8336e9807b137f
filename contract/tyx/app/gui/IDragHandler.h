#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

struct DragEvent;

/// A drop target during a drag: the GUI module calls it for each step while the pointer is over its view, and
/// releases it when the drag leaves or ends. Every answer is a boolean.
class IDragHandler : public IUnknown
{
public:
    virtual bool dragEnter (const DragEvent& event) = 0;
    virtual bool dragOver (const DragEvent& event) = 0;
    virtual bool dragLeave (const DragEvent& event) = 0;
    virtual bool drop (const DragEvent& event) = 0;
    virtual bool afterDrop (const DragEvent& event) = 0;
    virtual bool hasVisualFeedback () = 0;  ///< true while the handler holds a sprite
    virtual bool isNullHandler () = 0;      ///< true only for the handler that refuses every drop
    virtual bool isTargetActive () = 0;     ///< true for every handler of the program

    static constexpr UIDBytes iid = uidFromText ("{3d7b6a12-95c4-4e0b-8f21-6a0c4e97b3d5}");
};

} // namespace Tyx
