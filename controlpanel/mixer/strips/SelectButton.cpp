#include "controlpanel/mixer/strips/SelectButton.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/mixer/strips/CustomControlSupport.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/gui/Events.h"

#include <cmath>

namespace Devices {

using Tyx::int32;
using Tyx::IParameter;
using Veltaron::ChannelComponent;
using Veltaron::MixerComponent;

TYX_DEFINE_CLASS_HIDDEN (SelectButton, Tyx::UserControl);

namespace {
enum { kLink, kSelect, kPartnerLink, kPartnerSelect };
}

SelectButton::SelectButton (uint64_t deviceID, const Tyx::Rect& size, ChannelComponent* strip)
: UserControl (size),
  mixer (MixerComponent::findMixer (deviceID)),
  strip (strip)
{
    if (!strip)
        return;
    parameters[kLink] = strip->findParameter ("link");
    parameters[kSelect] = strip->findParameter ("select");
    single = strip->isReturnOrOutput ();
    if (single || !mixer)
        return;
    if (ChannelComponent* partner = mixer->findChannel (strip->getChannelType (), strip->getNumber () ^ 1))
    {
        parameters[kPartnerLink] = partner->findParameter ("link");
        parameters[kPartnerSelect] = partner->findParameter ("select");
    }
}

SelectButton::~SelectButton ()
{
    observe (false);
}

bool SelectButton::isSelected () const
{
    if (!strip || !mixer)
        return false;
    const int32 index = mixer->indexOfChannel (strip);
    if (index < 0)
        return false;
    // Selections are small list indexes; anything else selects nothing.
    const double value = controlValueOf (parameters[kSelect]);
    if (!(std::fabs (value) < 1e9))
        return false;
    const int32 selected = static_cast<int32> (value);
    if (selected == index)
        return true;
    if (single)
        return false;
    const bool linked = controlValueOf (parameters[kLink]) > 0.f || controlValueOf (parameters[kPartnerLink]) > 0.f;
    return linked && selected == (index ^ 1);
}

void SelectButton::observe (bool start)
{
    if (start == observing)
        return;
    observeControlParameters ({parameters[0], parameters[1], parameters[2], parameters[3]}, this, start);
    observing = start;
}

void SelectButton::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    image = getThemeImage ("select");
    sizeControlToImage (*this, image);
    observe (true);
}

void SelectButton::onRemoved (Tyx::int64 value)
{
    observe (false);
    UserControl::onRemoved (value);
}

void SelectButton::draw (Tyx::ViewEvent& event)
{
    lastDrawn = isSelected ();
    drawControlFrame (event.graphics, image, lastDrawn ? 1 : 0);
}

bool SelectButton::onMouseDown (Tyx::MouseEvent& event)
{
    if (parameters[kSelect] && strip && mixer)
    {
        const int32 index = mixer->indexOfChannel (strip);
        if (index < 0)
            return false;
        parameters[kSelect]->setValue (Tyx::Variant (Tyx::int64 (index)), true);
    }
    return UserControl::onMouseDown (event);
}

void SelectButton::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    const Tyx::UnknownPtr<IParameter> parameter (subject);
    if (message.getID () == Tyx::kDestroyed && parameter)
    {
        Tyx::removeObserverFrom (parameter, this);
        for (IParameter*& held : parameters)
            if (held == parameter.get ())
                held = nullptr;
        return;
    }
    if (message.getID () == Tyx::kChanged && parameter)
    {
        if (isSelected () != lastDrawn)
            invalidate ();
        return;
    }
    UserControl::notify (subject, message);
}

} // namespace Devices
