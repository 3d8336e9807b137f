/*
 * Implements the toggle parameter, which keeps its on/off value as the kToggleValue bit of
 * `state`, and the behaviour every parameter kind inherits. Each value change goes makeValid, then
 * applyChange, which stores the value, announces "changed" and then calls the controller's
 * paramChanged. The text and script entry points (fromString, setScriptValue and the property and
 * method handlers) convert their input and then call setValue or setNormalized. Messages others
 * send through signal are copied and delivered later, while the parameter's own beginEdit, endEdit
 * and destroyed messages go out at once through signalNow. The controller is a plain pointer that
 * connect stores.
 */
#include "app/params/Parameter.h"

#include "app/params/GuiSeam.h"
#include "app/params/ParamMath.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IParamResolver.h"
#include "tyx/strings/String.h"

#include <cmath>
#include <cstring>

namespace Tyx {

namespace {

bool isName (const MemberID& id, const char* name)
{
    return std::strcmp (id.name, name) == 0;
}

/// The text of a string Variant; the empty text for any other value.
String textOf (const Variant& value)
{
    return value.isString () ? String (value.getString ()) : String ();
}

/// A new Variant holding its own reference to the text.
Variant heldText (const String& text)
{
    return Variant (text, true);
}

} // namespace

Parameter::Parameter (const CString& name)
: name (name)
{
}

// The controller is left null, so a clone reports to no controller until it is connected again,
// even though it keeps the tag.
Parameter::Parameter (const Parameter& other)
: Object (other),
  IParameter (),
  tag (other.tag),
  state (other.state),
  auxState (other.auxState),
  name (other.name),
  curve (other.curve),
  formatter (other.formatter)
{
}

Parameter::~Parameter ()
{
    // Sent at once, not deferred, and before detachSignals, so the observers still attached hear
    // of the destruction while it happens.
    signalNow (kDestroyed);
    detachSignals ();
}

tresult Parameter::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IParameter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* Parameter::clone () const
{
    return new Parameter (*this);
}

void Parameter::signal (IMessage& message)
{
    // Messages that others send through a parameter arrive on a later turn: a copy, as the sender's message
    // may not outlive the call.
    AutoPtr<Message> copy = makeAuto<Message> (message);
    // When the copy cannot be made, the message is dropped.
    if (copy)
        Object::deferSignal (*copy);
}

void Parameter::finishChange (bool update)
{
    const auto keepAlive = retained<IParameter> (this);
    signalChanged ();
    if (update)
        performUpdate ();
}

void Parameter::signalNow (const CString& id)
{
    AutoPtr<Message> message = makeAuto<Message> (id);
    // If the message cannot be made, nothing is sent.
    if (message)
        Object::signal (*message);
}

//------------------------------------------------------------------------------------------------------------------
// State, controller and edits
//------------------------------------------------------------------------------------------------------------------

void Parameter::enable (bool on)
{
    // An equal request returns early, so it announces nothing.
    if (on == isEnabled ())
        return;
    if (on)
        state &= ~uint32 (kDisabled);
    else
        state |= kDisabled;
    signalChanged ();
}

void Parameter::setState (uint32 mask, bool on)
{
    // A mask counts as set when any of its bits is: asking for a state it is already in changes nothing.
    if (((state & mask) != 0) == on)
        return;
    if (on)
        state |= mask;
    else
        state &= ~mask;
    // Only masks that touch kAnnouncedStates announce the change; other bits change silently. For
    // example, with mask A|B and only A set, setState (mask, true) returns without setting B,
    // while setState (mask, false) clears both.
    if ((mask & kAnnouncedStates) != 0)
        signalChanged ();
}

void Parameter::setAuxState (int32 value)
{
    if (value == auxState)
        return;
    auxState = value;
    signalChanged ();
}

void Parameter::connect (IParamObserver* newController, int32 newTag)
{
    // Neither pointer is retained and nothing is announced; performUpdate, beginEdit and endEdit
    // use the new controller from now on.
    controller = newController;
    tag = newTag;
}

tresult Parameter::performUpdate ()
{
    // Without a controller the change reaches no one and the answer is kResultFalse.
    return controller ? controller->paramChanged (this) : kResultFalse;
}

void Parameter::beginEdit ()
{
    // The controller hears of the edit first, then the observers get a synchronous "beginEdit"
    // message.
    if (controller)
        controller->paramEdit (this, true);
    signalNow (CString ("beginEdit"));
}

void Parameter::endEdit ()
{
    if (controller)
        controller->paramEdit (this, false);
    signalNow (CString ("endEdit"));
}

IUnknown* Parameter::resolveTarget ()
{
    // The target is this parameter itself unless a subclass returns another one. Its controller is
    // asked for an IParamResolver directly, and otherwise through its IExtensible extension
    // kResolver. The answer is null when there is no target, no controller or no resolver.
    IParameter* target = getTarget ();
    IParamObserver* targetController = target ? target->getController () : nullptr;
    if (!targetController)
        return nullptr;
    UnknownPtr<IParamResolver> resolver (targetController);
    if (!resolver)
    {
        UnknownPtr<IExtensible> extensible (targetController);
        if (extensible)
            resolver = extensible->getExtension (kResolver);
    }
    return resolver ? resolver->resolveParameter (target) : nullptr;
}

//------------------------------------------------------------------------------------------------------------------
// Value
//------------------------------------------------------------------------------------------------------------------

Variant Parameter::getValue ()
{
    return Variant (int32 ((state & kToggleValue) != 0 ? 1 : 0));
}

void Parameter::setValue (const Variant& value, bool update)
{
    if (ParamMath::isNaN (value))
        return;
    // makeValid clamps to 0..1 before the test. For example, 5 becomes 1 and turns the toggle on,
    // -3 becomes 0 and turns it off, and 0.7 is truncated to 0 and turns it off.
    const bool on = ParamMath::toInt32 (makeValid (value)) != 0;
    const bool wasOn = (state & kToggleValue) != 0;
    // When the value is unchanged but kSignalAlways is set, applyChange still announces "changed"
    // without storing.
    applyChange (on != wasOn, update, [&] {
        if (on)
            state |= kToggleValue;
        else
            state &= ~uint32 (kToggleValue);
    });
}

Variant Parameter::makeValid (const Variant& value)
{
    // NaN keeps the current value.
    if (ParamMath::isNaN (value))
        return getValue ();
    const int32 v = ParamMath::toInt32 (value);
    return Variant (int32 (v < 0 ? 0 : (v > 1 ? 1 : v)));
}

void Parameter::stepInteger (int32 direction)
{
    // The value and limits come through the virtual getters, so the same rule serves every
    // integer-like kind. Because v is below the maximum (or above the minimum) before the step, v
    // + 1 and v - 1 cannot overflow.
    const int32 v = ParamMath::toInt32 (getValue ());
    if (direction > 0)
    {
        if (v >= ParamMath::toInt32 (getMax ()))
            return;
        setValue (Variant (v + 1), true);
    }
    else
    {
        if (ParamMath::toInt32 (getMin ()) >= v)
            return;
        setValue (Variant (v - 1), true);
    }
}

void Parameter::increment ()
{
    stepInteger (1);
}

void Parameter::decrement ()
{
    stepInteger (-1);
}

void Parameter::takeValue (IParameter* source, bool update)
{
    if (!source)
        return;
    // Strings and sources with the same range copy the plain value; other ranges carry the
    // relative position across. For example, an integer source 0..10 at 5 gives 0.5, and
    // normalizedToValue gives 0.5 for the toggle, which makeValid truncates to 0, so the toggle
    // turns off.
    if (getType () == kString || (getMin () == source->getMin () && getMax () == source->getMax ()))
        setValue (source->getValue (), update);
    else
        setNormalized (source->getNormalized (), update);
}

void Parameter::setNormalized (float value, bool update)
{
    if (std::isnan (value))
        return;
    setValue (normalizedToValue (value), update);
}

float Parameter::valueToNormalized (const Variant& value)
{
    // The value is not clamped, so it can map outside 0..1: with 0..10, 5 gives 0.5 and 15 gives
    // 1.5. A zero or NaN range gives 0.
    const double minimum = getMin ().asDouble ();
    const double range = getMax ().asDouble () - minimum;
    if (range == 0.0 || std::isnan (range))
        return 0.f;
    return ParamMath::toFloat ((value.asDouble () - minimum) / range);
}

Variant Parameter::normalizedToValue (float value)
{
    const double minimum = getMin ().asDouble ();
    // The inverse of valueToNormalized is linear and unclamped here; the later setValue brings the
    // result into range.
    return Variant ((getMax ().asDouble () - minimum) * double (value) + minimum);
}

//------------------------------------------------------------------------------------------------------------------
// Curve, formatter and text
//------------------------------------------------------------------------------------------------------------------

void Parameter::setCurve (IParamCurve* newCurve)
{
    if (newCurve == curve)
        return;
    // A pointer equal to the current one returns early, so nothing is announced.
    curve.share (newCurve);
    signalChanged ();
}

void Parameter::setFormatter (IFormatter* newFormatter)
{
    if (newFormatter == formatter)
        return;
    formatter.share (newFormatter);
    signalChanged ();
}

void Parameter::toString (String& text, const Variant& value)
{
    if (!formatter)
        value.toString (text);
    else if (formatter->isNormalized ())
        formatter->print (text, Variant (double (valueToNormalized (value))));
    else
        formatter->print (text, value);
}

bool Parameter::fromStringWithFormatter (const String& text, bool update)
{
    if (!formatter)
        return false;
    Variant scanned;
    if (formatter->scan (scanned, text))
    {
        if (formatter->isNormalized ())
            setNormalized (ParamMath::toFloat (scanned.asDouble ()), update);
        else
            setValue (scanned, update);
    }
    // True whenever a formatter exists, even when the scan fails. Then fromString does not fall
    // back to its own parsing, and a text the formatter cannot read changes nothing.
    return true;
}

void Parameter::fromString (const String& text, bool update)
{
    if (fromStringWithFormatter (text, update))
        return;
    double number = 0.0;
    // A text that reads as a NaN number is ignored, just as a NaN value is.
    if (text.getFloatValue (number) && std::isnan (number))
        return;
    // Only a number whose integer part is 1 switches the toggle on; every other text switches it off.
    Variant parsed;
    parsed.fromString (text);
    // For example, "1" turns the toggle on, while "2" and a non-numeric text such as "on" turn it
    // off, since a string Variant reads as 0.
    setValue (Variant (int32 (ParamMath::toInt64 (parsed) == 1 ? 1 : 0)), update);
}

//------------------------------------------------------------------------------------------------------------------
// Scripting
//------------------------------------------------------------------------------------------------------------------

bool Parameter::scriptUpdateFlag (Message& call, int32 index)
{
    // A missing argument means no update; any nonzero number means update.
    return index < call.getArgCount () && ParamMath::toInt64 (call.getArg (index)) != 0;
}

void Parameter::setScriptValue (const Variant& value, bool update)
{
    const int32 type = getType ();
    switch (type)
    {
    case kToggle:
    case kInteger:
    case kList:
    case kFloat:
    {
        // Numbers go straight to setValue. Text is parsed as a double for floats and as an int64
        // for the integer kinds, so "300000000000" saturates in makeValid instead of wrapping.
        // Text that cannot be parsed goes to fromString, which uses the formatter or the kind's
        // own parser.
        if (value.isInt () || value.isFloat ())
        {
            setValue (value, update);
            return;
        }
        String text;
        value.toString (text);
        if (type == kFloat)
        {
            double number = 0.0;
            if (text.getFloatValue (number))
                setValue (Variant (number), update);
            else
                fromString (text, update);
        }
        else
        {
            int64 number = 0;
            if (text.getIntValue (number))
                setValue (Variant (number), update);
            else
                fromString (text, update);
        }
        return;
    }
    case kString:
    {
        String text;
        // Whatever the argument holds, a string parameter receives it as text.
        value.toString (text);
        fromString (text, update);
        return;
    }
    default:
        setValue (value, update);
        return;
    }
}

bool Parameter::getProperty (Variant& value, const MemberID& id)
{
    if (isName (id, "type"))
        value = Variant (getType ());
    else if (isName (id, "value"))
        value = getValue ();
    else if (isName (id, "min"))
        value = getMin ();
    else if (isName (id, "max"))
        value = getMax ();
    else if (isName (id, "default"))
        value = getDefault ();
    else if (isName (id, "name"))
    {
        String text;
        name.toString (text);
        // The name and the printed value are handed out as Variants holding their own text
        // reference.
        value = heldText (text);
    }
    else if (isName (id, "string"))
    {
        String text;
        toString (text);
        value = heldText (text);
    }
    else if (isName (id, "enabled"))
        value = Variant (int32 (isEnabled () ? 1 : 0));
    else if (isName (id, "signalAlways"))
        value = Variant (int32 (getState (kSignalAlways) ? 1 : 0));
    else
        return Object::getProperty (value, id);
    return true;
}

bool Parameter::setProperty (const MemberID& id, const Variant& value)
{
    // A script that writes the "value" property never updates the controller; only the setValue
    // method, given a nonzero second argument, does so.
    if (isName (id, "value"))
        setScriptValue (value, false);
    else if (isName (id, "min"))
        setMin (value);
    else if (isName (id, "max"))
        setMax (value);
    else if (isName (id, "default"))
        setDefault (value);
    else if (isName (id, "name"))
        setName (MutableCString (textOf (value), Encoding::kASCII));
    else if (isName (id, "string"))
        fromString (textOf (value), false);
    else if (isName (id, "enabled"))
        enable (ParamMath::toInt64 (value) != 0);
    else if (isName (id, "signalAlways"))
        setState (kSignalAlways, ParamMath::toInt64 (value) != 0);
    else
        return Object::setProperty (id, value);
    return true;
}

bool Parameter::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("setValue"))
        setScriptValue (call.getArg (0), scriptUpdateFlag (call, 1));
    else if (call.is ("fromString"))
        fromString (textOf (call.getArg (0)), scriptUpdateFlag (call, 1));
    else if (call.is ("setNormalized"))
        setNormalized (ParamMath::toFloat (call.getArg (0).asDouble ()), scriptUpdateFlag (call, 1));
    else if (call.is ("getNormalized"))
        result = Variant (double (getNormalized ()));
    else if (call.is ("setFormatter"))
    {
        const Variant& argument = call.getArg (0);
        // If the argument does not implement IFormatter, the pointer is null and setFormatter
        // receives null.
        UnknownPtr<IFormatter> newFormatter (argument.getObject ());
        setFormatter (newFormatter);
    }
    else if (call.is ("isType"))
    {
        const MutableCString className (textOf (call.getArg (0)), Encoding::kASCII);
        const MetaClass* type = Kernel::instance ().getClassRegistry ().findType (className.str ());
        // The answer is 1 only when the name is a registered class and this parameter can be cast
        // to it; an unknown name gives 0.
        result = Variant (int32 (type && canCast (*type) ? 1 : 0));
    }
    else
        return Object::invokeMethod (result, call);
    return true;
}

} // namespace Tyx
