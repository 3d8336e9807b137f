#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class FileType;

/// The preset file type: "Preset", extension "preset", MIME type "application/x-veltaron-preset", Mac type 'prst'.
const FileType& getPresetFileType ();

/// The class of the outside package service a preset package is created with.
inline constexpr UIDBytes kPresetPackageClass = uidFromText ("{6B4597CD-D7F6-422A-88CC-5CA1CA923A89}");

} // namespace Tyx
