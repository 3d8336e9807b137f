#pragma once

#include "app/controls/UserControl.h"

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
class SelectButton : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (SelectButton, Tyx::UserControl)

public:
    SelectButton (uint64_t deviceID = 0, const Tyx::Rect& size = Tyx::Rect (), Veltaron::ChannelComponent* strip = nullptr);
    ~SelectButton () override;                      ///< observation ends, if the view went without removal

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< "select" image and size; observation
    void onRemoved (Tyx::int64 value) override;    ///< observation ends
    void draw (Tyx::ViewEvent& event) override;     ///< frame 1 selected, else 0
    bool onMouseDown (Tyx::MouseEvent& event) override;

    bool isSelected () const;

private:
    Veltaron::MixerComponent* mixer = nullptr;      ///< borrowed: the mixer outlives its window's controls
    Veltaron::ChannelComponent* strip = nullptr;    ///< borrowed, as the mixer
    Tyx::IParameter* parameters[4] = {};            ///< own "link", own "select", partner's "link" and "select"
    Tyx::IImage* image = nullptr;                   ///< borrowed from the theme
    bool single = false;                            ///< a return or output: no partner
    bool lastDrawn = false;
    bool observing = false;

    void observe (bool start);
};

} // namespace Devices
