#pragma once

#include "core/containers/ObjectArray.h"
#include "presets/attributes/FileAttributeDatabase.h"

namespace Tyx {

/// The attribute lists in one XML archive (root "XmlFileAttributeDatabase"), read whole at open and written
/// whole, through the atomic stream, at close. A file that exists but does not load is reported and never written
/// over: its entries then live in memory only.
class XmlFileAttributeDatabase : public FileAttributeDatabase
{
    TYX_DECLARE_CLASS (XmlFileAttributeDatabase, FileAttributeDatabase)

public:
    explicit XmlFileAttributeDatabase (const IUrl& file = Url ());

    [[nodiscard]] bool open () override;                  ///< true even when the file is missing or unreadable
    void close () override;
    FileAttributes* lookup (const IUrl& url) override;
    FileAttributes* create (const IUrl& url) override;
    void remove (FileAttributes* entry) override;
    void flush (bool) override {}           ///< the file is written at close

    int32 countEntries () const { return entries.count (); }
    bool save (const Storage& storage) const override;     ///< every entry, anonymous
    bool load (const Storage& storage) override;

private:
    ObjectArray entries;                    ///< owned, sorted by FileAttributes::compare
    bool keepFile = false;                  ///< the file exists but did not load: never written over
};

} // namespace Tyx
