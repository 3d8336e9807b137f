#pragma once

#include "tyx/core/objects/IMessage.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// Sends messages on a named broadcast channel of the atom table ("Tyx.FileSystem" and the like). The
/// channel is looked up on first use and kept until the source is destroyed.
class SignalSource
{
public:
    explicit SignalSource (const CString& channelName);
    ~SignalSource ();                           ///< gives the channel back
    SignalSource (const SignalSource&) = delete;
    SignalSource& operator= (const SignalSource&) = delete;

    /// Notifies the channel's observers before returning; nothing when the channel cannot be found.
    void signal (IMessage& message);
    /// Queues the message for the channel's observers; false (0) when the channel cannot be found.
    bool deferSignal (IMessage& message);

    const CString& getChannelName () const { return channelName; }

private:
    ISubject* subject = nullptr;    ///< owns one reference once found; asked for again while not found
    MutableCString channelName;

    ISubject* getSubject ();
};

/// The channel of that name as a subject (a new reference), or null: an unknown name, no atom table, or an
/// atom that is not a subject.
ISubject* lookupChannel (const char* channelName);

} // namespace Tyx
