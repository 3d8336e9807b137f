#pragma once

#include "presets/model/IPreset.h"

namespace Tyx {

/// IPreset with the answers of a preset that supports nothing: no meta information, no url, no state.
class AbstractPreset : public IPreset
{
public:
    // IPreset
    IAttributeList* getMetaInfo () override { return nullptr; }
    bool getUrl (IUrl&) override { return false; }
    [[nodiscard]] bool store (IUnknown*) override { return false; }
    [[nodiscard]] bool restore (IUnknown*) override { return false; }
    [[nodiscard]] bool writeDescriptor (IPresetDescriptor&) override { return false; }
    [[nodiscard]] bool readDescriptor (IPresetDescriptor&) override { return false; }
};

} // namespace Tyx
