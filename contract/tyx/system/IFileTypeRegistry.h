#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class FileType;
class IUrl;

/// The kinds of file the program knows, by extension.
class IFileTypeRegistry : public IUnknown
{
public:
    /// Kinds of getStandardType.
    enum StandardType : int32
    {
        kTextFile = 1,
        kXmlFile = 2,       ///< XML archives
        kHtmlFile = 3,
        kZipFile = 4
    };

    /// A built-in type, or null for an unknown kind. The registry keeps it.
    virtual const FileType* getStandardType (int32 kind) = 0;
    /// The registered type whose extension is the URL's (ignoring case), or null. Folders have none.
    virtual const FileType* getFileType (const IUrl& url) = 0;
    /// Adds a type, or replaces the description and codes of the one with the same extension; false for a
    /// type without extension.
    virtual bool registerFileType (const FileType& type) = 0;

    static constexpr UIDBytes iid = uidFromText ("{f406bd66-d4a2-4890-aa32-2a05a406336f}");
};

} // namespace Tyx
