/*
 * Holds mixer channels as list items. An item either carries only a number, channel type and
 * device ID, or wraps a strip component whose identity it copies. ChannelList appends items and
 * returns the strip at an index when the item there holds one.
 */
#include "ChannelList.h"

#include "ChannelComponent.h"

#include "app/DeviceManagerFactory.h"

#include "veltaron/DeviceInterface.h"

namespace Veltaron {

TYX_DEFINE_CLASS (ChannelItem, Tyx::ListItem);
TYX_DEFINE_CLASS (ChannelList, Tyx::ItemList);

ChannelItem::ChannelItem (Tyx::ItemList* list, int32_t number, int32_t channelType, uint64_t deviceID)
: ListItem (list),
  number (number),
  channelType (channelType),
  deviceID (deviceID)
{
    // The strips of models 256 to 258 are made here with their strip class; the other models' items hold none.
}

ChannelItem::ChannelItem (Tyx::ItemList* list, ChannelComponent* strip)
: ListItem (list)
{
    // A null strip leaves an item with no component attached.
    if (!strip)
        return;
    number = strip->getNumber ();
    channelType = strip->getChannelType ();
    deviceID = strip->getDeviceID ();
    setComponent (strip);
    // The strip learns which list holds it.
    strip->setItemList (list);
}

ChannelComponent* ChannelItem::getComponent () const
{
    Tyx::ListItemComponent* component = ListItem::getComponent ();
    // A component of another class gives null rather than a wrong cast.
    return component && component->canCast (ChannelComponent::metaClass) ? static_cast<ChannelComponent*> (component)
                                                                         : nullptr;
}

ChannelItem* ChannelList::addChannel (int32_t number, int32_t channelType, uint64_t deviceID)
{
    auto* item = new ChannelItem (this, number, channelType, deviceID);
    // When appendItem refuses the item, the caller gets null.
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
    // An index with no item, or an item of another class, gives null.
    return item && item->canCast (ChannelItem::metaClass) ? static_cast<ChannelItem*> (item)->getComponent () : nullptr;
}

} // namespace Veltaron
