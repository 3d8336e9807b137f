/*
 * Base for strip buttons drawn from one theme image: it holds the strip, its mixer and up to four
 * shown parameters, kept in watched pointers. Observation of those parameters starts when the view
 * is attached and stops on removal or destruction. Each "changed" message from one of them is
 * turned into a shownParamChanged call for subclasses.
 */
#include "controlpanel/mixer/strips/StripButton.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/mixer/strips/CustomControlSupport.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"

namespace Devices {

using Veltaron::ChannelComponent;
using Veltaron::MixerComponent;

TYX_DEFINE_CLASS_ABSTRACT (StripButton, Tyx::UserControl);

// The mixer is taken from the strip once, at construction; without a strip both stay null.
StripButton::StripButton (const Tyx::Rect& size, ChannelComponent* strip)
: UserControl (size),
  mixer (strip ? strip->getMixer () : nullptr),
  strip (strip)
{}

StripButton::~StripButton ()
{
    // Stops observation even when the view is destroyed without being removed first.
    observe (false);
}

ChannelComponent* StripButton::findPartner () const
{
    if (!strip || !mixer)
        return nullptr;
    // The partner has the same type and the number with the lowest bit flipped: 2 and 3, or 6 and
    // 7.
    return mixer->findChannel (strip->getChannelType (), strip->getNumber () ^ 1);
}

void StripButton::showParam (int index, ChannelComponent* owner, const char* name)
{
    // Indices outside 0 to kMaxShown - 1 are ignored.
    if (index < 0 || index >= kMaxShown)
        return;
    shown[index] = owner ? owner->findParameter (name) : nullptr;
}

void StripButton::observe (bool start)
{
    // Repeated calls are skipped, so parameters are never registered twice or released twice.
    if (start == observing)
        return;
    for (const auto& parameter : shown)
        observeControlParameters ({parameter.get ()}, this, start);
    observing = start;
}

void StripButton::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    // The image is fetched before sizing, because the control takes its size from the image.
    image = getThemeImage (getImageName ());
    sizeControlToImage (*this, image);
    observe (true);
}

void StripButton::onRemoved (Tyx::int64 value)
{
    observe (false);
    UserControl::onRemoved (value);
}

void StripButton::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    // A parameter that goes is forgotten by its watched pointer; what it announced last needs no answer.
    const Tyx::UnknownPtr<Tyx::IParameter> parameter (subject);
    // A destroyed parameter needs no repaint: its watched pointer already reads null.
    if (parameter && message.getID () == Tyx::kDestroyed)
        return;
    if (parameter && message.getID () == Tyx::kChanged)
        shownParamChanged ();
    else
        UserControl::notify (subject, message);
}

} // namespace Devices
