/*
 * Decides for each URL whether the filter lets it through: folders by the acceptFolders switch
 * alone, files by comparing the URL's file type with each listed type.
 */
#include "core/filetypes/FileTypeFilter.h"

#include "core/filetypes/FileTypeStorage.h"

namespace Tyx {

bool FileTypeFilter::matches (const IUrl& url) const
{
    if (url.getType () == IUrl::kFolder)
        return acceptFolders;
    const FileType& type = url.getFileType ();
    // FileType equality compares extensions only, ignoring case, so description, MIME type and
    // codes never affect a match.
    for (const FileType& listed : types)
        if (listed == type)
            return true;
    return false;
}

void FileTypeFilter::saveTypes (Attributes& attributes) const
{
    FileTypeStorage::saveTypes (*this, attributes);
}

void FileTypeFilter::loadTypes (Attributes& attributes)
{
    FileTypeStorage::loadTypes (*this, attributes);
}

} // namespace Tyx
