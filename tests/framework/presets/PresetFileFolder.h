#pragma once

// The temporary-folder fixture of the preset file tests, with what the start-up does for them: the file
// attribute store reads the meta information of preset packages.

#include "presets/attributes/FileAttributeStore.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "support/FileTestFolder.h"

namespace Tyx::Testing {

/// Registers the preset file attribute handler with the file attribute store once per process, as the start-up
/// does: the store keeps its handlers for the life of the process, and a second one would read every package twice.
inline void registerPresetFileAttributes ()
{
    static const bool registered = [] {
        FileAttributeStore::instance ()->registerHandler (new PresetFileAttributeHandler);
        return true;
    }();
    (void)registered;
}

class PresetFileFolder : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        registerPresetFileAttributes ();
    }
};

} // namespace Tyx::Testing
