#pragma once

#include "core/objects/Object.h"
#include "presets/model/IPreset.h"

namespace Tyx {

/// What outside code creates by class UID ("PresetFileRegistryDelegate", category "Host") to open preset files:
/// the registry's openPreset.
class PresetFileRegistryDelegate : public Object, public IPresetFileRegistry
{
    TYX_DECLARE_CLASS (PresetFileRegistryDelegate, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IPresetFileRegistry
    IPreset* openPreset (const IUrl& url) override;

    static constexpr UIDBytes kClassID = uidFromText ("{F202C6DF-6A07-4822-8A4E-BEBB03742A23}");
};

} // namespace Tyx
