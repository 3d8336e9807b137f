#pragma once

#include "app/controls/UserControl.h"
#include "tyx/gui/Graphics.h"

namespace Tyx {
class IDragSession;
class IUrl;
} // namespace Tyx

namespace Veltaron {

class IDropPanelOwner;

/// A form area that accepts a dropped file whose path holds its match text: while such a file is dragged
/// over it, it fills itself with the theme colour "droptarget", and on the drop it hands the file to its owner.
/// Forms make it by class name ("DropPanel"), without owner or match text, so that one accepts nothing.
class DropPanel : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (DropPanel, Tyx::UserControl)

public:
    /// The owner is not retained; like every control, its creation reference goes to its view.
    DropPanel (const Tyx::Rect& size = Tyx::Rect (), IDropPanelOwner* owner = nullptr,
               const Tyx::String& matchText = Tyx::String ());

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;                     ///< the brush takes "droptarget"
    void draw (Tyx::ViewEvent& event) override;                      ///< the children, then the highlight
    Tyx::IDragHandler* createDragHandler (const Tyx::DragEvent& event) override;  ///< a new OverlayDragHandler

    // Object
    Tyx::Object* clone () const override;                            ///< owner, highlight, brush and match text

    /// The first dragged item that is a file location and whose path holds the match text (an empty match
    /// text matches nothing), or null; borrowed from the session.
    Tyx::IUrl* findMatchingUrl (Tyx::IDragSession* session) const;
    void setHighlighted (bool state);                                ///< the whole area is invalidated

    IDropPanelOwner* getOwner () const { return owner; }            ///< borrowed; or null
    bool isHighlighted () const { return highlighted; }
    const Tyx::SolidBrush& getBrush () const { return brush; }     ///< what the highlight is filled with
    const Tyx::String& getMatchText () const { return matchText; }

private:
    IDropPanelOwner* owner;
    bool highlighted = false;
    Tyx::SolidBrush brush;
    Tyx::String matchText;
};

} // namespace Veltaron
