#pragma once

#include "app/dragdrop/DragHandler.h"

namespace Veltaron {

class YVMChannelComponent;

/// The drag handler a strip installs while a channel-strip preset is dragged over it: it shows the strip's drop
/// target while the pointer is inside and loads the dropped preset file.
class ChannelDragHandler : public Tyx::DragHandler
{
    TYX_DECLARE_CLASS (ChannelDragHandler, Tyx::DragHandler)

public:
    /// On the strip's main view (null: none); holds the strip.
    ChannelDragHandler (Tyx::IView* view = nullptr, YVMChannelComponent* strip = nullptr);
    ~ChannelDragHandler () override;

    // IDragHandler
    bool dragEnter (const Tyx::DragEvent& event) override; ///< a file location whose path holds "Kesh" is accepted
    bool dragLeave (const Tyx::DragEvent& event) override; ///< hides the drop target
    bool drop (const Tyx::DragEvent& event) override;      ///< hides the drop target, loads the first file

    YVMChannelComponent* getStrip () const { return strip; } ///< borrowed; or null

private:
    Tyx::AutoPtr<YVMChannelComponent> strip;
};

} // namespace Veltaron
