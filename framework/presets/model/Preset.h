#pragma once

#include "core/objects/Object.h"
#include "presets/model/AbstractPreset.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// The base of every preset class: flags, a name and an optional data object.
class Preset : public Object, public AbstractPreset
{
    TYX_DECLARE_CLASS (Preset, Object)

public:
    enum Flags : int32
    {
        kReadOnly = 1 << 0,
        kSecondFlag = 1 << 1
    };

    Preset () = default;                                            ///< empty name, flags 0
    Preset (const String& name, int32 flags, IUnknown* data);       ///< retains the data
    Preset (const Preset& other);                                   ///< flags, name, data (its own reference)

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IPreset
    bool isReadOnly () override { return (flags & kReadOnly) != 0; }
    bool hasSecondFlag () override { return (flags & kSecondFlag) != 0; }
    const String& getName () override { return name; }
    IUnknown* getData () override { return data; }

    void setName (const String& text) { name = text; }
    int32 getFlags () const { return flags; }

    Object* clone () const override;

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;     ///< "presetName"

protected:
    int32 flags = 0;
    String name;
    AutoPtr<IUnknown> data;
};

} // namespace Tyx
