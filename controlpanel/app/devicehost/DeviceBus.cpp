/*
 * Keeps one bus's observer list, plus the process-wide current bus, which a bus gives up when it
 * is destroyed.
 */
#include "controlpanel/app/devicehost/DeviceBus.h"

#include "tyx/base/Debug.h"

namespace Veltaron {

namespace {
DeviceBus* currentBus = nullptr;
} // namespace

DeviceBus::~DeviceBus ()
{
    // Clearing it here keeps getCurrent from answering a destroyed bus.
    if (currentBus == this)
        currentBus = nullptr;
}

void DeviceBus::add (IGUIDeviceBusObserver* observer)
{
    if (observer && !observers.append (observer))
        TYX_ASSERT (!"no memory for a bus observer");
}

void DeviceBus::remove (IGUIDeviceBusObserver* observer)
{
    // Repeats until no entry is left, so an observer added twice is fully removed.
    while (observers.remove (observer))
        continue;
}

void DeviceBus::notify (int32_t mask)
{
    for (Tyx::LinkedList<IGUIDeviceBusObserver*>::Walk walk (observers); auto* node = walk.next ();)
        node->item->onBusChange (mask);
}

DeviceBus* DeviceBus::getCurrent ()
{
    return currentBus;
}

void DeviceBus::setCurrent (DeviceBus* bus)
{
    currentBus = bus;
}

} // namespace Veltaron
