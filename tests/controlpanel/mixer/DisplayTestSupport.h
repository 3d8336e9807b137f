#pragma once

// The pieces the EQ and dynamics display tests share: a controller holding the named parameters, the display
// attached the way the GUI module attaches it, a press through its own mouse handler, and its drawing into a
// recording port.

#include "app/components/Component.h"
#include "app/params/ParamList.h"
#include "tests/framework/app/controls/GuiTestSupport.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/app/gui/IMouseHandler.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Veltaron::Testing {

/// A component holding float parameters (0..1) and toggles by name, tags given.
class ParamHolder : public Tyx::Component
{
public:
    ParamHolder () : Component (Tyx::String ("Holder")) {}

    Tyx::IParameter* addFloat (const char* name, Tyx::int32 tag, double value)
    {
        Tyx::IParameter* parameter = getParameters ().addFloat (Tyx::CString (name), tag, 0., 1.);
        parameter->setValue (Tyx::Variant (value), false);
        return parameter;
    }
    Tyx::IParameter* addToggle (const char* name, Tyx::int32 tag, bool on)
    {
        Tyx::IParameter* parameter = getParameters ().addParam (Tyx::CString (name), tag);
        parameter->setValue (Tyx::Variant (Tyx::int64 (on ? 1 : 0)), false);
        return parameter;
    }
    /// Takes a parameter out of the list and releases it.
    void drop (const char* name)
    {
        if (Tyx::IParameter* removed = getParameters ().remove (get (name)))
            removed->release ();
    }
    Tyx::IParameter* get (const char* name) { return findParameter (Tyx::CString (name)); }
    double value (const char* name) { return get (name)->getValue ().asDouble (); }
    void set (const char* name, double value) { get (name)->setValue (Tyx::Variant (value), true); }
    Tyx::IController* controller () { return static_cast<Tyx::IController*> (this); }
};

/// Sends the view its attach event (theme lookups, observation start).
inline void attach (Tyx::IView* view)
{
    Tyx::ViewEvent attached;
    attached.eventType = Tyx::kViewAttached;
    view->handleEvent (attached);
}

/// What the view draws, call by call.
inline std::vector<std::string> drawnBy (Tyx::IView* view, Tyx::IGraphics* port)
{
    Tyx::ViewEvent draw;
    draw.eventType = Tyx::kViewDraw;
    draw.graphics = port;
    view->handleEvent (draw);
    std::vector<std::string> calls;
    for (const Tyx::String& call : Tyx::Testing::callsOf (port))
        calls.push_back (Tyx::MutableCString (call).str ());
    return calls;
}

/// The calls that start with the prefix.
inline std::vector<std::string> callsStarting (const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare (0, prefix.size (), prefix) == 0)
            found.push_back (call);
    return found;
}

/// A mouse event at a point.
inline Tyx::MouseEvent mouseAt (Tyx::int32 x, Tyx::int32 y, Tyx::int32 type = Tyx::kMouseDown, Tyx::int32 clicks = 1)
{
    Tyx::MouseEvent event;
    event.eventType = type;
    event.where = Tyx::Point (x, y);
    event.clickCount = clicks;
    return event;
}

/// A press on the display as the GUI module gives it: the handler the display makes (expected with the flags
/// for a drag), then the display's mouse-down and the handler's begin. Null when the display made none.
template <class Display>
Tyx::AutoPtr<Tyx::IMouseHandler> pressWithHandler (Display& display, Tyx::MouseEvent press)
{
    Tyx::AutoPtr<Tyx::IMouseHandler> handler = Tyx::adopt (display.createMouseHandler (press));
    if (!handler)
        return handler;
    EXPECT_EQ (handler->getFlags (), 0x1 | 0x4);
    display.onMouseDown (press);
    handler->begin (press);
    return handler;
}

/// The four numbers after the word of a "drawLine x y x y pen ..." call.
struct Line
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
inline Line lineOf (const std::string& call)
{
    Line line;
    std::sscanf (call.c_str (), "drawLine %d %d %d %d", &line.x1, &line.y1, &line.x2, &line.y2);
    return line;
}

} // namespace Veltaron::Testing

#include "core/url/Url.h"
#include "tyx/app/gui/IDragHandler.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ViewClasses.h"

namespace Veltaron::Testing {

/// A drag of one file at a path, as the GUI module hands it to a drag handler.
struct FileDrag
{
    Tyx::AutoPtr<Tyx::IDragOperation> operation;
    Tyx::DragEvent event;

    explicit FileDrag (const std::string& path)
    {
        operation = Tyx::Testing::makeGuiObject<Tyx::IDragOperation> (Tyx::kDragOperationClass);
        auto url = Tyx::makeAuto<Tyx::Url> ();
        url->fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
        operation->addItem (static_cast<Tyx::IUrl*> (url.get ()));
        event.session = Tyx::UnknownPtr<Tyx::IDragSession> (operation).get ();
    }
};

} // namespace Veltaron::Testing
