/*
 * Converts a filter's type list to and from an attribute list of boxed file types, all queued
 * under the empty id.
 */
#include "core/filetypes/FileTypeStorage.h"

#include "core/boxed/BoxedFileType.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/attributes/Attributes.h"

namespace Tyx::FileTypeStorage {

void saveTypes (const FileTypeFilter& filter, Attributes& attributes)
{
    attributes.removeAll ();
    for (const FileType& type : filter.getFileTypes ())
        if (Boxed::FileType* boxed = new Boxed::FileType (type))
            attributes.queueAttribute ("", Variant (boxed->asUnknown ()), IAttributeList::kAdopt);
}

void loadTypes (FileTypeFilter& filter, Attributes& attributes)
{
    while (Boxed::FileType* boxed = attributes.unqueueObject<Boxed::FileType> (""))
    {
        filter.addFileType (boxed->getFileType ());
        // Each unqueued box is released once its type has been copied into the filter.
        boxed->release ();
    }
}

} // namespace Tyx::FileTypeStorage
