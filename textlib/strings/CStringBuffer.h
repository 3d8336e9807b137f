#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/ICString.h"

namespace Tyx {

/// The private, reference-counted characters of a MutableCString or of an interned 8-bit text.
/// Capacities grow in steps of 16 bytes, so a run of short appends reallocates at most once per step.
class CStringBuffer : public Unknown, public ICString
{
public:
    /// Copies a non-empty text; a null or empty text allocates nothing. Check `text` for a failed copy.
    explicit CStringBuffer (const char* text = nullptr);
    ~CStringBuffer () override;

    /// The block size that holds a text of `length` bytes: 0 for no text, else (length + 17) & ~15.
    static uint64 capacityFor (int64 length);

    uint32 getCapacity () const { return capacity; }    ///< bytes allocated

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ICString
    bool resize (int32 length) override;
    char* text () override { return characters; }
    ICString* clone () override;

private:
    char* characters = nullptr;
    uint32 capacity = 0;
};

} // namespace Tyx
