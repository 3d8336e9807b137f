/*
 * Binds the gate's dynamics display to its parameters by name: the threshold is read and moved
 * through "gthresh", and "gOn" is the on switch. Both parameters are observed, and the gate's lit
 * and dim theme images are fetched after the base attachment has run.
 */
#include "controlpanel/mixer/displays/GateDisplay.h"

#include "controlpanel/app/mixer/ChannelComponent.h"

#include "tyx/app/params/IParameter.h"

namespace Veltaron {

TYX_DEFINE_CLASS (GateDisplay, DynDisplay);

void GateDisplay::onAttached (Tyx::int64 value)
{
    DynDisplay::onAttached (value);
    litImage = getThemeImage ("gatelit");
    dimImage = getThemeImage ("gatedim");
}

void GateDisplay::observeParameters (bool stop)
{
    observeNamed ({"gthresh", "gOn"}, stop);
}

bool GateDisplay::acceptsPresetParameter (Tyx::IParameter* parameter)
{
    // The stereo-link aliases count as their channel parameter.
    const Tyx::int32 id = ChannelComponent::channelParamId (parameter->getTag ());
    // Only channel ids 40 through 44 and 77 through 79 pass. For example, id 45 or 76 is rejected,
    // so that preset value is left untouched on this display.
    return (id >= 40 && id <= 44) || (id >= 77 && id <= 79);
}

double GateDisplay::getThresholdPosition ()
{
    return readValue ("gthresh");
}

void GateDisplay::moveThreshold (Tyx::int32 delta)
{
    moveValue ("gthresh", delta);
}

Tyx::IParameter* GateDisplay::getOnParameter ()
{
    return findParameter ("gOn");
}

} // namespace Veltaron
