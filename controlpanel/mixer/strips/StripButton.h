#pragma once

#include "app/controls/UserControl.h"
#include "core/objects/ObservedPtr.h"
#include "tyx/app/params/IParameter.h"

#include <cstdint>

namespace Veltaron {
class ChannelComponent;
class MixerComponent;
}

namespace Devices {

/// The base of a strip's buttons drawn from one theme image: the strip, its mixer and the other strip of its
/// pair, and the strip's and the partner's parameters the button shows. Those are watched (one that goes reads as
/// off) and observed while the view is attached; each "changed" of one reaches `shownParamChanged`.
class StripButton : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (StripButton, Tyx::UserControl)

public:
    static constexpr int kMaxShown = 4;

    ~StripButton () override;                       ///< observation ends, if the view went without removal

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;  ///< "changed" of a shown parameter
    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< the image (`getImageName`) and size; observation
    void onRemoved (Tyx::int64 value) override;    ///< observation ends

protected:
    /// The strip's own mixer; no strip: a button that shows nothing.
    StripButton (const Tyx::Rect& size, Veltaron::ChannelComponent* strip);

    virtual const char* getImageName () const = 0;
    virtual void shownParamChanged () {}            ///< one of the shown parameters changed; nothing here

    /// The other strip of the pair (same type, number differing in the lowest bit), or null.
    Veltaron::ChannelComponent* findPartner () const;
    /// Shows the parameter of that name of the strip (null: none) at the index, below kMaxShown.
    void showParam (int index, Veltaron::ChannelComponent* owner, const char* name);
    Tyx::IParameter* shownParam (int index) const { return shown[index]; }   ///< null when none or gone

    Tyx::ObservedPtr<Veltaron::MixerComponent> mixer;  ///< the strip's; watched, as a view may be held past it
    Veltaron::ChannelComponent* strip = nullptr;    ///< borrowed, as the mixer
    Tyx::IImage* image = nullptr;                   ///< borrowed from the theme

private:
    Tyx::ObservedPtr<Tyx::IParameter> shown[kMaxShown];
    bool observing = false;

    void observe (bool start);
};

} // namespace Devices
