#include "presets/packages/PresetFileType.h"

#include "tyx/core/filetypes/FileType.h"

namespace Tyx {

namespace {

/// Made by the static initialiser, so the type exists before any handler is asked for it.
const FileType& presetFileType = getPresetFileType ();

} // namespace

const FileType& getPresetFileType ()
{
    static const FileType type ("Preset", "preset", "application/x-veltaron-preset", "prst");
    return type;
}

} // namespace Tyx
