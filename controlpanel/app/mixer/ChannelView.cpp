/*
 * Hosts one strip's main view in the mixer's channel list. Edit keys go to the list's tab handling
 * and double clicks go to the strip's mixer.
 */
#include "controlpanel/app/mixer/ChannelView.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"

namespace Veltaron {

TYX_DEFINE_CLASS (ChannelView, Tyx::ListItemView);

ChannelView::ChannelView (ChannelComponent* strip, const Tyx::Rect& size)
: ListItemView (strip, size, Tyx::StyleFlags ())
{}

bool ChannelView::onEditKey (const Tyx::KeyEvent& event, Tyx::IView* editControl)
{
    return handleEditTabKey (event, editControl);
}

void ChannelView::onDoubleClick (const Tyx::MouseEvent&)
{
    // Nothing happens when the controller is not a strip or its mixer is gone.
    if (ChannelComponent* strip = getStrip ())
        if (MixerComponent* mixer = strip->getMixer ())
            mixer->toggleDetailPage ();
}

ChannelComponent* ChannelView::getStrip () const
{
    Tyx::ListItemComponent* component = getItemComponent ();
    if (!component || !component->canCast (ChannelComponent::metaClass))
        return nullptr;
    return static_cast<ChannelComponent*> (component);
}

} // namespace Veltaron
