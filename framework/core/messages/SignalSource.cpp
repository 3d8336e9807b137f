/*
 * Resolves channel names to subjects through the atom table; SignalSource looks its channel up on
 * first use and keeps that reference to signal through.
 */
#include "core/messages/SignalSource.h"

#include "tyx/system/IAtomTable.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

ISubject* lookupChannel (const char* channelName)
{
    IAtomTable* table = GetAtomTable ();
    // A null or empty name answers null without asking the table.
    if (!table || !channelName || !*channelName)
        return nullptr;
    ISubject* atom = table->getAtom (channelName);
    if (!atom)
        return nullptr;
    void* subject = nullptr;
    if (atom->queryInterface (ISubject::iid, &subject) != kResultOk)
        subject = nullptr;
    // The atom's own reference is given back in every case; the caller owns only the subject
    // reference that queryInterface returned.
    atom->release ();
    return static_cast<ISubject*> (subject);
}

SignalSource::SignalSource (const CString& channelName)
: channelName (channelName)
{}

SignalSource::~SignalSource ()
{
    if (subject)
        subject->release ();
}

ISubject* SignalSource::getSubject ()
{
    // While the lookup fails, every signal or deferSignal asks the table again.
    if (!subject)
        subject = lookupChannel (channelName.str ());
    return subject;
}

void SignalSource::signal (IMessage& message)
{
    if (ISubject* channel = getSubject ())
        channel->signal (message);
}

bool SignalSource::deferSignal (IMessage& message)
{
    ISubject* channel = getSubject ();
    if (!channel)
        return false;
    channel->deferSignal (message);
    return true;
}

} // namespace Tyx
