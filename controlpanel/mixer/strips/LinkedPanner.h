#pragma once

#include "app/controls/UserControl.h"
#include "core/objects/ObservedPtr.h"
#include "tyx/app/params/IParameter.h"

namespace Veltaron {
class MixerComponent;
}

namespace Devices {

/// A pan control that pans from the centre towards the strip's own side: value 0 puts the handle in the
/// middle, 1 at the left edge for the left strip of a pair (even number) and at the right edge for the right
/// one. On the large mixer's later strips it is a full-width bar without a handle.
class LinkedPanner : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (LinkedPanner, Tyx::UserControl)

public:
    static constexpr Tyx::int32 kFullWidthModel = 19;     ///< the model code whose later strips use full width
    static constexpr Tyx::int32 kFullWidthFirst = 8;      ///< the first such strip number

    /// The width mode follows the model of the strip's mixer (none: half width).
    LinkedPanner (Veltaron::MixerComponent* mixer = nullptr, const Tyx::Rect& size = Tyx::Rect (),
                  Tyx::IParameter* parameter = nullptr, Tyx::int32 number = 0);
    ~LinkedPanner () override;                      ///< observation ends

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;  ///< redrawn when the handle moves
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< "hBack" and, in half-width mode, "hHandle"
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseDown (Tyx::MouseEvent& event) override;
    bool onMouseMove (Tyx::MouseEvent& event) override;
    bool onMouseWheel (Tyx::MouseEvent& event) override;   ///< the value moves by the wheel step / 255
    Tyx::IMouseHandler* createMouseHandler (const Tyx::MouseEvent& event) override;    ///< a GenericMouseHandler

    Tyx::int32 getHandlePosition () const;          ///< the handle's left edge for the current value
    void setValueFromPosition (Tyx::int32 x);       ///< nothing while the handle leaves no travel
    void stepValue (float wheelStep);               ///< the value moves by the step / 255, with notification
    bool isFullWidth () const { return fullWidth; }
    Tyx::int32 getLastHandlePosition () const { return handlePosition; }   ///< as last drawn or heard; -1 at first

private:
    Tyx::ObservedPtr<Tyx::IParameter> parameter;    ///< not retained: the strip owns it and may go first
    Tyx::int32 number = 0;
    bool fullWidth = false;
    Tyx::int32 handlePosition = -1;
    Tyx::IImage* background = nullptr;      ///< borrowed from the theme: frame 0 unlit, frame 1 lit
    Tyx::IImage* handle = nullptr;          ///< borrowed from the theme

    Tyx::int32 handleWidth () const;
    Tyx::int32 travel () const;
    Tyx::int32 offset () const;             ///< the lit band's width
};

} // namespace Devices
