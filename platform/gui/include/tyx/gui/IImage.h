#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// An image of the theme or of the graphics helper; a filmstrip image holds several frames of one size.
class IImage : public IUnknown
{
public:
    virtual int32 getWidth () = 0;                  ///< of one frame, in pixels
    virtual int32 getHeight () = 0;                 ///< of one frame, in pixels
    virtual int32 countFrames () = 0;               ///< 1 for a plain image
    virtual IImage* getFrame (int32 index) = 0;     ///< borrowed (lives as long as the image); null outside 0..count-1
    virtual void getName (String& name) = 0;        ///< the theme's name of the image; empty when it has none

    static constexpr UIDBytes iid = uidFromText ("{184c6791-8392-4569-a15d-883ea95a6dc5}");
};

} // namespace Tyx
