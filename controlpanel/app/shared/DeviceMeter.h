#pragma once

#include "app/controls/UserControl.h"
#include "controlpanel/app/shared/MeterScale.h"

namespace Tyx {
class IParameter;
}

namespace Devices {

/// The meter control of the mixer windows: one or two vertical or horizontal bars over a -60..0 dB scale, each
/// with an optional one-pixel hold marker. The metering tick pushes the device's linear levels in; the meter
/// applies fall-off, peak hold and post-fader scaling and repaints only when a drawn pixel moves. Reverse mode
/// shows gain reduction: the linear factor as it is, the bar growing from the far end.
class DeviceMeter : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (DeviceMeter, Tyx::UserControl)

public:
    static constexpr Tyx::int32 kPeakHoldTicks = 20;            ///< normal mode
    static constexpr Tyx::int32 kReductionHoldTicks = 30;       ///< reverse mode
    static constexpr float kHoldFall = 0.02f;                   ///< per tick, down (normal) or up (reverse)
    static constexpr float kStripGainFactor = 1.3333334f;       ///< the mixer strip's post-fader factor (4/3)

    /// One or two channels (a count above 2 is 2, below 1 is 1).
    explicit DeviceMeter (Tyx::int32 channelCount = 1, const Tyx::Rect& size = Tyx::Rect ());
    ~DeviceMeter () override;       ///< announces "destroyed"

    /// The linear levels of both channels; a negative or non-finite level in either discards the call.
    void setLevels (float first, float second);
    /// 0 shows levels, anything else gain reduction; resets the levels of both channels (to 1 or 0).
    void setReverse (Tyx::int32 mode);
    /// The parameter (borrowed, or null) whose value times the factor scales levels while post-fader metering
    /// is on.
    void setGainSource (Tyx::IParameter* parameter, float factor);

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;    ///< looks up the images; sizes the view to "background"
    void draw (Tyx::ViewEvent& event) override;

    Tyx::int32 getChannelCount () const { return channelCount; }
    bool isVertical () const { return vertical; }
    bool isReverse () const { return reverse != 0; }
    float getShown (Tyx::int32 channel) const;      ///< the shown level of a channel (0 outside 0..1)
    float getHold (Tyx::int32 channel) const;       ///< the hold level of a channel (0 outside 0..1)
    Tyx::int32 getBarPixel (Tyx::int32 channel) const;     ///< last drawn bar pixel (0 outside 0..1)
    Tyx::int32 getHoldPixel (Tyx::int32 channel) const;    ///< last drawn hold pixel (0 outside 0..1)

protected:
    void updateLevels ();
    float scaleLevel (float level) const;           ///< a level's place on the scale, post-fader scaled

private:
    struct Channel
    {
        Tyx::int32 barPixel = 0;        ///< last drawn
        Tyx::int32 holdPixel = 0;       ///< last drawn
        Tyx::int32 holdCounter = 0;     ///< ticks
        float input = 0.f;              ///< linear
        float shown = 0.f;              ///< place 0..1 (normal) or linear factor (reverse)
        float hold = 0.f;               ///< same unit as shown
    };

    Tyx::IImage* background = nullptr;     ///< borrowed from the theme
    Tyx::IImage* reverseBack = nullptr;    ///< borrowed from the theme
    Tyx::IParameter* gainSource = nullptr; ///< borrowed
    float gainFactor = 1.f;
    bool vertical = true;
    MeterScale scale;
    Tyx::int32 reverse = 0;
    Tyx::int32 channelCount = 1;
    Channel channels[2];

    Tyx::int32 toBarPixel (float level) const;
};

} // namespace Devices
