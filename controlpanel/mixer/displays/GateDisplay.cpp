#include "controlpanel/mixer/displays/GateDisplay.h"

#include "controlpanel/app/mixer/ChannelComponent.h"

#include "tyx/app/params/IParameter.h"

namespace Veltaron {

Tyx::Object* GateDisplay::createNewObject (Tyx::MetaClass&)
{
    return new GateDisplay;
}
Tyx::MetaClass GateDisplay::metaClass (&DynDisplay::metaClass, "GateDisplay", &GateDisplay::createNewObject);

GateDisplay::~GateDisplay ()
{
    observeParameters (true);
}

void GateDisplay::onAttached (Tyx::int64 value)
{
    DynDisplay::onAttached (value);
    litImage = getThemeImage ("gatelit");
    dimImage = getThemeImage ("gatedim");
}

void GateDisplay::observeParameters (bool stop)
{
    observeParameter (findParameter ("gthresh"), stop);
    observeParameter (findParameter ("gOn"), stop);
}

bool GateDisplay::acceptsPresetParameter (Tyx::IParameter* parameter)
{
    // The stereo-link aliases count as their channel parameter.
    const Tyx::int32 id = ChannelComponent::channelParamId (parameter->getTag ());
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
