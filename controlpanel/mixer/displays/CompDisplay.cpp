#include "controlpanel/mixer/displays/CompDisplay.h"

#include "controlpanel/app/mixer/ChannelComponent.h"

#include "tyx/app/params/IParameter.h"

namespace Veltaron {

Tyx::Object* CompDisplay::createNewObject (Tyx::MetaClass&)
{
    return new CompDisplay;
}
Tyx::MetaClass CompDisplay::metaClass (&DynDisplay::metaClass, "CompDisplay", &CompDisplay::createNewObject);

CompDisplay::~CompDisplay ()
{
    observeParameters (true);
}

void CompDisplay::onAttached (Tyx::int64 value)
{
    DynDisplay::onAttached (value);
    litImage = getThemeImage ("complit");
    dimImage = getThemeImage ("compdim");
}

void CompDisplay::observeParameter (const char* name, bool stop)
{
    DynDisplay::observeParameter (findParameter (name), stop);
}

void CompDisplay::observeParameters (bool stop)
{
    for (const char* name : {"cthresh", "cratio", "cOn", "csoft"})
        observeParameter (name, stop);
}

bool CompDisplay::acceptsPresetParameter (Tyx::IParameter* parameter)
{
    // The stereo-link aliases count as their channel parameter.
    const Tyx::int32 id = ChannelComponent::channelParamId (parameter->getTag ());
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
