#pragma once

#include "presets/datastore/DataItem.h"

namespace Tyx {

/// The record of one folder that preset file handlers read presets from; its url is the folder. The state
/// tells the folder synchroniser how the folder compares with the present ones; it is never stored.
class PresetLocation : public DataItem
{
    TYX_DECLARE_CLASS (PresetLocation, DataItem)

public:
    enum State : int32
    {
        kNew = 0x1,         ///< offered by a handler, not on record
        kGone = 0x2         ///< on record, offered by no handler any more
    };

    PresetLocation () = default;
    PresetLocation (const PresetLocation& other) = default;     ///< the state included

    int32 getState () const { return state; }
    void setState (int32 value) { state = value; }

    // IPersistentObject
    void restoreMembers (Persistence::IObjectState& objectState) override;     ///< the state becomes 0

    Object* clone () const override { return new PresetLocation (*this); }

private:
    int32 state = 0;
};

} // namespace Tyx
