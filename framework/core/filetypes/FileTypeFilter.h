#pragma once

#include "core/containers/Vector.h"
#include "tyx/core/filetypes/FileType.h"
#include "core/url/UrlFilter.h"

namespace Tyx {

class Attributes;

/// Passes folders (unless switched off) and files whose type is one of a list: what browsers and the preset
/// registry list of a folder. A file's type is what its URL answers (Url::getFileType), so a file the system
/// knows no type for is judged by its extension alone.
class FileTypeFilter : public UrlFilter
{
public:
    FileTypeFilter () = default;    ///< accepts folders, no types

    /// Appends a copy of the type; false when memory runs out.
    bool addFileType (const FileType& type) { return types.add (type); }
    const Vector<FileType>& getFileTypes () const { return types; }    ///< the listed types, in order

    bool getAcceptFolders () const { return acceptFolders; }
    void setAcceptFolders (bool state) { acceptFolders = state; }

    /// Replaces the list's entries by the listed types, queued as boxed file types.
    void saveTypes (Attributes& attributes) const;
    /// Appends the types queued in the list behind those already listed.
    void loadTypes (Attributes& attributes);

    // IUrlFilter
    bool matches (const IUrl& url) const override;

private:
    bool acceptFolders = true;
    Vector<FileType> types {5};
};

} // namespace Tyx
