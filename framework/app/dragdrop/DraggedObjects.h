#pragma once

#include "tyx/base/IUnknown.h"

#include <vector>

namespace Tyx {

/// The dragged objects, whatever carries them: a drag session (its items), a container (its objects), or one
/// object; none for null. Borrowed: the carrier keeps them alive.
std::vector<IUnknown*> getDraggedObjects (IUnknown* data);

} // namespace Tyx
