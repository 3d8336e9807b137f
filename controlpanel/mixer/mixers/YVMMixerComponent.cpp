/*
 * Runs the mixer window of a DSP-mixer device around its channel strips. startup makes the
 * parameters, then adds the detail page (only with strips) and the setup page as children before
 * the base startup runs. The mixer's form then asks createView for its areas by name, and the
 * mixer keeps the views it makes so their controls stay reachable through the getters. Parameter
 * changes steer the strips' meters and the detail page's strip, and the show-tab parameter opens
 * and closes the detail tab. Each idle tick hands the sample rate, refreshed on bus changes, to
 * the detail page and every strip, and dropped scene files are read as documents and passed to
 * loadScene.
 */
#include "controlpanel/mixer/mixers/YVMMixerComponent.h"

#include "controlpanel/app/mixer/ChannelList.h"
#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/mixers/DisabledMaskView.h"
#include "controlpanel/mixer/mixers/KeshChannelComponent.h"
#include "controlpanel/mixer/mixers/MixerDragHandler.h"
#include "controlpanel/mixer/strips/ChannelContainer.h"

#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/setup/SetupComponent.h"

#include "app/controls/UserControl.h"
#include "app/controls/ViewBox.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IView.h"

#include <cmath>

namespace Veltaron {

TYX_DEFINE_CLASS (YVMMixerComponent, MixerComponent);

namespace {

// Size-mode bits ORed into the made views: the channel container gets both, the channel area only
// the second.
constexpr Tyx::int32 kSizeModeFlag40 = 0x40;
constexpr Tyx::int32 kSizeModeFlag80 = 0x80;

/// The view of a new control: the control lives as long as its view, whose first reference is the result's.
template <class Control, class... Args>
Tyx::AutoPtr<Tyx::IView> makeControlView (Control*& control, Args&&... args)
{
    // control is set before the view is known to exist, so callers test the returned view, not the
    // control, before using either.
    control = new Control (std::forward<Args> (args)...);
    return Tyx::adopt (control->getView ());
}

void addSizeMode (Tyx::IView* view, Tyx::int32 flags)
{
    Tyx::ViewBox box (view);
    // The bits are ORed in, so any size mode the view already had stays set.
    box.setSizeMode (box.getSizeMode () | flags);
}

} // namespace

YVMMixerComponent::YVMMixerComponent (uint64_t deviceID, const Tyx::String& name)
: MixerComponent (deviceID, name, Tyx::String ())
{}

YVMMixerComponent::~YVMMixerComponent () = default;

Tyx::int32 YVMMixerComponent::intValue (Tyx::IParameter* parameter)
{
    if (!parameter)
        return 0;
    const Tyx::Variant value = parameter->getValue ();
    Tyx::int32 result = 0;
    // toUnit conversion can fail, and a failed conversion also reads as 0, so callers never see a
    // half-set result.
    if ((value.isInt () || value.isFloat ()) && value.toInt32 (result))
        return result;
    return 0;
}

Tyx::int32 YVMMixerComponent::getStripCount () const
{
    const Tyx::int32 total = deviceInfo.totalStrips;
    // Clamped to 0..kMaxStrips: -3 gives 0, 200 gives 128, 16 stays 16.
    return total < 0 ? 0 : (total > kMaxStrips ? kMaxStrips : total);
}

Tyx::int32 YVMMixerComponent::getSceneStripCount () const
{
    // Only the low side is clamped: a negative count becomes 0, a large one stays as it is.
    return deviceInfo.sceneStrips < 0 ? 0 : deviceInfo.sceneStrips;
}

Tyx::IUnknown* YVMMixerComponent::getObject (const Tyx::CString& name)
{
    if (name == "dropTarget")
        return static_cast<Tyx::IController*> (this);
    return MixerComponent::getObject (name);
}

//------------------------------------------------------------------------------------------------
// Parameters
//------------------------------------------------------------------------------------------------

void YVMMixerComponent::createParameters ()
{
    Tyx::ParamContainer& list = getParameters ();
    auto integer = [&] (const char* name, Tyx::int32 tag, Tyx::int32 max, Tyx::int32 initial) {
        // cacheParam keeps each parameter findable by tag through getCachedParam; a parameter the
        // list fails to add comes back null and gets no initial value.
        Tyx::IParameter* parameter = cacheParam (list.addInteger (0, max, name, tag));
        if (parameter)
            parameter->setValue (Tyx::Variant (Tyx::int64 (initial)), false);
        return parameter;
    };
    auto toggle = [&] (const char* name, Tyx::int32 tag, Tyx::int32 initial) {
        Tyx::IParameter* parameter = cacheParam (list.addParam (name, tag));
        if (parameter)
            parameter->setValue (Tyx::Variant (Tyx::int64 (initial)), false);
        return parameter;
    };
    // showTab spans kTabNone..kTabSetupPage and starts at kTabNone, so the mixer opens with no tab
    // shown.
    showTabParam = integer ("showTab", kShowTab, kTabSetupPage, kTabNone);
    toggle ("showBrowser", kShowBrowser, 1);
    toggle ("showOverview", kShowOverview, 1);
    toggle ("showKeshAreaView", kShowKeshAreaView, 0);
    // Each staux parameter takes 0, 1 or 2 and starts at 0.
    integer ("staux12", kStAux12, 2, 0);
    integer ("staux34", kStAux34, 2, 0);
    integer ("staux56", kStAux56, 2, 0);
    integer ("staux78", kStAux78, 2, 0);
    integer ("staux910", kStAux910, 2, 0);
    // The scene strip count is the device's word: a negative or empty count still gives a valid range.
    const Tyx::int32 scenes = getSceneStripCount ();
    // One index per scene strip: 8 scene strips give 0..7, while 1 or 0 strips give the single
    // value 0.
    selectParam = integer ("select", kSelect, scenes > 1 ? scenes - 1 : 0, 0);
}

Tyx::tresult YVMMixerComponent::paramChanged (Tyx::IParameter* parameter)
{
    if (!parameter)
        return Tyx::kResultFalse;
    switch (parameter->getTag ())
    {
    case kMeterMode:
    {
        // Meter mode 2 reverses every strip's meter; any other value sets the reversal back to 0.
        const Tyx::int32 reverse = intValue (parameter) == 2 ? 1 : 0;
        // Strips are walked by index until getChannel answers null, so the loop needs no count and
        // stops at the first missing index.
        for (Tyx::int32 i = 0;; i++)
        {
            ChannelComponent* strip = getChannel (i);
            if (!strip)
                break;
            if (Devices::DeviceMeter* meter = strip->getLevelMeter ())
                meter->setReverse (reverse);
        }
        break;
    }
    case kSelect:
        // A value without a strip leaves the page on the strip it shows.
        if (detailPage)
            if (ChannelComponent* strip = getChannel (intValue (parameter)))
                detailPage->setChannel (strip);
        break;
    default:
        break;
    }
    // Every tag, handled above or not, also goes on to the base.
    return MixerComponent::paramChanged (parameter);
}

ChannelComponent* YVMMixerComponent::getSelectedChannel ()
{
    Tyx::IParameter* select = getCachedParam (kSelect);
    // With select at 3 this is getChannel (3); a mixer without the select parameter answers null.
    return select ? getChannel (intValue (select)) : nullptr;
}

void YVMMixerComponent::toggleDetailPage ()
{
    if (Tyx::IParameter* showTab = getCachedParam (kShowTab))
        showTab->setValue (Tyx::Variant (Tyx::int64 (intValue (showTab) == kTabDetail ? kTabNone : kTabDetail)), true);
}

void YVMMixerComponent::showStripDetail (ChannelComponent* strip, Tyx::int32 tab)
{
    // A null strip skips the selection but still opens the detail tab.
    if (strip)
        strip->selectInMixer ();
    showDetailTab (true, tab);
}

void YVMMixerComponent::showDetailTab (bool show, Tyx::int32 tab)
{
    Tyx::IParameter* showTab = getCachedParam (kShowTab);
    if (!showTab)
        return;
    if (show)
    {
        // The page's own tab is set first, so by the time showTab turns to kTabDetail the page
        // already holds the requested tab.
        if (detailPage)
            if (Tyx::IParameter* detailTab = detailPage->findParameterByTag (kDetailTab))
                detailTab->setValue (Tyx::Variant (Tyx::int64 (tab)), true);
        showTab->setValue (Tyx::Variant (Tyx::int64 (kTabDetail)), true);
    }
    else if (intValue (showTab) == kTabDetail)
        showTab->setValue (Tyx::Variant (Tyx::int64 (kTabNone)), true);
}

//------------------------------------------------------------------------------------------------
// Life
//------------------------------------------------------------------------------------------------

void YVMMixerComponent::startup ()
{
    // Parameters are made before any child exists, so the cached ones are there when the pages and
    // the base start.
    createParameters ();

    // A page takes the form named by its prefix and the device's suffixes; the child list holds it.
    auto addPage = [this] (auto page, const char* prefix) {
        Tyx::MutableCString form (prefix);
        // Both names share the prefix: "Setup" followed by the device's form suffix, and "Setup"
        // followed by its alternate suffix.
        form += infoText (deviceInfo.formSuffix);
        Tyx::MutableCString alternate (prefix);
        alternate += infoText (deviceInfo.alternateSuffix);
        page->setFormNames (form, alternate);
        page->retain ();                    // the child list's reference
        // A page the child list refuses loses the extra reference again, but is still returned for
        // the mixer's own share.
        if (!addComponent (page))
            page->release ();
        return page;
    };

    // Only a device with strips has a strip to detail.
    if (getStripCount () > 0)
        detailPage.share (addPage (Tyx::makeAuto<KeshChannelComponent> (deviceID, this), "KeshChannel").get ());
    // The library is made here once its component exists; until then the mixer runs without it and every view
    // or request that needs one answers null or does nothing.

    // Every device gets its setup page, strips or none; it hears the bus before the mixer does.
    setupPage.share (addPage (Tyx::makeAuto<SetupComponent> (deviceID, this), "Setup").get ());

    // The base starts last, once both pages are children.
    MixerComponent::startup ();
}

void YVMMixerComponent::loadParams (const Tyx::XmlNode& node)
{
    MixerComponent::loadParams (node);
    // The setup page reads its settings from the same node, after the mixer's own.
    if (setupPage)
        setupPage->loadParams (node);
}

void YVMMixerComponent::saveParams (Tyx::XmlNode& node)
{
    MixerComponent::saveParams (node);
    // The setup page writes into the same node, after the mixer's own.
    if (setupPage)
        setupPage->saveParams (node);
}

void YVMMixerComponent::onIdleTimer ()
{
    // Without a window or while locked, the base's idle work is skipped as well.
    if (!window || isLocked ())
        return;
    updateDisplays ();
    MixerComponent::onIdleTimer ();
}

void YVMMixerComponent::onBusChange (int32_t flags)
{
    MixerComponent::onBusChange (flags);
    // Only the sample-rate flag leads to a property read; every other bus change ends with the
    // base.
    if ((flags & kChangeSampleRate) == 0)
        return;
    SampleRateRecord record;
    // A failed read keeps the current rate.
    if (device->getProperty (&record, sizeof (record)) != kStatusOk)
        return;
    // The rate drives the strips' filter coefficients: a rate that is no rate keeps the one before.
    if (!std::isfinite (record.rate) || record.rate <= 0.f)
        return;
    if (record.rate != sampleRate)
        sampleRate = record.rate;
}

Tyx::String YVMMixerComponent::getIconName ()
{
    // The icon is named by the device's form suffix, cut to the length of its field.
    return Tyx::String (infoText (deviceInfo.formSuffix).str ());
}

bool YVMMixerComponent::onKeyDown (const Tyx::KeyEvent& event)
{
    // The detail page sees keys first; only the keys it leaves go to the base.
    if (detailPage && detailPage->onKeyDown (event))
        return true;
    return MixerComponent::onKeyDown (event);
}

void YVMMixerComponent::updateDisplays ()
{
    // A device without strips has no detail page, so only the strips get the rate.
    if (detailPage)
        detailPage->refresh (sampleRate);
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (ChannelComponent* strip = channels->getStrip (i))
            strip->setSampleRate (sampleRate);
}

//------------------------------------------------------------------------------------------------
// Views
//------------------------------------------------------------------------------------------------

Tyx::IView* YVMMixerComponent::getDropTargetView () const
{
    if (!dropTargetView)
        return nullptr;
    if (CMDragHandler::viewHolds (windowView, dropTargetView) || CMDragHandler::viewHolds (channelAreaView, dropTargetView))
        return dropTargetView;
    return nullptr;
}

Tyx::IView* YVMMixerComponent::createView (const Tyx::CString& name, const Tyx::Variant&, const Tyx::Rect& size)
{
    if (name == "ChannelContainer")
    {
        ChannelContainer* made = nullptr;
        // Each request makes a new container over the channel list; the mixer holds only the
        // latest.
        Tyx::AutoPtr<Tyx::IView> madeView = makeControlView (made, channels.get (), size);
        if (!madeView)
            return nullptr;
        containerView = madeView;
        container = made;
        // Layout is held back while the strip views are added one by one, then runs once they are
        // all in.
        made->suspendLayout (true);
        for (Tyx::int32 i = 0; i < channels->count (); i++)
        {
            auto* item = static_cast<ChannelItem*> (channels->at (i));
            // Items isChannelShown rejects get no view; in this class every strip is shown.
            if (!item || !isChannelShown (item))
                continue;
            Tyx::AutoPtr<Tyx::IView> stripView = Tyx::adopt (item->createChannelView ());
            if (stripView)
                containerView->getChildren ().add (stripView);
        }
        made->suspendLayout (false);
        addSizeMode (containerView, kSizeModeFlag40 | kSizeModeFlag80);

        // The container is fitted to its strips first, and the channel area is then made at that
        // fitted size at 0,0, with the container inside it.
        Tyx::ViewBox (containerView.get ()).sizeToContents ();
        const Tyx::Rect fitted = containerView->getSize ();
        Tyx::UserControl* area = nullptr;
        Tyx::AutoPtr<Tyx::IView> areaView =
            makeControlView (area, Tyx::Rect (0, 0, fitted.getWidth (), fitted.getHeight ()));
        if (!areaView)
            return nullptr;
        areaView->getChildren ().add (containerView);
        addSizeMode (areaView, kSizeModeFlag80);
        channelAreaView = areaView;
        channelArea = area;
        // detach hands the caller areaView's reference, while channelAreaView keeps the mixer's
        // own.
        return areaView.detach ();
    }
    if (name == "BrowserFrame")
        return library ? library->createFormView () : nullptr;
    if (name == "OverlayContainer")
    {
        Tyx::UserControl* made = nullptr;
        Tyx::AutoPtr<Tyx::IView> view = makeControlView (made, size);
        if (!view)
            return nullptr;
        overlayView = view;
        overlay = made;
        return view.detach ();
    }
    if (name == "KESHCONTAINER")
    {
        if (!detailPage)
            return nullptr;
        // The detail view is made once and reused; each request retains it again for the caller
        // while detailView keeps the mixer's reference.
        if (!detailView)
            detailView = Tyx::adopt (detailPage->createFormView ());
        // select is pushed out again each time the detail view is asked for.
        if (selectParam)
            selectParam->performUpdate ();
        if (detailView)
            detailView->retain ();
        return detailView;
    }
    if (name == "SETUPVIEW")
    {
        if (!setupPage)
            return nullptr;
        // Made once and reused like the detail view, with one more reference per request.
        if (!setupView)
            setupView = Tyx::adopt (setupPage->createFormView ());
        if (setupView)
            setupView->retain ();
        return setupView;
    }
    if (name == "DisabledMask")
        return (new Devices::DisabledMaskView (size, Devices::DisabledMaskView::kBlocking))->getView ();
    if (name == "EnabledMask")
        return (new Devices::DisabledMaskView (size, Devices::DisabledMaskView::kPassing))->getView ();
    return nullptr;
}

//------------------------------------------------------------------------------------------------
// Scenes
//------------------------------------------------------------------------------------------------

bool YVMMixerComponent::loadSceneFile (const Tyx::IUrl& file)
{
    Tyx::AutoPtr<Tyx::XmlNode> root;
    // Any answer but kRead, or a read without a root, gives false and applies no scene.
    if (MixerDocuments::readDocument (file, root) != MixerDocuments::kRead || !root)
        return false;
    // The result is loadScene's, which in this class is always true.
    return loadScene (root);
}

bool YVMMixerComponent::canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view)
{
    Tyx::IUrl* url = CMDragHandler::firstItemLocation (CMDragHandler::itemsOf (data, session));
    // Only the first item's location decides: its path must hold "Scene".
    if (!CMDragHandler::pathContains (url, "Scene"))
        return false;
    if (session)
    {
        // An accepted drop is a copy, and a drag handler over the channel area is set only when a
        // view is given.
        session->setResult (Tyx::kDropCopy);
        if (view)
        {
            session->setDragHandler (Tyx::makeAuto<MixerDragHandler> (channelAreaView.get (), this));
        }
    }
    return true;
}

bool YVMMixerComponent::insertData (Tyx::IUnknown* data, Tyx::IDragSession* session)
{
    Tyx::IDragSession* items = CMDragHandler::itemsOf (data, session);
    if (!items)
        return false;
    // Each load may change the mixer, and a scene may be dropped more than once: the mixer stays meanwhile.
    const auto held = Tyx::retained (this);
    for (Tyx::int32 i = 0; i < items->countItems (); i++)
        if (Tyx::IUrl* url = Tyx::UnknownPtr<Tyx::IUrl> (items->getItem (i)).get ())
            loadSceneFile (*url);
    // The answer is false even after scenes were loaded.
    return false;
}

void YVMMixerComponent::showSceneDropTarget ()
{
    Tyx::IView* target = getDropTargetView ();
    // Both are needed: a target that can still be found, and a channel area for it to cover.
    if (!target || !channelArea)
        return;
    Tyx::Rect rect = target->getSize ();
    // The target keeps its top and reaches kDropTargetHeight below it: a top of 20 gives a bottom
    // of 1020.
    rect.bottom = rect.top + kDropTargetHeight;
    target->setSize (rect, 0);
}

void YVMMixerComponent::hideSceneDropTarget ()
{
    Tyx::IView* target = getDropTargetView ();
    if (!target)
        return;
    Tyx::Rect rect = target->getSize ();
    // Zero height at the same top keeps the target in place for the next show.
    rect.bottom = rect.top;
    target->setSize (rect, 0);
}

} // namespace Veltaron
