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

/// The stereo-link button between the two strips of a pair: three frames (neither linked, the partner linked,
/// this strip linked), a tooltip naming the link direction, and a click that links or unlinks the pair.
class LinkButton : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (LinkButton, Tyx::UserControl)

public:
    LinkButton (uint64_t deviceID = 0, const Tyx::Rect& size = Tyx::Rect (), Veltaron::ChannelComponent* strip = nullptr);
    ~LinkButton () override;                        ///< observation ends, if the view went without removal

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;  ///< "changed" of a parameter: the tooltip
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< image, size, place at the pair's border, observation
    void onRemoved (Tyx::int64 value) override;    ///< observation ends
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseDown (Tyx::MouseEvent& event) override;

    /// "no link", or "Link Direction, Value: " with the left short name, the arrow and the right short name.
    void updateTooltip ();
    Tyx::int32 getFrame () const;       ///< 2 own link on, 1 partner's on, else 0

private:
    Veltaron::MixerComponent* mixer = nullptr;      ///< borrowed: the mixer outlives its window's controls
    Veltaron::ChannelComponent* strip = nullptr;    ///< borrowed, as the mixer
    Veltaron::ChannelComponent* partner = nullptr;  ///< borrowed, as the mixer
    Tyx::IParameter* link = nullptr;                ///< the strip's "link", borrowed
    Tyx::IParameter* partnerLink = nullptr;         ///< the partner's "link", borrowed
    Tyx::IImage* image = nullptr;                   ///< borrowed from the theme
    bool observing = false;

    bool isLeft () const;
    void observe (bool start);
};

} // namespace Devices
