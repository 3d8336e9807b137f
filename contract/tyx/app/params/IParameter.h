#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/base/Variant.h"

namespace Tyx {

class CString;
class IFormatter;
class IParamCurve;
class IParamObserver;
class String;

/// A typed value with a range, a normalised 0..1 view, a curve, a formatter, a tag and state bits. Views bind
/// to parameters by name and drive them through this interface; so do scripts, remote clients and the
/// program's own code. A change is stored, announced "changed" to the observers, then reported to the controller.
class IParameter : public IUnknown
{
public:
    /// Type codes of getType.
    enum Type : int32
    {
        kToggle = 0,
        kInteger = 1,           ///< also the scroll kind
        kFloat = 2,
        kString = 3,
        kList = 4,              ///< also the menu and palette kinds
        kCommand = 5,
        kColor = 6,
        kImage = 7
    };

    /// State bits; the bits not named here are free for the users of a parameter.
    enum State : uint32
    {
        kNotifyBefore = 0x2,            ///< with update, the controller is called before storing too
        kSignalAlways = 0x4,            ///< an unchanged value is still announced and reported
        kCentered = 0x8,                ///< the control position maps around the middle
        kReversed = 0x10,               ///< the control position runs the other way
        kUnbound = 0x20,                ///< reported by an alias that stands for no parameter
        kPersisted = 0x40,              ///< a parameter container saves and loads it
        kScripted = 0x100,              ///< made by a script through a parameter container
        kToggleValue = 0x1000000,       ///< the value of a toggle (set = on)
        kDisabled = 0x2000000,
        kRemoteEdit = 0x4000000,        ///< a remote client's change is under way
        kAnnouncedStates = kCentered | kReversed | kUnbound    ///< setState announces changes of these only
    };

    virtual int32 getType () = 0;                                       ///< the type code
    virtual const CString& getName () = 0;
    virtual void setName (const CString& name) = 0;                     ///< not announced
    virtual bool isEnabled () = 0;                                      ///< state bit kDisabled is clear
    virtual void enable (bool state) = 0;                               ///< announced when it changes
    virtual bool getState (uint32 mask) = 0;                            ///< any bit of the mask is set
    virtual void setState (uint32 mask, bool on) = 0;                   ///< every bit of the mask; see kAnnouncedStates
    virtual int32 getAuxState () = 0;                                   ///< a number for controls; no meaning here
    virtual void setAuxState (int32 value) = 0;                         ///< announced when it differs
    virtual void connect (IParamObserver* controller, int32 tag) = 0;   ///< the controller is not retained
    virtual int32 getTag () = 0;                                        ///< -1 until connected
    virtual IParamObserver* getController () = 0;
    virtual tresult performUpdate () = 0;                               ///< tells the controller; its answer
    virtual void beginEdit () = 0;                                      ///< controller first, then "beginEdit" at once
    virtual void endEdit () = 0;                                        ///< controller first, then "endEdit" at once
    virtual IParameter* getTarget () = 0;                               ///< itself; an alias its target
    virtual IUnknown* resolveTarget () = 0;                             ///< what the controller's resolver answers, or null
    virtual Variant getValue () = 0;
    virtual void setValue (const Variant& value, bool update) = 0;      ///< made valid, stored, announced, reported
    virtual Variant getMin () = 0;
    virtual Variant getMax () = 0;
    virtual void setMin (const Variant& value) = 0;
    virtual void setMax (const Variant& value) = 0;
    virtual Variant getDefault () = 0;
    virtual void setDefault (const Variant& value) = 0;                 ///< not announced
    virtual Variant makeValid (const Variant& value) = 0;               ///< the value brought into the range
    virtual bool isNumeric () = 0;                                      ///< can be stepped and shown as a number
    virtual int32 getPrecision () = 0;                                  ///< number of steps across the range
    virtual bool setPrecision (int32 steps) = 0;                        ///< false when the kind refuses it
    virtual void increment () = 0;                                      ///< one step up, with update
    virtual void decrement () = 0;                                      ///< one step down, with update
    virtual void takeValue (IParameter* source, bool update) = 0;      ///< plain value for equal ranges, else normalised
    virtual float getNormalized () = 0;
    virtual void setNormalized (float value, bool update) = 0;
    virtual float valueToNormalized (const Variant& value) = 0;        ///< not clamped
    virtual Variant normalizedToValue (float value) = 0;               ///< not clamped
    virtual IParamCurve* getCurve () = 0;                               ///< no reference added
    virtual void setCurve (IParamCurve* curve) = 0;                     ///< retained; announced when it changes
    virtual IFormatter* getFormatter () = 0;                            ///< no reference added
    virtual void setFormatter (IFormatter* formatter) = 0;              ///< retained; announced when it changes
    virtual void toString (String& text, const Variant& value) = 0;     ///< the text of a value
    virtual void toString (String& text) = 0;                           ///< the text of the current value
    virtual void fromString (const String& text, bool update) = 0;      ///< sets the value from text

    static constexpr UIDBytes iid = uidFromText ("{0a9a3dd8-1262-4152-befa-cdcb8d1a1ef6}");
};

} // namespace Tyx
