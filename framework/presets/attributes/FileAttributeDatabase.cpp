/*
 * Registers the abstract database class and gives setModified its default: stamping a non-null
 * entry with the present local time.
 */
#include "presets/attributes/FileAttributeDatabase.h"

#include "presets/attributes/FileAttributes.h"

namespace Tyx {

TYX_DEFINE_CLASS_ABSTRACT (FileAttributeDatabase, Object);

void FileAttributeDatabase::setModified (FileAttributes* entry)
{
    if (entry)
        entry->setModified (presentLocalTime ());
}

} // namespace Tyx
