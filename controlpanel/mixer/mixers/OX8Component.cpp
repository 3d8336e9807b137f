/*
 * Gives the OX 8 three persisted view switches and keeps its window sized to the strips they show.
 * A change of any switch, the browser or the layout switch only sets layoutRebuildPending; the
 * next updateDisplays tick rebuilds once, fitting the channel area to its strips and clamping the
 * window's width limits. A missing switch counts as on, and strip selection skips groups that are
 * switched off.
 */
#include "controlpanel/mixer/mixers/OX8Component.h"

#include "controlpanel/mixer/strips/ChannelContainer.h"

#include "controlpanel/app/mixer/MixerFactory.h"

#include "app/controls/UserControl.h"
#include "app/controls/ViewBox.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowSizeLimits.h"

#include <algorithm>

namespace Veltaron {

TYX_DEFINE_CLASS (OX8Component, OrvantixComponent);

namespace {

const bool registeredOX8 = MixerFactory::registerCreator (kModelOX8, &OX8Component::create);

constexpr Tyx::int32 kShowLayoutSwitch = 15032;     ///< a switch of the window's form: it only asks for a new layout
// Widths taken off the main monitor's width: the browser's share when hidden or shown, and the
// master strips' share when they are shown.
constexpr Tyx::int32 kBrowserHidden = 94;
constexpr Tyx::int32 kBrowserShown = 292;
constexpr Tyx::int32 kMasterStrips = 370;

/// The first view named so among the descendants of the view, depth first, or null.
Tyx::IView* findNamed (Tyx::IView* view, const Tyx::String& name)
{
    if (!view)
        return nullptr;
    Tyx::IViewChildren& children = view->getChildren ();
    for (Tyx::int32 i = 0; i < children.count (); i++)
    {
        Tyx::IView* child = children.getAt (i);
        if (Tyx::ViewBox (child).hasName (name))
            return child;
        if (Tyx::IView* found = findNamed (child, name))
            return found;
    }
    return nullptr;
}

} // namespace

OX8Component::OX8Component (uint64_t deviceID)
: OrvantixComponent (deviceID, Tyx::String ("CastelmoraOX2"))
{}

MixerComponent* OX8Component::create (uint64_t deviceID)
{
    return Tyx::makeAuto<OX8Component> (deviceID).detach ();
}

void OX8Component::createParameters ()
{
    OrvantixComponent::createParameters ();
    Tyx::ParamContainer& list = getParameters ();
    for (auto [name, tag] : {std::pair {"showdawchannels", kShowDawChannels}, std::pair {"showadatchannels", kShowAdatChannels},
                             std::pair {"showmasterchannels", kShowMasterChannels}})
        if (Tyx::IParameter* shown = cacheParam (list.addParam (name, tag)))
        {
            // Marked persisted and started at 1, so every group is shown until it is turned off.
            shown->setState (Tyx::IParameter::kPersisted, true);
            shown->setValue (Tyx::Variant (Tyx::int64 (1)), false);
        }
}

Tyx::tresult OX8Component::paramChanged (Tyx::IParameter* parameter)
{
    if (!parameter)
        return Tyx::kResultFalse;
    switch (parameter->getTag ())
    {
    case kShowBrowser:
    case kShowDawChannels:
    case kShowAdatChannels:
    case kShowLayoutSwitch:
    case kShowMasterChannels:
        // These tags never reach the base: the rebuild waits for the next updateDisplays, so
        // several switches changed at once cost a single rebuild.
        layoutRebuildPending = true;
        return Tyx::kResultTrue;
    default:
        return OrvantixComponent::paramChanged (parameter);
    }
}

void OX8Component::openWindow ()
{
    OrvantixComponent::openWindow ();
    // The window's views are new, so they are fitted on the next tick.
    layoutRebuildPending = true;
}

bool OX8Component::isShown (Tyx::int32 tag)
{
    Tyx::IParameter* shown = getCachedParam (tag);
    return !shown || shown->getValue ().asDouble () > 0;
}

bool OX8Component::canSelectChannel (Tyx::int32 index)
{
    ChannelComponent* strip = getChannel (index);
    if (!strip)
        return false;
    switch (strip->getChannelType ())
    {
    // Analog and S/PDIF inputs are always selectable; computer returns and ADAT inputs follow
    // their own switches, every other type the master switch.
    case kChannelAnalogIn:
    case kChannelSpdifIn: return true;
    case kChannelComputerReturn: return isShown (kShowDawChannels);
    case kChannelAdatIn: return isShown (kShowAdatChannels);
    default: return isShown (kShowMasterChannels);
    }
}

Tyx::int32 OX8Component::getChannelAreaWidth ()
{
    Tyx::IParameter* browser = getCachedParam (kShowBrowser);
    // A browser switch read below 1 counts as hidden; without the parameter the shown width is
    // taken.
    const Tyx::int64 b = browser && browser->getValue ().asDouble () < 1 ? kBrowserHidden : kBrowserShown;
    const Tyx::int64 m = isShown (kShowMasterChannels) ? kMasterStrips : 0;
    Tyx::IDesktop* desktop = ::GetDesktop ();
    const Tyx::int64 monitor = desktop ? desktop->getMainMonitorRect ().getWidth () : 0;
    // E.g. a 1280-wide monitor with browser and master strips shown: 1280 − 292 − 370 = 618, and
    // 618 / 74 = 8 strips, 592 wide. At 1920 the 1258 left is capped to 740; without a desktop the
    // width is 0.
    const Tyx::int64 w = monitor - b - m;
    if (w < 0)
        return 0;
    if (w >= kWidestChannelArea)
        return kWidestChannelArea;
    // Clearing the low bit rounds an odd count down, e.g. 7 strips (518) become 6 (444).
    const Tyx::int64 strips = (w / kStripWidth) & ~Tyx::int64 (1);   // whole stereo pairs only
    return Tyx::int32 (strips * kStripWidth);
}

void OX8Component::updateDisplays ()
{
    if (layoutRebuildPending)
        rebuildLayout ();
    OrvantixComponent::updateDisplays ();
}

void OX8Component::rebuildLayout ()
{
    // Cleared first, so a missing view does not retry the rebuild on every tick.
    layoutRebuildPending = false;
    ChannelContainer* strips = getChannelContainer ();
    Tyx::UserControl* area = channelArea;
    if (!strips || !area)
        return;
    Tyx::IView* containerView = strips->getView ();
    Tyx::IView* areaView = area->getView ();
    if (!containerView || !areaView)
        return;
    // The container is fitted to its strips first; the area view then takes that width and height
    // from its own top-left corner.
    Tyx::ViewBox (containerView).sizeToContents (true, true);
    const Tyx::Rect fitted = containerView->getSize ();
    Tyx::Rect areaSize = areaView->getSize ();
    areaSize.right = areaSize.left + fitted.getWidth ();
    areaSize.bottom = areaSize.top + fitted.getHeight ();
    areaView->setSize (areaSize, 0);

    Tyx::IWindow* holder = areaView->getWindow ();
    if (!holder)
        return;
    if (Tyx::UnknownPtr<Tyx::IWindowSizeLimits> limits = holder)
    {
        Tyx::WindowSizeLimits kept;
        limits->getSizeLimits (kept);
        // Both limits are capped by the fitted width, so the window never grows wider than the
        // strips; the minimum is also capped by the monitor-derived width and the maximum by 1182.
        kept.minWidth = std::min (fitted.getWidth (), getChannelAreaWidth ());
        kept.maxWidth = std::min (fitted.getWidth (), getMaxMixerWidth ());
        limits->setSizeLimits (kept);
    }
    if (Tyx::IView* scroller = findNamed (holder->getView (), Tyx::String ("scrollviewcontainer")))
        scroller->setSize (Tyx::Rect (0, 0, scroller->getSize ().getWidth (), 0), 0);
}

} // namespace Veltaron
