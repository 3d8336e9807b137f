#pragma once

#include "core/containers/LinkedList.h"
#include "veltaron/DeviceInterface.h"

#include <cstdint>

namespace Veltaron {

/// Observers of the device plug-ins' change masks, told in the order they joined: the application's (its mixers,
/// each joined by the registry that holds it) and each mixer's (its pages, which hear a change before their
/// mixer does). Walked with the list's Walk: a reaction may add or remove observers, itself included; one removed
/// hears no more, even within a batch, and one added hears the next batch. GUI thread only.
class DeviceBus
{
public:
    DeviceBus () = default;
    ~DeviceBus ();      ///< no longer the current bus, if it was

    DeviceBus (const DeviceBus&) = delete;
    DeviceBus& operator= (const DeviceBus&) = delete;

    void add (IGUIDeviceBusObserver* observer);     ///< appended; null is ignored
    void remove (IGUIDeviceBusObserver* observer);  ///< every entry of it; it hears nothing more
    void notify (int32_t mask);                     ///< each observer in order

    /// The application's bus, which a page made without a mixer joins; null while no application runs.
    static DeviceBus* getCurrent ();
    static void setCurrent (DeviceBus* bus);

private:
    Tyx::LinkedList<IGUIDeviceBusObserver*> observers;
};

} // namespace Veltaron
