#pragma once

// What the targets of the presets' readers share: the folder the package handler writes to and the registry
// that holds it, as the process-wide registry has them after start-up.

#include "FuzzSupport.h"
#include "core/url/Url.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"

#include <string>

namespace Tyx::Fuzzing {

/// The package handler's one location: "Presets" in the scratch folder.
inline std::string presetsFolder ()
{
    return scratchFolder () + "/Presets";
}

/// A registry of the package handler with its location presetsFolder (): what a scan and updateLocations compare.
inline PresetFileRegistry& presetRegistry ()
{
    static PresetFileRegistry* made = [] {
        auto* handler = PresetPackageHandler::instance ();
        Url location;
        location.fromPOSIXPath ((presetsFolder () + "/").c_str (), IUrl::kFolder);
        handler->setWriteLocation (location);
        auto* presets = new PresetFileRegistry;
        presets->addHandler (handler, true);
        return presets;
    }();
    return *made;
}

} // namespace Tyx::Fuzzing
