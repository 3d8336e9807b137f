#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The frames of a filmstrip image by state name, and the one that is drawn (asked of an image with
/// queryInterface). A theme draws the current frame when one was chosen, else the whole image.
class IImageFrames : public IUnknown
{
public:
    /// The index of the frame of that state ("normal", "pressed", "mouseover", "disabled"), or -1.
    virtual int32 getFrameIndex (const char* name) = 0;
    virtual void setCurrentFrame (int32 index) = 0; ///< -1 (or an index outside the frames): none chosen
    virtual int32 getCurrentFrame () = 0;           ///< -1 when none is chosen

    static constexpr UIDBytes iid = uidFromText ("{7e2b9d14-0c6a-4f57-b8e3-a41d5c9f2e60}");
};

} // namespace Tyx
