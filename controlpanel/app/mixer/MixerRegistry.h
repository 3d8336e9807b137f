#pragma once

#include "core/objects/Object.h"

#include <cstdint>
#include <vector>

namespace Veltaron {

class DeviceBus;
class MixerComponent;

/// The mixers of the running program, in the order they were made: the application owns the registry and hands
/// it to whoever finds mixers by device (the connection pass, the remote-control server, the shut-down). It holds
/// a reference to each mixer, so an entry lives until `releaseAll`. GUI thread only.
class MixerRegistry : public Tyx::Object
{
    TYX_DECLARE_CLASS (MixerRegistry, Tyx::Object)

public:
    MixerRegistry ();
    ~MixerRegistry () override;     ///< releases the mixers still held, as releaseAll

    MixerRegistry (const MixerRegistry&) = delete;
    MixerRegistry& operator= (const MixerRegistry&) = delete;

    /// The bus each mixer joins when it is added and leaves before it is released (borrowed; null: none).
    void setBus (DeviceBus* bus) { deviceBus = bus; }
    /// Appends the mixer, taking over the caller's reference, and enters it in the bus; null is ignored.
    /// Answers the mixer.
    MixerComponent* addMixer (MixerComponent* mixer);
    Tyx::int32 countMixers () const { return Tyx::int32 (mixers.size ()); }
    MixerComponent* getMixer (Tyx::int32 index) const;      ///< null outside the registry
    MixerComponent* findMixer (uint64_t deviceID) const;    ///< the first mixer whose device has the ID, or null
    /// Closes each mixer's window unsaved and releases the mixer, in order, then empties the registry. A mixer
    /// that goes is no longer found while the ones after it still are.
    void releaseAll ();

private:
    std::vector<Tyx::AutoPtr<MixerComponent>> mixers;
    DeviceBus* deviceBus = nullptr;
};

} // namespace Veltaron
