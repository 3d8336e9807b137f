/*
 * Makes a button that lights while the mixer's select parameter names this strip's list index, or,
 * for a linked pair, its partner's index. The constructor chooses the shown parameters: its own
 * link and select, and also the partner's for strips that are not returns or outputs. draw and
 * shownParamChanged both go through isSelected, with lastDrawn letting a change repaint only when
 * the lit state flips. A click writes the strip's index into the select parameter.
 */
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

TYX_DEFINE_CLASS_HIDDEN (SelectButton, StripButton);

namespace {
// These are the slots in the base's shown-parameter array.
enum { kSelectOwnLink, kSelectOwn, kSelectPartnerLink, kSelectPartner };
}

SelectButton::SelectButton (const Tyx::Rect& size, ChannelComponent* strip)
: StripButton (size, strip)
{
    if (!strip)
        return;
    showParam (kSelectOwnLink, strip, "link");
    showParam (kSelectOwn, strip, "select");
    // Returns and outputs have no partner, so the partner slots stay empty.
    single = strip->isReturnOrOutput ();
    if (single)
        return;
    // The partner may be null; showParam then leaves its slots empty.
    ChannelComponent* partner = findPartner ();
    showParam (kSelectPartnerLink, partner, "link");
    showParam (kSelectPartner, partner, "select");
}

bool SelectButton::isSelected () const
{
    if (!strip || !mixer)
        return false;
    // A strip that is not in the mixer's list is never lit.
    const int32 index = mixer->indexOfChannel (strip);
    if (index < 0)
        return false;
    // Selections are small list indexes; anything else selects nothing.
    const double value = controlValueOf (shownParam (kSelectOwn));
    // The comparison is false for NaN as well as for huge values, so both are rejected before the
    // cast, which would not be defined for them.
    if (!(std::fabs (value) < 1e9))
        return false;
    const int32 selected = static_cast<int32> (value);
    if (selected == index)
        return true;
    if (single)
        return false;
    const bool linked =
        controlValueOf (shownParam (kSelectOwnLink)) > 0.f || controlValueOf (shownParam (kSelectPartnerLink)) > 0.f;
    // A link on either strip lights the pair for the other's index, which differs in the lowest
    // bit; for example, strips 4 and 5 light together when either one is selected.
    return linked && selected == (index ^ 1);
}

void SelectButton::draw (Tyx::ViewEvent& event)
{
    // lastDrawn records what was painted, for shownParamChanged to compare.
    lastDrawn = isSelected ();
    drawControlFrame (event.graphics, image, lastDrawn ? 1 : 0);
}

bool SelectButton::onMouseDown (Tyx::MouseEvent& event)
{
    if (IParameter* select = shownParam (kSelectOwn); select && strip && mixer)
    {
        const int32 index = mixer->indexOfChannel (strip);
        if (index < 0)
            return false;
        // The index goes out with update, so the mixer's selection changes.
        select->setValue (Tyx::Variant (Tyx::int64 (index)), true);
    }
    // A strip missing from the list ends the click as unhandled, before the base sees it.
    return UserControl::onMouseDown (event);
}

void SelectButton::shownParamChanged ()
{
    if (isSelected () != lastDrawn)
        invalidate ();
}

} // namespace Devices
