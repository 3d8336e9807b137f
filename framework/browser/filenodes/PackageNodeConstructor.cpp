/*
 * Builds package nodes for the files of one file type. canHandle compares the url's file type with
 * the stored one. createNode gives a new node for a copy of the url, or null for another type.
 */
#include "browser/filenodes/PackageNodeConstructor.h"

#include "browser/filenodes/PackageNode.h"

namespace Tyx::Browsable {

bool PackageNodeConstructor::canHandle (const IUrl& url)
{
    return url.getFileType () == fileType;
}

FileNode* PackageNodeConstructor::createNode (const IUrl& url)
{
    // Checked again, so a caller that skips canHandle still gets null for a file of another type.
    if (!canHandle (url))
        return nullptr;
    AutoPtr<Url> copy = makeAuto<Url> (url);
    return new PackageNode (copy);
}

} // namespace Tyx::Browsable
