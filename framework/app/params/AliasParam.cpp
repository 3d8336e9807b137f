/*
 * Implements a parameter that forwards nearly every IParameter call to a target while keeping its
 * own name and tag. A static initializer registers the class with the plug-in manager, so it can
 * be created by class ID. setTarget is the only place the binding changes: it refuses cycles,
 * moves the observer registration from the old target's subject to the new one and announces
 * "changed". notify re-emits the target's messages and unbinds when the target is destroyed.
 */
#include "app/params/AliasParam.h"

#include "core/objects/Message.h"
#include "tyx/strings/String.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS (AliasParam, Object);

namespace {

IUnknown* createAliasParam (UIDRef, void*)
{
    return (new AliasParam)->asUnknown ();
}

// Runs once during static initialization. The class ID is defined even without a plug-in manager;
// registering the factory needs one.
const bool aliasClassDefined = [] {
    AliasParam::metaClass.defineClassID (AliasParam::classID);
    if (IPlugInManager* manager = GetPlugInManager ())
    {
        PlugInClassInfo info;
        info.classID = AliasParam::classID;
        info.name = AliasParam::metaClass.getPersistentName ();
        info.category = "Parameter";
        manager->registerClass (info, &createAliasParam, nullptr);
    }
    return true;
}();

} // namespace

AliasParam::AliasParam (const CString& name) : name (name) {}

AliasParam::AliasParam (const AliasParam& other) : Object (other), IParameter (), IAliasParameter (), tag (other.tag), name (other.name)
{
    // Binding through setTarget rather than copying the pointers registers the copy as an observer
    // of the same target, so the copy also learns of that target's destruction.
    setTarget (other.target);
}

AliasParam::~AliasParam ()
{
    // Unbinding first takes this alias off the target's observer list before the destroyed signal
    // is sent and the signals are detached.
    setTarget (nullptr);
    signalNow (kDestroyed);
    detachSignals ();
}

tresult AliasParam::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kNoInterface;
    // The alias's own interfaces and those of Object are tried first. Only interfaces that neither
    // answers are asked of the target, so an unbound alias answers just for itself.
    if (answerInterface<IParameter> (this, iid, object) || answerInterface<IAliasParameter> (this, iid, object))
        return kResultOk;
    if (Object::queryInterface (iid, object) == kResultOk)
        return kResultOk;
    if (target)
        return target->queryInterface (iid, object);
    *object = nullptr;
    return kNoInterface;
}

Object* AliasParam::clone () const
{
    return new AliasParam (*this);
}

void AliasParam::signalNow (const CString& id)
{
    AutoPtr<Message> message = makeAuto<Message> (id);
    if (message)
        Object::signal (*message);
}

// Follows target links only while each step is an AliasParam. For example, binding alias A to
// alias B, whose target is A, returns true at B's target; reaching a plain parameter ends the walk
// with false.
bool AliasParam::leadsBackHere (IParameter* start) const
{
    for (IParameter* step = start; step;)
    {
        auto* alias = Tyx::unknownCast<AliasParam> (step);
        if (alias == this)
            return true;
        if (!alias)
            return false;
        step = alias->target;
    }
    return false;
}

void AliasParam::setTarget (IParameter* newTarget)
{
    // Bound to itself, directly or through other aliases, every passed operation would recurse for ever.
    if (newTarget == target || leadsBackHere (newTarget))
        return;
    // The old subject is released before the new target is stored, so the alias observes at most
    // one target at a time.
    if (targetSubject)
        targetSubject->removeObserver (this);
    target = newTarget;
    targetSubject = nullptr;
    if (target)
    {
        // The pointer stays valid while the target lives; its "destroyed" ends the binding.
        UnknownPtr<ISubject> subject (target);
        // A target without an ISubject part is still bound but not observed: its messages are not
        // relayed and its destruction goes unnoticed.
        targetSubject = subject;
        if (targetSubject)
            targetSubject->addObserver (this);
    }
    signalNow (kChanged);
}

void AliasParam::notify (ISubject* subject, IMessage& message)
{
    if (!subject || subject != targetSubject)
        return;
    if (isMessage (message, kDestroyed.str ()))
    {
        // An observer of this alias may release it while handling the signals below; the extra
        // reference keeps it alive until notify returns.
        const auto keepAlive = retained (this);
        setTarget (nullptr);
        signalNow (CString ("originalDestroyed"));
        return;
    }
    // Every other message from the target is re-emitted as this alias's own, so the alias's
    // observers see the target's changes.
    Object::signal (message);
}

//------------------------------------------------------------------------------------------------------------------
// Kept by the alias itself
//------------------------------------------------------------------------------------------------------------------

void AliasParam::connect (IParamObserver*, int32 newTag)
{
    tag = newTag;
}

IParameter* AliasParam::getTarget ()
{
    // Asks the target for its own target, so a chain of aliases resolves to whatever the last link
    // reports, not to the first link.
    return target ? target->getTarget () : nullptr;
}

IUnknown* AliasParam::resolveTarget ()
{
    IParameter* real = getTarget ();
    return real ? real->resolveTarget () : nullptr;
}

//------------------------------------------------------------------------------------------------------------------
// Passed to the target; the unbound answers otherwise
//------------------------------------------------------------------------------------------------------------------

int32 AliasParam::getType () { return target ? target->getType () : 0; }
bool AliasParam::isEnabled () { return target ? target->isEnabled () : false; }
void AliasParam::enable (bool state) { if (target) target->enable (state); }
// Unbound, only a mask exactly equal to kUnbound reads as set. A mask that combines it with other
// bits reads false.
bool AliasParam::getState (uint32 mask) { return target ? target->getState (mask) : mask == kUnbound; }
void AliasParam::setState (uint32 mask, bool on) { if (target) target->setState (mask, on); }
int32 AliasParam::getAuxState () { return target ? target->getAuxState () : 0; }
void AliasParam::setAuxState (int32 value) { if (target) target->setAuxState (value); }
tresult AliasParam::performUpdate () { return target ? target->performUpdate () : kResultFalse; }
void AliasParam::beginEdit () { if (target) target->beginEdit (); }
void AliasParam::endEdit () { if (target) target->endEdit (); }
Variant AliasParam::getValue () { return target ? target->getValue () : Variant (int32 (0)); }
void AliasParam::setValue (const Variant& value, bool update) { if (target) target->setValue (value, update); }
Variant AliasParam::getMin () { return target ? target->getMin () : Variant (int32 (0)); }
// Unbound, the range has minimum 0 and maximum -1, so it is empty.
Variant AliasParam::getMax () { return target ? target->getMax () : Variant (int32 (-1)); }
void AliasParam::setMin (const Variant& value) { if (target) target->setMin (value); }
void AliasParam::setMax (const Variant& value) { if (target) target->setMax (value); }
Variant AliasParam::getDefault () { return target ? target->getDefault () : Variant (int32 (0)); }
void AliasParam::setDefault (const Variant& value) { if (target) target->setDefault (value); }
Variant AliasParam::makeValid (const Variant& value) { return target ? target->makeValid (value) : Variant (int32 (0)); }
bool AliasParam::isNumeric () { return target ? target->isNumeric () : false; }
int32 AliasParam::getPrecision () { return target ? target->getPrecision () : 1; }
bool AliasParam::setPrecision (int32 steps) { return target ? target->setPrecision (steps) : false; }
void AliasParam::increment () { if (target) target->increment (); }
void AliasParam::decrement () { if (target) target->decrement (); }
void AliasParam::takeValue (IParameter* source, bool update) { if (target) target->takeValue (source, update); }
float AliasParam::getNormalized () { return target ? target->getNormalized () : 0.f; }
void AliasParam::setNormalized (float value, bool update) { if (target) target->setNormalized (value, update); }
float AliasParam::valueToNormalized (const Variant& value) { return target ? target->valueToNormalized (value) : 0.f; }
Variant AliasParam::normalizedToValue (float value) { return target ? target->normalizedToValue (value) : Variant (); }
IParamCurve* AliasParam::getCurve () { return target ? target->getCurve () : nullptr; }
void AliasParam::setCurve (IParamCurve* curve) { if (target) target->setCurve (curve); }
IFormatter* AliasParam::getFormatter () { return target ? target->getFormatter () : nullptr; }
void AliasParam::setFormatter (IFormatter* formatter) { if (target) target->setFormatter (formatter); }
void AliasParam::fromString (const String& text, bool update) { if (target) target->fromString (text, update); }

void AliasParam::toString (String& text, const Variant& value)
{
    if (target)
        target->toString (text, value);
    else
        text.clear ();
}

void AliasParam::toString (String& text)
{
    if (target)
        target->toString (text);
    else
        text.clear ();
}

} // namespace Tyx
