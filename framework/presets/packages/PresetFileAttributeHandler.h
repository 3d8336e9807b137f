#pragma once

#include "presets/attributes/FileAttributeHandler.h"

namespace Tyx {

/// Reads the meta information of preset packages for the file attribute store, as the object "metaInfo".
class PresetFileAttributeHandler : public PackageFileAttributeHandler
{
    TYX_DECLARE_CLASS (PresetFileAttributeHandler, PackageFileAttributeHandler)

public:
    bool canHandle (const FileType& type) override;     ///< the preset file type
    /// A new package information from "metainfo.xml" under "metaInfo"; true even when it did not load whole.
    [[nodiscard]] bool readFromPackage (Attributes& entry, ArchiveHandler& handler) override;
};

} // namespace Tyx
