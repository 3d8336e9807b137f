#pragma once

#include "controlpanel/mixer/strips/StripButton.h"

namespace Tyx {
class IParameter;
}

namespace Veltaron {
class ChannelComponent;
class MixerComponent;
}

namespace Devices {

/// The strip's select button: lit while the mixer's selection names the strip (either strip of a linked pair
/// lights both); a click selects the strip.
class SelectButton : public StripButton
{
    TYX_DECLARE_CLASS (SelectButton, StripButton)

public:
    explicit SelectButton (const Tyx::Rect& size = Tyx::Rect (), Veltaron::ChannelComponent* strip = nullptr);

    // AbstractUserControl
    void draw (Tyx::ViewEvent& event) override;     ///< frame 1 selected, else 0
    bool onMouseDown (Tyx::MouseEvent& event) override;

    bool isSelected () const;

protected:
    const char* getImageName () const override { return "select"; }
    void shownParamChanged () override;             ///< redraws when the lit state changed

private:
    bool single = false;                            ///< a return or output: no partner
    bool lastDrawn = false;
};

} // namespace Devices
