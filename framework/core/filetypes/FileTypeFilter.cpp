#include "core/filetypes/FileTypeFilter.h"

namespace Tyx {

bool FileTypeFilter::matches (const IUrl& url) const
{
    if (url.getType () == IUrl::kFolder)
        return acceptFolders;
    const FileType& type = url.getFileType ();
    for (const FileType& listed : types)
        if (listed == type)
            return true;
    return false;
}

} // namespace Tyx
