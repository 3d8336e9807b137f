#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A drop target over a list of item views: where a drop would go.
class IItemListDragHandler : public IUnknown
{
public:
    /// The item index and the position there (0 onto it, 1 before it, 2 after it); false when nothing is
    /// under the pointer. Behind an item is reported as before the next one.
    virtual bool getInsertPosition (int32& index, int32& position) = 0;

    static constexpr UIDBytes iid = uidFromText ("{3d084163-cd56-46f3-89ba-6eee5cf1d4cc}");
};

} // namespace Tyx
