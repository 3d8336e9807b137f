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

/// The stereo-link button between the two strips of a pair: three frames (neither linked, the partner linked,
/// this strip linked), a tooltip naming the link direction, and a click that links or unlinks the pair.
class LinkButton : public StripButton
{
    TYX_DECLARE_CLASS (LinkButton, StripButton)

public:
    explicit LinkButton (const Tyx::Rect& size = Tyx::Rect (), Veltaron::ChannelComponent* strip = nullptr);

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< image, size, place at the pair's border, observation
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseDown (Tyx::MouseEvent& event) override;

    /// "no link", or "Link Direction, Value: " with the left short name, the arrow and the right short name.
    void updateTooltip ();
    Tyx::int32 getFrame () const;       ///< 2 own link on, 1 partner's on, else 0

protected:
    const char* getImageName () const override { return isLeft () ? "linkLeft" : "linkRight"; }
    void shownParamChanged () override { updateTooltip (); }

private:
    enum { kLink, kPartnerLink };
    Veltaron::ChannelComponent* partner = nullptr;  ///< borrowed, as the mixer

    bool isLeft () const;
};

} // namespace Devices
