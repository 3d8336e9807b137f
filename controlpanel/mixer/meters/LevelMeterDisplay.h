#pragma once

#include "app/controls/UserControl.h"
#include "tyx/gui/IOffscreenImage.h"

namespace Devices {

class LevelMeterComponent;

/// Draws a LevelMeterComponent: a backdrop (image or colour, scale ticks and labels, colour bands of the level
/// range) rendered once into an offscreen image, and the channels' levels over it.
class LevelMeterDisplay : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (LevelMeterDisplay, Tyx::UserControl)

public:
    /// Created by name it has no component and draws only its backdrop colour.
    explicit LevelMeterDisplay (LevelMeterComponent* component = nullptr, const Tyx::Rect& size = Tyx::Rect ());
    ~LevelMeterDisplay () override;                 ///< observation ends

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;  ///< "modeChanged", "channelsChanged"
    // AbstractUserControl
    Tyx::IUnknown* getController () override;       ///< the component
    void onSize (const Tyx::Rect& size) override;   ///< layout and backdrop again
    void draw (Tyx::ViewEvent& event) override;
    void onAttached (Tyx::int64 value) override;    ///< layout, backdrop, observation
    void onRemoved (Tyx::int64 value) override;     ///< observation ends

    /// The layout numbers of the last layout.
    struct Layout
    {
        bool vertical = true;       ///< width below height
        Tyx::int32 textSize = 0;    ///< width of "-00" (vertical) or the font's height (horizontal)
        bool scaleShown = false;
        Tyx::int32 barArea = 0;     ///< the extent across the bars left for them
        Tyx::int32 channelSize = 0; ///< each channel's share of the bar area
    };
    const Layout& getLayout () const { return layout; }
    Tyx::IImage* getBackdrop () const;              ///< borrowed; null before the first layout
    void layoutDisplay ();
    void renderBackdrop ();

private:
    Tyx::AutoPtr<LevelMeterComponent> component;
    Tyx::AutoPtr<Tyx::IOffscreenImage> backdrop;
    Layout layout;
    bool observing = false;

    void observe (bool start);
    Tyx::Rect barRect (Tyx::int32 channel, float position) const;
};

} // namespace Devices
