/*
 * Implements the base preset: construction retains the data object, queryInterface answers
 * IPreset, and the "presetName" property reads the name.
 */
#include "presets/model/Preset.h"

#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS (Preset, Object);

Preset::Preset (const String& name, int32 flags, IUnknown* data)
: flags (flags), name (name)
{
    this->data.share (data);
}

Preset::Preset (const Preset& other)
: Object (other), flags (other.flags), name (other.name), data (other.data)
{
}

tresult Preset::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IPreset> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* Preset::clone () const
{
    return new Preset (*this);
}

bool Preset::getProperty (Variant& value, const MemberID& id)
{
    // The member name is compared as text; any other name falls through to Object.
    if (std::strcmp (id.name, "presetName") == 0)
    {
        value = Variant (getName (), true);
        return true;
    }
    return Object::getProperty (value, id);
}

} // namespace Tyx
