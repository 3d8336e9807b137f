#pragma once

#include "tyx/core/filetypes/FileType.h"

namespace Tyx {

/// The file-type registry's built-in type of a kind (IFileTypeRegistry::StandardType: 2 is the XML archive
/// format), or an empty type for a kind it does not know. The registry keeps what it answers.
const FileType& getStandardFileType (int32 kind);

} // namespace Tyx
