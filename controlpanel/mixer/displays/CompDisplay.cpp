/*
 * Supplies the compressor to the shared dynamics display: its four named parameters, its on and
 * off images, and the threshold and ratio values and moves that DynDisplay draws and drags.
 */
#include "controlpanel/mixer/displays/CompDisplay.h"

#include "controlpanel/app/mixer/ChannelComponent.h"

#include "tyx/app/params/IParameter.h"

namespace Veltaron {

TYX_DEFINE_CLASS (CompDisplay, DynDisplay);

void CompDisplay::onAttached (Tyx::int64 value)
{
    DynDisplay::onAttached (value);
    // Fetched only after the base class has attached.
    litImage = getThemeImage ("complit");
    dimImage = getThemeImage ("compdim");
}

void CompDisplay::observeParameters (bool stop)
{
    observeNamed ({"cthresh", "cratio", "cOn", "csoft"}, stop);
}

bool CompDisplay::acceptsPresetParameter (Tyx::IParameter* parameter)
{
    // The stereo-link aliases count as their channel parameter.
    const Tyx::int32 id = ChannelComponent::channelParamId (parameter->getTag ());
    // Two id bands, 34 to 39 and 73 to 76, both inclusive, are taken from a preset.
    return (id >= 34 && id <= 39) || (id >= 73 && id <= 76);
}

double CompDisplay::getRatioPosition ()
{
    return readValue ("cratio");
}

double CompDisplay::getThresholdPosition ()
{
    return readValue ("cthresh");
}

double CompDisplay::getSoftKnee ()
{
    return readValue ("csoft");
}

void CompDisplay::moveRatio (Tyx::int32 delta)
{
    moveValue ("cratio", delta);
}

void CompDisplay::moveThreshold (Tyx::int32 delta)
{
    moveValue ("cthresh", delta);
}

Tyx::IParameter* CompDisplay::getOnParameter ()
{
    return findParameter ("cOn");
}

} // namespace Veltaron
