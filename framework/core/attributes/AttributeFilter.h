#pragma once

#include "core/objects/Object.h"
#include "core/attributes/IAttributeFilter.h"

namespace Tyx {

class CString;

/// An attribute filter over a fixed table of ids: only the listed ids pass, or all but the listed ones.
/// The table is borrowed (tables are static).
class AttributeFilter : public Object, public IAttributeFilter
{
    TYX_DECLARE_CLASS (AttributeFilter, Object)

public:
    /// How the listed ids are treated.
    enum Mode : int32
    {
        kPassListed = 0,        ///< only the listed ids pass
        kBlockListed = 1        ///< every id but the listed ones passes (so does any mode but 0)
    };

    /// No rows and mode 0: nothing passes.
    AttributeFilter () = default;
    /// Borrows the table of count ids.
    AttributeFilter (const CString* rows, int32 count, int32 mode) : rows (rows), rowCount (count), mode (mode) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IAttributeFilter
    bool accepts (const CString& id) override;

    Object* clone () const override;                ///< the same table, count and mode

private:
    const CString* rows = nullptr;
    int32 rowCount = 0;
    int32 mode = kPassListed;
};

} // namespace Tyx
