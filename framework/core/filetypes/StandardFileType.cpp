/*
 * Answers the registry's built-in type for a kind, or one function-static empty FileType when
 * there is no registry or the kind is unknown.
 */
#include "core/filetypes/StandardFileType.h"

#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

const FileType& getStandardFileType (int32 kind)
{
    static const FileType none;
    IFileTypeRegistry* registry = GetFileTypeRegistry ();
    const FileType* type = registry ? registry->getStandardType (kind) : nullptr;
    return type ? *type : none;
}

} // namespace Tyx
