#pragma once

#include "core/diagnostics/IFormatter.h"
#include "core/objects/Object.h"
#include "tyx/app/params/IParamCurve.h"
#include "tyx/app/params/IParamObserver.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// The toggle (on/off) parameter and the base of every parameter kind. It keeps the order in which a change
/// travels: made valid, stored, announced "changed" to the observers, then reported to the controller.
class Parameter : public Object, public IParameter
{
    TYX_DECLARE_CLASS (Parameter, Object)

public:
    explicit Parameter (const CString& name = CString ());  ///< tag -1, state 0, no controller, curve or formatter
    /// Name, tag, state and aux state; shares curve and formatter; no controller.
    Parameter (const Parameter& other);
    ~Parameter () override;                                  ///< signals "destroyed" at once

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;

    // ISubject
    void signal (IMessage& message) override;               ///< always delivered on a later turn of the loop

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;
    bool setProperty (const MemberID& id, const Variant& value) override;
    bool invokeMethod (Variant& result, Message& call) override;

    // IParameter
    int32 getType () override { return kToggle; }
    const CString& getName () override { return name; }
    void setName (const CString& newName) override { name = newName; }
    bool isEnabled () override { return (state & kDisabled) == 0; }
    void enable (bool on) override;
    bool getState (uint32 mask) override { return (state & mask) != 0; }
    void setState (uint32 mask, bool on) override;
    int32 getAuxState () override { return auxState; }
    void setAuxState (int32 value) override;
    void connect (IParamObserver* newController, int32 newTag) override;
    int32 getTag () override { return tag; }
    IParamObserver* getController () override { return controller; }
    tresult performUpdate () override;
    void beginEdit () override;
    void endEdit () override;
    IParameter* getTarget () override { return this; }
    IUnknown* resolveTarget () override;
    Variant getValue () override;
    void setValue (const Variant& value, bool update) override;
    Variant getMin () override { return Variant (int32 (0)); }
    Variant getMax () override { return Variant (int32 (1)); }
    void setMin (const Variant&) override {}
    void setMax (const Variant&) override {}
    Variant getDefault () override { return Variant (int32 (0)); }
    void setDefault (const Variant&) override {}
    Variant makeValid (const Variant& value) override;
    bool isNumeric () override { return getType () != kString; }
    int32 getPrecision () override { return 1; }
    bool setPrecision (int32 steps) override { return steps == 1; }
    void increment () override;
    void decrement () override;
    void takeValue (IParameter* source, bool update) override;
    float getNormalized () override { return valueToNormalized (getValue ()); }
    void setNormalized (float value, bool update) override;
    float valueToNormalized (const Variant& value) override;
    Variant normalizedToValue (float value) override;
    IParamCurve* getCurve () override { return curve; }
    void setCurve (IParamCurve* newCurve) override;
    IFormatter* getFormatter () override { return formatter; }
    void setFormatter (IFormatter* newFormatter) override;
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& value) override;
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;

protected:
    int32 tag = -1;
    uint32 state = 0;
    int32 auxState = 0;
    MutableCString name;
    IParamObserver* controller = nullptr;   ///< not owned
    AutoPtr<IParamCurve> curve;
    AutoPtr<IFormatter> formatter;

    /// The order every kind's setter follows. `changed` says whether the valid value differs from the stored
    /// one; `store` stores it. Unchanged: nothing unless kSignalAlways. Changed: with kNotifyBefore and update
    /// the controller first, then the store. Then "changed" to the observers, then the controller with update.
    template <class Store>
    void applyChange (bool changed, bool update, Store&& store)
    {
        if (!changed && (state & kSignalAlways) == 0)
            return;
        // An observer may drop the last reference while it is told; the controller must still find us.
        const auto keepAlive = retained<IParameter> (this);
        if (changed)
        {
            if (update && (state & kNotifyBefore) != 0)
                performUpdate ();
            store ();
        }
        finishChange (update);
    }

    /// The tail of every change: "changed" to the observers, then the controller with update. The parameter
    /// stays alive throughout: an observer may drop the last reference while it is told.
    void finishChange (bool update);

    /// The text setter of a formatter: scans through it and sets normalised or plain; false without one.
    bool fromStringWithFormatter (const String& text, bool update);
    /// The integer rule of increment and decrement: one step within getMin and getMax, with update.
    void stepInteger (int32 direction);
    /// The script value rule: numbers to setValue, readable texts as numbers, other texts to fromString.
    void setScriptValue (const Variant& value, bool update);
    /// The optional update flag of a script call: its argument at the index as an integer, false when missing.
    static bool scriptUpdateFlag (Message& call, int32 index);
    /// Signals a message to the observers at once (Object's synchronous path, which signal does not take).
    void signalNow (const CString& id);
};

} // namespace Tyx
