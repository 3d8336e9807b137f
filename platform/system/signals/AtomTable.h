#pragma once

#include "tyx/system/IAtomTable.h"
#include "tyx/base/Unknown.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace Tyx {

class ISignalHandler;

/// A broadcast channel: a subject whose observer lists live in the signal handler like anyone else's.
class Atom : public Unknown, public ISubject, public IAtom
{
public:
    Atom (const char* name, ISignalHandler& handler);
    ~Atom () override;                                  ///< forgets its observers

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISubject
    void addObserver (IObserver* observer) override;
    void removeObserver (IObserver* observer) override;
    void signal (IMessage& message) override;
    void deferSignal (IMessage& message) override;

    // IAtom
    const char* getName () override { return name.c_str (); }

private:
    std::string name;
    ISignalHandler& handler;
};

/// The table of channels by name. It keeps one reference to each channel until the module ends.
class AtomTable : public Unknown, public IAtomTable
{
public:
    explicit AtomTable (ISignalHandler& handler);
    ~AtomTable () override;

    /// Forgets every channel and gives back the table's references: the module's end.
    void clear ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IAtomTable
    ISubject* getAtom (const char* name) override;

private:
    ISignalHandler& handler;
    std::mutex lock;
    std::unordered_map<std::string, Atom*> atoms;       ///< one reference each
};

} // namespace Tyx
