/*
 * Keeps the three events of one mouse gesture and calls a virtual hook at each step: begin sets
 * all three to the press, track stores the new event as current, runs onMove and then copies it
 * into previous, and end records the release. The default hooks do nothing, keep tracking and
 * decline other events.
 */
#include "app/controls/AbstractMouseHandler.h"

namespace Tyx {

MouseEvent AbstractMouseHandler::emptyEvent ()
{
    MouseEvent event;
    event.eventType = 0;
    event.clickCount = 0;
    event.motion = -1;
    event.wheelDelta = -1;
    return event;
}

AbstractMouseHandler::AbstractMouseHandler (int32 flags)
    : flags (flags), first (emptyEvent ()), previous (emptyEvent ()), current (emptyEvent ())
{
}

void AbstractMouseHandler::begin (const MouseEvent& event)
{
    first = previous = current = event;
    onBegin ();
}

bool AbstractMouseHandler::track (const MouseEvent& event, int32 modifiers)
{
    current = event;
    const bool goOn = onMove (modifiers);
    // previous is updated only after onMove, so the hook can compare the new position with the
    // last step's.
    previous = current;
    return goOn;
}

bool AbstractMouseHandler::handleOther (GUIEvent& event)
{
    return onOther (event);
}

void AbstractMouseHandler::end (const MouseEvent& event, bool canceled)
{
    // On a cancel, current keeps the last tracked event, so onRelease sees where the gesture was
    // rather than the release.
    if (!canceled)
        current = event;
    onRelease (canceled);
}

void AbstractMouseHandler::onBegin () {}

bool AbstractMouseHandler::onMove (int32)
{
    return true;
}

void AbstractMouseHandler::onRelease (bool) {}

bool AbstractMouseHandler::onOther (GUIEvent&)
{
    return false;
}

} // namespace Tyx
