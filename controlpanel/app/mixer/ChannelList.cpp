/*
 * Builds and holds a mixer's strips as list items. Each ChannelItem looks up its device and, for
 * the interface models only, asks the single registered creator for a strip, which it attaches to
 * the list. ChannelList appends items in strip order and hands strips back by index.
 * createChannelView wraps a strip's main view in a ChannelView for the window.
 */
#include "controlpanel/app/mixer/ChannelList.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/ChannelView.h"
#include "controlpanel/app/mixer/MixerComponent.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"

#include "tyx/gui/IView.h"
#include "veltaron/DeviceInterface.h"

namespace Veltaron {

TYX_DEFINE_CLASS (ChannelItem, Tyx::ListItem);
TYX_DEFINE_CLASS (ChannelList, Tyx::ItemList);

namespace {
// A single process-wide creator; a later registration replaces an earlier one.
ChannelItem::StripCreator interfaceStripCreator = nullptr;
} // namespace

bool ChannelItem::registerStripCreator (StripCreator creator)
{
    interfaceStripCreator = creator;
    return true;
}

ChannelItem::ChannelItem (Tyx::ItemList* list, int32_t number, int32_t channelType, uint64_t deviceID,
                          MixerComponent* mixer)
: ListItem (list),
  number (number),
  channelType (channelType),
  deviceID (deviceID)
{
    // Only the interface models have strips of this program; the other models' items hold none.
    const int32_t model = DeviceManagerFactory::instance ()->findDevice (deviceID)->getDeviceType ();
    // A device outside the kModelOX2 to kModelOX8 range, or a missing creator, leaves the item
    // without a strip, and getComponent then answers null.
    if (model < kModelOX2 || model > kModelOX8 || !interfaceStripCreator)
        return;
    ChannelComponent* strip = interfaceStripCreator (number, channelType, deviceID, mixer);
    if (!strip)
        return;
    setComponent (strip);
    strip->setItemList (list);
}

ChannelItem::ChannelItem (Tyx::ItemList* list, ChannelComponent* strip)
: ListItem (list)
{
    // A null strip leaves number, type and id at their zero defaults.
    if (!strip)
        return;
    number = strip->getNumber ();
    channelType = strip->getChannelType ();
    deviceID = strip->getDeviceID ();
    setComponent (strip);
    strip->setItemList (list);
}

ChannelComponent* ChannelItem::getComponent () const
{
    Tyx::ListItemComponent* component = ListItem::getComponent ();
    return component && component->canCast (ChannelComponent::metaClass) ? static_cast<ChannelComponent*> (component)
                                                                         : nullptr;
}

Tyx::IView* ChannelItem::createChannelView ()
{
    ChannelComponent* strip = getComponent ();
    if (!strip)
        return nullptr;
    // adopt takes over the reference that createView returns, so the main view is released when
    // main goes out of scope.
    Tyx::AutoPtr<Tyx::IView> main =
        Tyx::adopt (strip->createView (Tyx::MutableCString (strip->getFormName ()), Tyx::Variant (Tyx::int32 (0)), Tyx::Rect ()));
    if (!main)
        return nullptr;
    // The ChannelView takes the main view's size and retains the strip, and the main view becomes
    // its child.
    auto* channelView = new ChannelView (strip, main->getSize ());
    channelView->setSizeMode (kChannelViewSizeMode);
    Tyx::IView* view = channelView->getView ();
    if (view)
        view->getChildren ().add (main);
    return view;
}

ChannelList::ChannelList () = default;

ChannelList::~ChannelList () = default;

void ChannelList::setMixer (MixerComponent* owner)
{
    mixer = owner;
}

MixerComponent* ChannelList::getMixer () const
{
    return mixer.get ();
}

ChannelItem* ChannelList::addChannel (int32_t number, int32_t channelType, uint64_t deviceID)
{
    auto* item = new ChannelItem (this, number, channelType, deviceID, mixer.get ());
    return appendItem (item) ? item : nullptr;
}

ChannelItem* ChannelList::addStrip (ChannelComponent* strip)
{
    auto* item = new ChannelItem (this, strip);
    return appendItem (item) ? item : nullptr;
}

ChannelComponent* ChannelList::getStrip (Tyx::int32 index) const
{
    Tyx::ListItem* item = at (index);
    // An index outside the list, an item of another class, or an item without a strip each answer
    // null.
    return item && item->canCast (ChannelItem::metaClass) ? static_cast<ChannelItem*> (item)->getComponent () : nullptr;
}

} // namespace Veltaron
