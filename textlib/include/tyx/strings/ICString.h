#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The reference-counted character buffer behind a MutableCString (see CreateMutableCString).
class ICString : public IUnknown
{
public:
    /// Makes room for a text of `length` bytes and its terminating 0; keeps the bytes already there.
    /// A length of 0 or less frees the characters. False (and nothing changed) when memory runs out.
    virtual bool resize (int32 length) = 0;
    /// The characters; null while nothing is allocated.
    virtual char* text () = 0;
    /// A new buffer (count 1) holding a copy of the text; null when memory runs out.
    virtual ICString* clone () = 0;

    static constexpr UIDBytes iid = uidFromText ("{793cf11a-ed86-4913-930e-080d8f39150d}");
};

} // namespace Tyx
