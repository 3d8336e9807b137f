/*
 * Restoring a location from the store resets its state, which is never stored.
 */
#include "presets/datastore/PresetLocation.h"

namespace Tyx {

TYX_DEFINE_CLASS (PresetLocation, DataItem);

void PresetLocation::restoreMembers (Persistence::IObjectState& objectState)
{
    DataItem::restoreMembers (objectState);
    state = 0;
}

} // namespace Tyx
