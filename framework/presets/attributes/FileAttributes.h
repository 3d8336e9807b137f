#pragma once

#include "core/attributes/Attributes.h"
#include "tyx/strings/String.h"
#include "tyx/system/DateTime.h"

namespace Tyx {

class IUrl;

/// The attributes read from one file, with when they were read and which file: its path (the url text without
/// parameters, lower-cased where the file system ignores letter case) and the path's hash with the top bit
/// cleared. Ordered by hash, then by path.
class FileAttributes : public Attributes
{
    TYX_DECLARE_CLASS (FileAttributes, Attributes)

public:
    FileAttributes () = default;
    explicit FileAttributes (const IUrl& url);

    static String makePath (const IUrl& url);
    static int32 makeHash (const String& path);        ///< getHashCode & 0x7fffffff

    const String& getPath () const { return path; }
    void setPath (const String& text);                  ///< and the hash
    int32 getHash () const { return hash; }
    const DateTime& getModified () const { return modified; }
    void setModified (const DateTime& time) { modified = time; }

    int32 compare (const Object& other) const override;
    int32 getHashCode (int32 size) const override;      ///< the hash modulo the size
    /// "time" (the read date-time, as a boxed date-time writes it) and "data" (a copy of the entries).
    bool save (const Storage& storage) const override;
    /// Fails without a readable "time"; "data" of another kind leaves the entries empty.
    bool load (const Storage& storage) override;

protected:
    DateTime modified;
    String path;
    int32 hash = 0;
};

/// The entries of the XML database: the path is stored too, as "url", before the rest; archived under the
/// name "FileAttributes".
class XmlFileAttributes : public FileAttributes
{
    TYX_DECLARE_CLASS (XmlFileAttributes, FileAttributes)

public:
    XmlFileAttributes () = default;
    explicit XmlFileAttributes (const IUrl& url) : FileAttributes (url) {}

    bool save (const Storage& storage) const override;
    bool load (const Storage& storage) override;         ///< fails for an empty "url"
};

/// The present local date and time.
DateTime presentLocalTime ();

} // namespace Tyx
