#pragma once

// The temporary-folder fixture of the preset file tests, with what the start-up does for them: the file
// attribute store reads the meta information of preset packages.

#include "presets/attributes/FileAttributeStore.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "support/FileTestFolder.h"

namespace Tyx::Testing {

class PresetFileFolder : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // The store keeps its handlers for the life of the process: one registration serves every test.
        static const bool registered = [] {
            FileAttributeStore::instance ()->registerHandler (new PresetFileAttributeHandler);
            return true;
        }();
        (void)registered;
    }
};

} // namespace Tyx::Testing
