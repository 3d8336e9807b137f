#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// Drop results of a drag session: what happened to dropped files.
enum DropResult : int32
{
    kDropNone = 0,
    kDropCopy = 2,
    kDropMove = 4
};

/// Drop effects of list drags.
enum DropEffect : int32
{
    kDropEffectNone = 0,
    kDropEffectInsertBefore = 1,    ///< insert above the item under the pointer
    kDropEffectInsertAfter = 2,     ///< insert below it
    kDropEffectReorder = 4          ///< move the dragged items within the list
};

} // namespace Tyx
