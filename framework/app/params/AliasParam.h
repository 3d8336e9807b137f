#pragma once

#include "app/params/ParamClassIDs.h"
#include "core/objects/Object.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// A parameter that stands for another (its target): it keeps its own name and tag, passes every other operation
/// to the target and announces again everything the target announces. It holds no reference on the target and
/// lets go of it when the target announces "destroyed".
class AliasParam : public Object, public IParameter, public IAliasParameter
{
    TYX_DECLARE_CLASS (AliasParam, Object)

public:
    explicit AliasParam (const CString& name = CString ());    ///< tag 0, unbound
    AliasParam (const AliasParam& other);                      ///< same name and tag, bound to the same target
    ~AliasParam () override;                                   ///< unbinds, then signals "destroyed"

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

    // IAliasParameter
    void setTarget (IParameter* newTarget) override;

    // IParameter
    int32 getType () override;
    const CString& getName () override { return name; }
    void setName (const CString& newName) override { name = newName; }
    bool isEnabled () override;
    void enable (bool state) override;
    bool getState (uint32 mask) override;
    void setState (uint32 mask, bool on) override;
    int32 getAuxState () override;
    void setAuxState (int32 value) override;
    void connect (IParamObserver* controller, int32 newTag) override;  ///< keeps the tag only
    int32 getTag () override { return tag; }
    IParamObserver* getController () override { return nullptr; }
    tresult performUpdate () override;
    void beginEdit () override;
    void endEdit () override;
    IParameter* getTarget () override;
    IUnknown* resolveTarget () override;
    Variant getValue () override;
    void setValue (const Variant& value, bool update) override;
    Variant getMin () override;
    Variant getMax () override;
    void setMin (const Variant& value) override;
    void setMax (const Variant& value) override;
    Variant getDefault () override;
    void setDefault (const Variant& value) override;
    Variant makeValid (const Variant& value) override;
    bool isNumeric () override;
    int32 getPrecision () override;
    bool setPrecision (int32 steps) override;
    void increment () override;
    void decrement () override;
    void takeValue (IParameter* source, bool update) override;
    float getNormalized () override;
    void setNormalized (float value, bool update) override;
    float valueToNormalized (const Variant& value) override;
    Variant normalizedToValue (float value) override;
    IParamCurve* getCurve () override;
    void setCurve (IParamCurve* curve) override;
    IFormatter* getFormatter () override;
    void setFormatter (IFormatter* formatter) override;
    using Object::toString;                                    ///< an object's own text form
    void toString (String& text, const Variant& value) override;
    void toString (String& text) override;
    void fromString (const String& text, bool update) override;

    static constexpr UIDBytes classID = ParamClassIDs::alias;   ///< its class ID

private:
    int32 tag = 0;
    MutableCString name;
    IParameter* target = nullptr;           ///< not retained
    ISubject* targetSubject = nullptr;      ///< the target's subject part, observed; not retained

    void signalNow (const CString& id);
    /// The chain of aliases from start reaches this one.
    bool leadsBackHere (IParameter* start) const;
};

} // namespace Tyx
