#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGraphics;

/// The theme's drawing of standard control parts, asked of a theme with queryInterface.
class IThemePainter : public IUnknown
{
public:
    /// State bits of drawCheckBox.
    enum CheckBoxState : int32
    {
        kChecked = 1 << 0, ///< the mark is drawn
        kBoxFrame = 1 << 1 ///< the box's frame is drawn
    };

    /// Visual states: how a part looks.
    enum VisualState : int32
    {
        kNormal = 0,
        kMouseOver = 1,
        kPressed = 2,
        kDisabled = 3
    };

    /// A check box filling the rectangle.
    virtual void drawCheckBox (IGraphics& graphics, const Rect& rect, int32 state, int32 visualState) = 0;
    /// The frame of a push button filling the rectangle.
    virtual void drawButtonFrame (IGraphics& graphics, const Rect& rect, int32 visualState) = 0;

    static constexpr UIDBytes iid = uidFromText ("{c3a71f0e-5d42-4b8e-a6f3-19e2b7c04d5a}");
};

} // namespace Tyx
