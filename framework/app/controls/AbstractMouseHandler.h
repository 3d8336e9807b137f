#pragma once

#include "tyx/app/gui/IMouseHandler.h"
#include "tyx/gui/Events.h"

namespace Tyx {

/// The base of the handlers a control hands out to track one mouse gesture: it keeps the first, the previous
/// and the current mouse event and calls a hook at each step. queryInterface, retain and release are the
/// embedding class's (UserControl::MouseHandler).
class AbstractMouseHandler : public IMouseHandler
{
public:
    // IMouseHandler
    int32 getFlags () override { return flags; }
    void begin (const MouseEvent& event) override;                      ///< the event becomes all three; onBegin
    bool track (const MouseEvent& event, int32 modifiers) override;     ///< onMove with the event as current
    bool handleOther (GUIEvent& event) override;                        ///< onOther
    void end (const MouseEvent& event, bool canceled) override;         ///< onRelease

    virtual ~AbstractMouseHandler () = default;

    const MouseEvent& getFirst () const { return first; }          ///< the press
    const MouseEvent& getPrevious () const { return previous; }    ///< the event of the step before
    const MouseEvent& getCurrent () const { return current; }      ///< the event of this step

    /// The record of no event: the mouse class, every other field 0 but the last two, which are -1.
    static MouseEvent emptyEvent ();

protected:
    explicit AbstractMouseHandler (int32 flags = 0);

    virtual void onBegin ();                            ///< nothing
    virtual bool onMove (int32 modifiers);              ///< true: go on tracking
    virtual void onRelease (bool canceled);             ///< nothing
    virtual bool onOther (GUIEvent& event);             ///< false

    int32 flags;
    MouseEvent first;
    MouseEvent previous;
    MouseEvent current;
};

} // namespace Tyx
