#include "core/messages/SignalSink.h"

#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "core/objects/Object.h"

namespace Tyx {

namespace {

ISubject* subjectOf (IUnknown* object)
{
    void* subject = nullptr;
    if (!object || object->queryInterface (ISubject::iid, &subject) != kResultOk)
        return nullptr;
    return static_cast<ISubject*> (subject);
}

// What the embedded, uncounted observers answer: themselves as IUnknown and as IObserver.
tresult answerObserver (IObserver* self, UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (iid == IUnknown::iid || iid == IObserver::iid)
    {
        *object = self;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

} // namespace

bool addObserverTo (IUnknown* object, IObserver* observer)
{
    ISubject* subject = subjectOf (object);
    if (!subject)
        return false;
    subject->addObserver (observer);
    subject->release ();
    return true;
}

bool removeObserverFrom (IUnknown* object, IObserver* observer)
{
    ISubject* subject = subjectOf (object);
    if (!subject)
        return false;
    subject->removeObserver (observer);
    subject->release ();
    return true;
}

bool isSameObject (IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return false;
    // Framework objects are compared without counting references, so that an object may be compared while it
    // announces "destroyed" from its destructor.
    Object* objectA = Object::unknownCast (a);
    Object* objectB = Object::unknownCast (b);
    if (objectA || objectB)
        return objectA == objectB;
    void* canonicalA = nullptr;
    void* canonicalB = nullptr;
    const bool gotA = a->queryInterface (IUnknown::iid, &canonicalA) == kResultOk && canonicalA;
    const bool gotB = b->queryInterface (IUnknown::iid, &canonicalB) == kResultOk && canonicalB;
    const bool same = gotA && gotB && canonicalA == canonicalB;
    if (gotA)
        static_cast<IUnknown*> (canonicalA)->release ();
    if (gotB)
        static_cast<IUnknown*> (canonicalB)->release ();
    return same;
}

// SignalSink

SignalSink::SignalSink (const CString& channelName)
: channelName (channelName)
{}

SignalSink::~SignalSink ()
{
    enable (false);
}

void SignalSink::enable (bool state)
{
    if (state == enabled)
        return;
    // Every change asks the atom table anew, so the sink holds nothing of the channel between changes.
    if (enabled)
        if (ISubject* channel = lookupChannel (channelName.str ()))
        {
            channel->removeObserver (observer);
            channel->release ();
        }
    enabled = state;
    if (enabled)
        if (ISubject* channel = lookupChannel (channelName.str ()))
        {
            channel->addObserver (observer);
            channel->release ();
        }
}

// AutoSignalSink

AutoSignalSink::AutoSignalSink (const CString& channelName)
: SignalSink (channelName)
{}

AutoSignalSink::~AutoSignalSink ()
{
    setWatchedObject (nullptr);
}

tresult AutoSignalSink::queryInterface (UIDRef iid, void** object)
{
    return answerObserver (this, iid, object);
}

void AutoSignalSink::setWatchedObject (IActivatable* object)
{
    if (watched)
        removeObserverFrom (watched, this);
    watched = object;
    if (watched)
    {
        addObserverTo (watched, this);
        enable (watched->isActive ());
    }
    else
        enable (false);
}

void AutoSignalSink::notify (ISubject* subject, IMessage& message)
{
    if (isMessage (message, kDestroyed))
    {
        // The watched object is going away: let go of it now rather than reach for it later.
        if (watched && isSameObject (subject, watched))
        {
            // Not through setWatchedObject: a dying object must not be asked for interfaces (that would count
            // references on it). The subject at hand is the one to leave.
            subject->removeObserver (this);
            watched = nullptr;
            enable (false);
        }
        return;
    }
    const bool activated = isMessage (message, kActivate);
    if (!activated && !isMessage (message, kDeactivate))
        return;
    if (watched && isSameObject (subject, watched))
        enable (activated);
}

// ActivationDelegate

ActivationDelegate::~ActivationDelegate ()
{
    setWatchedObject (nullptr);
}

tresult ActivationDelegate::queryInterface (UIDRef iid, void** object)
{
    return answerObserver (this, iid, object);
}

void ActivationDelegate::setWatchedObject (IActivatable* object)
{
    if (watched)
        removeObserverFrom (watched, this);
    watched = object;
    if (watched)
        addObserverTo (watched, this);
}

void ActivationDelegate::notify (ISubject* subject, IMessage& message)
{
    if (!watched || !isSameObject (subject, watched))
        return;
    if (isMessage (message, kDestroyed))
    {
        subject->removeObserver (this);     // going away: never reached for again
        watched = nullptr;
    }
    else if (!target)
        return;
    else if (isMessage (message, kActivate))
        target->activate ();
    else if (isMessage (message, kDeactivate))
        target->deactivate ();
}

} // namespace Tyx
