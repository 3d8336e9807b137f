#pragma once

#include "core/uid/UID.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// A named node of a tree, as other modules see it. No result carries a reference.
class IGeneric : public IUnknown
{
public:
    virtual const String& getName () = 0;
    virtual const UID& getUID () = 0;                       ///< made on first request
    virtual const UID& getClassID () = 0;                   ///< the class ID of the node's class
    virtual IGeneric* getParent () = 0;                     ///< null for a root
    virtual IGeneric* getRoot () = 0;                       ///< the topmost ancestor; a root answers itself
    virtual int32 countChildren () = 0;
    virtual IGeneric* getChild (int32 index) = 0;           ///< null outside 0..count-1
    virtual IGeneric* findChild (const String& name) = 0;   ///< by exact name, or null
    virtual int32 reserved () = 0;                          ///< kept free for later use; answers 0
    virtual bool getChildPath (String& path) = 0;           ///< the names from the root down, joined by "/"
    virtual IGeneric* lookupChild (const String& path) = 0; ///< follows names and ".." separated by "/"

    static constexpr UIDBytes iid = uidFromText ("{dd45c0c2-0903-4648-9aa0-cb89e5a6cd02}");
};

/// The path operations every tree node shares, built on the node's own getName, getParent and findChild.
class AbstractGeneric : public IGeneric
{
public:
    // IGeneric
    int32 reserved () override { return 0; }
    /// Clears the path, then puts each name from this node up to the root in front; false (with a warning)
    /// at the first node without a name.
    bool getChildPath (String& path) override;
    /// Null for an empty path; "/"-separated parts, ".." for the parent and any other part for the child of
    /// that name (case-sensitive); null at the first step that finds nothing. No reference is added.
    IGeneric* lookupChild (const String& path) override;
};

} // namespace Tyx
