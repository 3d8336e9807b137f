/*
 * Drives the stereo-link button from two link parameters, this strip's and its partner's, held in
 * StripButton's shown-parameter slots. getFrame derives one frame from both values, and drawing
 * and the tooltip share it; each change of a shown parameter rebuilds the tooltip and redraws. A
 * click clears both links when either is set, and otherwise switches on only this strip's link.
 */
#include "controlpanel/mixer/strips/LinkButton.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/mixer/strips/CustomControlSupport.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

namespace Devices {

using Tyx::int32;
using Tyx::IParameter;
using Veltaron::ChannelComponent;
using Veltaron::MixerComponent;

TYX_DEFINE_CLASS_HIDDEN (LinkButton, StripButton);

LinkButton::LinkButton (const Tyx::Rect& size, ChannelComponent* strip)
: StripButton (size, strip),
  partner (findPartner ())
{
    showParam (kLink, strip, "link");
    showParam (kPartnerLink, partner, "link");
}

bool LinkButton::isLeft () const
{
    // Even strip numbers are the left of a pair, so strip 4 is left and 5 is right; with no strip,
    // the button counts as right.
    return strip && (strip->getNumber () & 1) == 0;
}

int32 LinkButton::getFrame () const
{
    // This strip's own link takes precedence: when both links are on, the frame is 2.
    if (controlValueOf (shownParam (kLink)) > 0.f)
        return 2;
    return controlValueOf (shownParam (kPartnerLink)) > 0.f ? 1 : 0;
}

void LinkButton::onAttached (Tyx::int64 value)
{
    StripButton::onAttached (value);
    if (Tyx::IView* parent = view ? view->getParent () : nullptr)
    {
        const Tyx::Rect size = getSize ();
        // The left strip's button goes flush against the parent's right edge and the right strip's
        // to x 0, so the two buttons meet at the pair's border; the top does not change.
        const int32 x = isLeft () ? parent->getSize ().getWidth () - size.getWidth () : 0;
        moveTo (Tyx::Point (x, size.top));
    }
    updateTooltip ();
}

void LinkButton::draw (Tyx::ViewEvent& event)
{
    drawControlFrame (event.graphics, image, getFrame ());
}

bool LinkButton::onMouseDown (Tyx::MouseEvent& event)
{
    UserControl::onMouseDown (event);
    IParameter* link = shownParam (kLink);
    IParameter* partnerLink = shownParam (kPartnerLink);
    if (!link || !partnerLink)
        return true;
    // If either link is on, both are cleared, each with notification; only the fully unlinked
    // state switches this strip's link on.
    if (controlValueOf (link) > 0.f || controlValueOf (partnerLink) > 0.f)
    {
        link->setValue (Tyx::Variant (Tyx::int64 (0)), true);
        partnerLink->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    }
    else
        switchControlParameterOn (link);
    return true;
}

namespace {

Tyx::String shortNameOf (ChannelComponent* strip)
{
    IParameter* parameter = strip ? strip->findParameter ("shortname") : nullptr;
    if (!parameter)
        return Tyx::String ();
    const Tyx::Variant value = parameter->getValue ();
    Tyx::String text;
    if (value.isString ())
        value.toString (text);
    return text;
}

} // namespace

void LinkButton::updateTooltip ()
{
    Tyx::String tooltip ("no link");
    const int32 direction = getFrame ();
    if (direction != 0)
    {
        const bool left = isLeft ();
        // The arrow is "->" exactly when the left strip's link decides the frame: frame 2 seen
        // from the left strip, or frame 1 seen from the right strip, whose partner is the left
        // one.
        const char* arrow = (left && direction == 2) || (!left && direction == 1) ? "->" : "<-";
        const Tyx::String leftName = shortNameOf (left ? strip : partner);
        const Tyx::String rightName = shortNameOf (left ? partner : strip);
        // Unless both short names are non-empty, the tooltip stays "no link" even while the pair
        // is linked.
        if (!leftName.isEmpty () && !rightName.isEmpty ())
        {
            tooltip = Tyx::String ("Link Direction, Value: ");
            tooltip.append (leftName).appendASCII (arrow).append (rightName);
        }
    }
    setTooltip (tooltip);
    // A redraw follows, because the frame that getFrame reports may have changed with the
    // parameter.
    invalidate ();
}

} // namespace Devices
