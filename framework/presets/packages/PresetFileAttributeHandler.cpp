/*
 * Lets the file attribute store read preset packages: it claims only the preset file type and
 * attaches their meta information.
 */
#include "presets/packages/PresetFileAttributeHandler.h"

#include "core/packages/PackageInfo.h"
#include "presets/packages/PresetFileType.h"
#include "tyx/core/filetypes/FileType.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PresetFileAttributeHandler, PackageFileAttributeHandler);

bool PresetFileAttributeHandler::canHandle (const FileType& type)
{
    return type == getPresetFileType ();
}

bool PresetFileAttributeHandler::readFromPackage (Attributes& entry, ArchiveHandler& handler)
{
    // A new info object for each package read, so no two entries share one.
    auto info = makeAuto<PackageInfo> ();
    info->loadFromArchive (handler);
    entry.setAttribute ("metaInfo", Variant (info->asUnknown ()), IAttributeList::kShare);
    return true;
}

} // namespace Tyx
