#pragma once

#include "app/dragdrop/DragHandler.h"

namespace Veltaron {

class YVMMixerComponent;

/// The drag handler of a scene file dragged over a mixer's strips: the mixer's drop-target view covers the
/// strips while the file is over them, and a drop loads the scene. It lives only as long as the drag.
class MixerDragHandler : public Tyx::DragHandler
{
    TYX_DECLARE_CLASS (MixerDragHandler, Tyx::DragHandler)

public:
    /// On the channel area's view (not retained); the mixer is not retained either.
    MixerDragHandler (Tyx::IView* view = nullptr, YVMMixerComponent* mixer = nullptr);

    // IDragHandler
    bool dragEnter (const Tyx::DragEvent& event) override;     ///< "Scene" in the first file's path shows the target
    bool dragLeave (const Tyx::DragEvent& event) override;     ///< hides the target; true
    bool drop (const Tyx::DragEvent& event) override;          ///< hides the target, loads the first file

    YVMMixerComponent* getMixer () const { return mixer; }   ///< borrowed; or null

private:
    YVMMixerComponent* mixer;
};

} // namespace Veltaron
