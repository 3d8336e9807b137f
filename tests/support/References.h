#pragma once

// Reading reference counts in tests, to show that a holder took or gave back its reference.

#include "tyx/base/IUnknown.h"

namespace Tyx::Testing {

/// The reference count of an object, left unchanged.
inline uint32 countOf (IUnknown* object)
{
    object->retain ();
    return object->release ();
}

} // namespace Tyx::Testing
