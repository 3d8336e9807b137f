#pragma once

#include "app/params/ParamList.h"
#include "core/objects/Object.h"
#include "tyx/app/components/IController.h"

namespace Tyx {

class Attributes;
class Settings;

/// A scriptable object that owns a parameter list: what a component and a script hold to create, find and
/// persist parameters. It makes the framework's own kinds itself, saves the values of the parameters marked
/// kPersisted under their names and serves views as their controller (a container on the stack does that for
/// a dialog's form).
class ParamContainer : public Object, public ParamList, public IController
{
    TYX_DECLARE_CLASS (ParamContainer, Object)

public:
    ParamContainer () = default;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;                        ///< the same controller, parameters and arrays
    bool save (const Storage& storage) const override;      ///< the persisted values; true
    bool load (const Storage& storage) override;            ///< the persisted values, with update; true

    // IObject
    bool invokeMethod (Variant& result, Message& call) override;

    // IController
    int32 countParameters () override { return count (); }
    IParameter* getParameterAt (int32 index) override { return at (index); }
    IParameter* findParameter (const CString& name) override { return lookup (name); }
    IUnknown* getObject (const CString&) override { return nullptr; }

    // ParamList
    AutoPtr<IParameter> createParameter (UIDRef classID) override;

    /// Replaces the section's values with the persisted parameters under "params"; nothing without parameters.
    void storeSettings (const CString& sectionName, Settings& settings) const;
    void storeSettings (const CString& sectionName) const;          ///< in the framework settings
    /// Loads the persisted parameters, with update, from the section's "params".
    void restoreSettings (const CString& sectionName, Settings& settings);
    void restoreSettings (const CString& sectionName);              ///< from the framework settings
    /// Writes the named parameter's value whether or not it is persisted; nothing when there is none.
    void saveOne (Attributes& list, const CString& name);
    /// Reads the named parameter's value whether or not it is persisted; nothing when there is none.
    void loadOne (const Attributes& list, const CString& name, bool update);
    /// Sets every parameter (only the persisted ones when asked) to its default.
    void reset (bool onlyPersistent, bool update);

private:
    /// Calls the action for each plain parameter, as the list stood, that it still holds (only the persisted
    /// ones when asked).
    void forEachParam (bool onlyPersisted, const std::function<void (IParameter&)>& action) const;
    void saveTo (Attributes& list) const;
    void loadFrom (const Attributes& list, bool update) const;
};

} // namespace Tyx
