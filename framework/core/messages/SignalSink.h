#pragma once

#include "core/messages/IActivatable.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// Subscribes an observer to a named broadcast channel while enabled.
class SignalSink
{
public:
    explicit SignalSink (const CString& channelName);  ///< no observer, disabled
    ~SignalSink ();                                     ///< unsubscribes when enabled
    SignalSink (const SignalSink&) = delete;
    SignalSink& operator= (const SignalSink&) = delete;

    /// The observer to subscribe (borrowed); set it before enabling.
    void setObserver (IObserver* newObserver) { observer = newObserver; }
    IObserver* getObserver () const { return observer; }

    /// Subscribes (true) or unsubscribes (false) the observer; nothing when the state does not change.
    void enable (bool state);
    bool isEnabled () const { return enabled; }

    const CString& getChannelName () const { return channelName; }

private:
    MutableCString channelName;
    IObserver* observer = nullptr;
    bool enabled = false;
};

/// A channel subscription that follows the activation of a watched object: enabled while the object is
/// active, switched by its "activate" and "deactivate" messages; it lets go of the object on its "destroyed". Embedded in its owner, not reference counted.
class AutoSignalSink : public IObserver, public SignalSink
{
public:
    explicit AutoSignalSink (const CString& channelName);
    ~AutoSignalSink ();         ///< stops watching, then unsubscribes
    AutoSignalSink (const AutoSignalSink&) = delete;
    AutoSignalSink& operator= (const AutoSignalSink&) = delete;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    /// Watches the object (borrowed; null stops watching) and subscribes exactly while it is active.
    void setWatchedObject (IActivatable* object);
    IActivatable* getWatchedObject () const { return watched; }

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

private:
    IActivatable* watched = nullptr;
};

/// Calls a target's activate and deactivate when a watched object announces "activate" and "deactivate"; it
/// lets go of the watched object on its "destroyed".
/// Embedded in its owner, not reference counted.
class ActivationDelegate : public IObserver
{
public:
    ActivationDelegate () = default;
    ~ActivationDelegate ();     ///< stops watching
    ActivationDelegate (const ActivationDelegate&) = delete;
    ActivationDelegate& operator= (const ActivationDelegate&) = delete;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    /// Watches the object (borrowed; null stops watching).
    void setWatchedObject (IActivatable* object);
    /// The object told of the watched one's activation (borrowed).
    void setTarget (IActivatable* object) { target = object; }
    /// The watched object is active; false without one.
    bool isActive () const { return watched && watched->isActive (); }

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

private:
    IActivatable* target = nullptr;
    IActivatable* watched = nullptr;
};

/// Adds the observer to the object's subject part; false when the object is null or no subject.
bool addObserverTo (IUnknown* object, IObserver* observer);
/// Removes the observer from the object's subject part; false when the object is null or no subject.
bool removeObserverFrom (IUnknown* object, IObserver* observer);
/// Both point at the same object: their canonical IUnknowns are the same pointer. False when either is null.
bool isSameObject (IUnknown* a, IUnknown* b);

} // namespace Tyx
