/*
 * An invisible control that switches a page's tab while a file is dragged over it, and hands a
 * dropped file to the page. onAttached reads the tab value from the theme and stretches the
 * control over its parent. onDragEnter accepts only a first location whose path holds "/Kesh/" and
 * starts a one-shot timer; onDragOver starts it again if it is not running, and onDragLeave stops
 * it. When the timer fires, onIdleTimer sets the page parameter to the tab value, while onDrop
 * passes the first location to the page's loadPresetFile.
 */
#include "controlpanel/mixer/mixers/TabDragHoverControl.h"

#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

namespace Devices {

TYX_DEFINE_CLASS (TabDragHoverControl, Tyx::UserControl);

TabDragHoverControl::TabDragHoverControl (const Tyx::Rect& size, Tyx::IParameter* parameter, Veltaron::DeviceComponent* owner)
: UserControl (size),
  pageParameter (parameter),
  page (owner)
{
}

Tyx::tresult TabDragHoverControl::queryInterface (Tyx::UIDRef iid, void** object)
{
    // The timer task interface is answered through the IdleClient base before the control's own
    // interfaces are asked.
    if (Tyx::answerInterface<Tyx::ITimerTask> (static_cast<Tyx::IdleClient*> (this), iid, object))
        return Tyx::kResultOk;
    return UserControl::queryInterface (iid, object);
}

void TabDragHoverControl::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    // Read once on attach; a theme without "tabvalue" leaves the value at 0.
    tabValue = getThemeMetric ("tabvalue", 0);
    if (Tyx::IView* parent = view ? view->getParent () : nullptr)
    {
        const Tyx::Rect area = parent->getSize ();
        // The control sits at 0,0 with its parent's width and height, so a drag anywhere over the
        // tab reaches it.
        setSize (Tyx::Rect (0, 0, area.getWidth (), area.getHeight ()));
    }
}

bool TabDragHoverControl::onDragEnter (Tyx::DragEvent& event)
{
    if (!Veltaron::CMDragHandler::pathContains (Veltaron::CMDragHandler::firstLocation (event.session), "/Kesh/"))
        return false;
    // A timer already running is left alone, so repeated enter and over events do not push the
    // switch back.
    if (!isRegistered ())
        startTimer (kHoverTime, false);
    return true;
}

bool TabDragHoverControl::onDragOver (Tyx::DragEvent&)
{
    if (!isRegistered ())
        startTimer (kHoverTime, false);
    return true;
}

bool TabDragHoverControl::onDragLeave (Tyx::DragEvent&)
{
    // Leaving before the timer fires means the tab never switches.
    stopTimer ();
    return true;
}

bool TabDragHoverControl::onDrop (Tyx::DragEvent& event)
{
    Tyx::IUrl* url = Veltaron::CMDragHandler::firstLocation (event.session);
    // The drop is reported as taken even when there is no location or no page.
    if (url && page)
        page->loadPresetFile (*url);
    return true;
}

void TabDragHoverControl::onIdleTimer ()
{
    if (pageParameter)
        pageParameter->setValue (Tyx::Variant (Tyx::int64 (tabValue)), false);
}

} // namespace Devices
