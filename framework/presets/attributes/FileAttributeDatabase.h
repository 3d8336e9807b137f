#pragma once

#include "core/objects/Object.h"
#include "core/url/Url.h"

namespace Tyx {

class FileAttributes;

/// Where the file attribute store keeps the attribute lists it read: a database file. Only the store calls it,
/// under the store's lock.
class FileAttributeDatabase : public Object
{
    TYX_DECLARE_CLASS (FileAttributeDatabase, Object)

public:
    explicit FileAttributeDatabase (const IUrl& file) : file (file) {}

    const Url& getFile () const { return file; }

    [[nodiscard]] virtual bool open () = 0;                              ///< true when usable
    virtual void close () = 0;
    virtual FileAttributes* lookup (const IUrl& url) = 0;  ///< the entry (not retained) or null
    virtual FileAttributes* create (const IUrl& url) = 0;  ///< a new entry, kept by the database
    virtual void remove (FileAttributes* entry) = 0;
    virtual void setModified (FileAttributes* entry);       ///< read now (the present local time)
    virtual void flush (bool force) = 0;

protected:
    FileAttributeDatabase () = default;

    Url file;
};

} // namespace Tyx
