#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class String;

/// What scripts and other modules see of a browser node: its kind and its title.
class IBrowserNode : public IUnknown
{
public:
    virtual MutableCString getNodeType () = 0;              ///< the persistent name of the node's class
    virtual bool isNodeType (const CString& name) = 0;      ///< "IBrowserNode", or a class the node casts to
    virtual const String& getTitle () = 0;

    static constexpr UIDBytes iid = uidFromText ("{0460d9b4-a1bb-412e-a1bc-3a977a293770}");
};

/// Places nodes of a sorted node in folders: a node's sort path ("A/B") names the folders it goes into.
class INodeSorter : public IUnknown
{
public:
    /// The folder path of the node, split at any of getPathDelimiters' characters; false: no folders.
    virtual bool getSortPath (String& path, IUnknown* node) = 0;
    virtual String getPathDelimiters () = 0;

    static constexpr UIDBytes iid = uidFromText ("{8b1e4f27-6c3a-4d95-b0e2-17a9c54d3f86}");
};

} // namespace Tyx
