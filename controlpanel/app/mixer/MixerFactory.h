#pragma once

#include <cstdint>

namespace Veltaron {

class MixerComponent;

/// The mixer creators by device model code, which the model classes fill at static initialisation (and tests
/// with their own mixers). A code without a creator gets no mixer; 261 is made by the creator of 260.
class MixerFactory
{
public:
    /// Makes a mixer for the device; the caller gets the new mixer's reference (the application hands it to its
    /// MixerRegistry).
    using Creator = MixerComponent* (*) (uint64_t deviceID);

    /// Enters (or replaces) the creator of a model code; null takes it out. Answers true so a static initialiser
    /// can call it.
    static bool registerCreator (int32_t modelCode, Creator creator);
    static Creator findCreator (int32_t modelCode);                 ///< or null
    /// A new mixer of the model's class for the device, or null when the model has no creator.
    static MixerComponent* createMixer (int32_t modelCode, uint64_t deviceID);
};

} // namespace Veltaron
