#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGraphics;

/// An image a control draws into once and then copies from (a meter's backdrop). Made by class
/// (kOffscreenImageClass); it answers IImage too, named "offscreen". The stand-in's port records the calls.
class IOffscreenImage : public IUnknown
{
public:
    virtual void setSize (int32 width, int32 height) = 0;  ///< a fresh, empty image of that size (negatives are 0)
    virtual IGraphics* getGraphics () = 0;                 ///< the port that draws into it (borrowed)

    static constexpr UIDBytes iid = uidFromText ("{8d1f7a40-5c2e-4b19-9e3a-6f02c4d8b731}");
};

} // namespace Tyx
