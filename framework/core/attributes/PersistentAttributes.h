#pragma once

#include "core/attributes/Attributes.h"

namespace Tyx {

/// An attribute list that keeps ids as they are and persists as a queue of its Attribute entries (each
/// written as "id" and "value"), so that any id survives an archive.
class PersistentAttributes : public Attributes
{
    TYX_DECLARE_CLASS (PersistentAttributes, Attributes)

public:
    PersistentAttributes () = default;

    void makeValidID (MutableCString&) const override {}        ///< ids stay as they are

    Object* clone () const override;
    bool load (const Storage& storage) override;    ///< the entries from the queued Attributes under ""
    bool save (const Storage& storage) const override;     ///< every entry queued, shared, under ""
};

} // namespace Tyx
