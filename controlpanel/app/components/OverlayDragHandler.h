#pragma once

#include "app/dragdrop/DragHandler.h"
#include "tyx/gui/IView.h"

namespace Veltaron {

class DropPanel;

/// The drag handling of a drop panel: lights the panel while a matching file is over it and hands the dropped
/// file to the panel's owner. Holds a reference to its panel and to the panel's view, so both last as long as
/// the drag, even when the form that showed them goes first.
class OverlayDragHandler : public Tyx::DragHandler
{
    TYX_DECLARE_CLASS (OverlayDragHandler, Tyx::DragHandler)

public:
    explicit OverlayDragHandler (DropPanel* panel = nullptr);     ///< retained, with its view

    // IDragHandler
    bool dragEnter (const Tyx::DragEvent& event) override;    ///< a matching file: effect 2, lit, true
    bool dragLeave (const Tyx::DragEvent& event) override;    ///< unlit; true
    bool drop (const Tyx::DragEvent& event) override;         ///< unlit; the owner's answer, false without one

    DropPanel* getPanel () const { return panel; }            ///< or null

private:
    Tyx::AutoPtr<DropPanel> panel;
    Tyx::AutoPtr<Tyx::IView> panelView;         ///< the panel and the base draw and invalidate through it
};

} // namespace Veltaron
