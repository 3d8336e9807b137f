#pragma once

#include "tyx/core/objects/IObject.h"

namespace Tyx {

/// A named broadcast channel: a subject that anyone can observe and signal through, looked up by name.
class IAtom : public IUnknown
{
public:
    virtual const char* getName () = 0;     ///< the channel's name

    static constexpr UIDBytes iid = uidFromText ("{5d27c0e9-8b14-4a3f-a6d2-0e91f7b4c538}");
};

/// The process-wide table of broadcast channels ("Tyx.FileSystem", "Tyx.Settings", ...).
class IAtomTable : public IUnknown
{
public:
    /// A new reference to the channel of that name (made on first request; the same object for the same
    /// name, letter case significant). It answers ISubject and IAtom. Null for a null or empty name.
    virtual ISubject* getAtom (const char* name) = 0;

    static constexpr UIDBytes iid = uidFromText ("{e4a61b93-70c5-4e28-9df1-3b58a2c60e17}");
};

} // namespace Tyx
