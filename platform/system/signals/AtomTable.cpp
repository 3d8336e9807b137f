/*
 * Names broadcast channels and keeps them alive. getAtom looks a name up under the table's lock,
 * makes an Atom the first time a name is asked for, and hands back a new reference on every call.
 * An Atom keeps no observers itself: each subject call passes the atom to the signal handler,
 * which holds the lists and the queue. When an atom ends, or the table is cleared, the handler
 * forgets that atom.
 */
#include "signals/AtomTable.h"
#include "tyx/system/ISignalHandler.h"

#include <new>
#include <vector>

namespace Tyx {

//------------------------------------------------------------------------------------------------
// Atom
//------------------------------------------------------------------------------------------------

Atom::Atom (const char* name, ISignalHandler& handler)
: name (name),
  handler (handler)
{
}

Atom::~Atom ()
{
    // Takes the atom's observer list and its deferred signals out of the handler, waiting for
    // other threads still notifying for it.
    handler.forgetSubject (this);
}

tresult Atom::queryInterface (UIDRef iid, void** object)
{
    // The subject part is the channel's identity, as it is for framework objects.
    if (iid == IUnknown::iid)
        return answerInterface<ISubject> (this, ISubject::iid, object) ? kResultOk : kNoInterface;
    if (answerInterface<ISubject> (this, iid, object) || answerInterface<IAtom> (this, iid, object))
        return kResultOk;
    *object = nullptr;
    return kNoInterface;
}

void Atom::addObserver (IObserver* observer)
{
    handler.addObserver (this, observer);
}

void Atom::removeObserver (IObserver* observer)
{
    handler.removeObserver (this, observer);
}

void Atom::signal (IMessage& message)
{
    handler.signal (this, message);
}

void Atom::deferSignal (IMessage& message)
{
    handler.deferSignal (this, message);
}

//------------------------------------------------------------------------------------------------
// AtomTable
//------------------------------------------------------------------------------------------------

AtomTable::AtomTable (ISignalHandler& handler)
: handler (handler)
{
}

AtomTable::~AtomTable ()
{
    clear ();
}

tresult AtomTable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IAtomTable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void AtomTable::clear ()
{
    // The names are emptied under the lock, but forgetting and releasing happen after it: a
    // release may end an atom, whose destructor calls into the handler, which can wait on other
    // threads.
    std::vector<Atom*> released;
    {
        std::lock_guard<std::mutex> guard (lock);
        for (auto& [name, atom] : atoms)
            released.push_back (atom);
        atoms.clear ();
    }
    for (Atom* atom : released)
    {
        handler.forgetSubject (atom);
        atom->release ();
    }
}

ISubject* AtomTable::getAtom (const char* name)
{
    if (!name || !*name)
        return nullptr;
    std::lock_guard<std::mutex> guard (lock);
    try
    {
        auto found = atoms.find (name);
        if (found == atoms.end ())
        {
            auto* atom = new Atom (name, handler);
            if (!atom)
                return nullptr;
            try
            {
                // The key is copied from the atom's own name; if inserting fails, the new atom is
                // given up and the caller gets null.
                found = atoms.emplace (atom->getName (), atom).first;
            }
            catch (const std::bad_alloc&)
            {
                atom->release ();
                return nullptr;
            }
        }
        // The table keeps its own reference; this one belongs to the caller, who releases it.
        found->second->retain ();
        return found->second;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace Tyx
