/*
 * Keeps a preset's class ID as text under kClassID and converts it in both directions.
 */
#include "presets/packages/PresetMetaAttributes.h"

namespace Tyx {

bool PresetMetaAttributes::getClassID (UID& uid) const
{
    String text = getString (kClassID);
    // Empty text returns false and leaves uid untouched.
    return !text.isEmpty () && uid.fromString (text);
}

void PresetMetaAttributes::setClassID (const UIDBytes& uid)
{
    String text;
    UID (uid).toString (text);
    setString (kClassID, text);
}

} // namespace Tyx
