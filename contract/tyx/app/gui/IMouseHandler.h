#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

struct GUIEvent;
struct MouseEvent;

/// Tracks one mouse gesture of a user control, from the press to the release; the GUI module holds it for the
/// gesture and releases it afterwards (the event records are the GUI module's).
class IMouseHandler : public IUnknown
{
public:
    virtual int32 getFlags () = 0;                                      ///< the GUI module's bits for the track
    virtual void begin (const MouseEvent& event) = 0;                   ///< the press that starts the gesture
    virtual bool track (const MouseEvent& event, int32 modifiers) = 0;  ///< a move; false ends the gesture
    virtual bool handleOther (GUIEvent& event) = 0;                     ///< any other event during the gesture
    virtual void end (const MouseEvent& event, bool canceled) = 0;      ///< the release, or the gesture cancelled

    static constexpr UIDBytes iid = uidFromText ("{8c0d3d5e-62a1-4b7f-9a44-1e7f0b9d2c61}");
};

} // namespace Tyx
