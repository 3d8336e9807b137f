#pragma once

#include "views/View.h"

namespace Tyx::Gui {

/// A view that puts its children side by side (kBoxLayoutClass): left to right when bit 0x1 of its first style
/// word is set, else top to bottom, each keeping its own width (height), with the property "spacing" (pixels,
/// 0 when unset) between them. Children attached on both cross edges (top and bottom for a row) take the
/// layout's full height (width). When the layout grows or shrinks along its direction, the last child attached
/// on both edges of that direction takes the difference; the others keep their sizes.
class BoxLayout : public View
{
public:
    static constexpr int32 kHorizontal = 0x1;   ///< of the first style word

    void setSize (const Rect& newSize, int32 flags) override;

protected:
    void sendViewEvent (int32 code, int64 value, const Rect& rect) override;
    void sendChildSized (View* child, const Rect& childSize) override;

private:
    bool arranging = false;

    bool isHorizontal ();
    /// Places the children one after the other; the child at `stretched` (or none for -1) grows by `extra`.
    void arrange (int32 stretched, int32 extra);
};

} // namespace Tyx::Gui
