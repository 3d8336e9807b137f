#pragma once

#include "browser/nodes/FolderNode.h"

namespace Tyx {

/// The top of a browser's node tree; its path name is "root", so every node path starts with it.
class RootNode : public FolderNode
{
    TYX_DECLARE_CLASS (RootNode, FolderNode)

public:
    explicit RootNode (INodeHost* host = nullptr, const String& title = String ());
    RootNode (const RootNode& other) = default;     ///< the same host

    INodeHost* getHost () override { return host; }
    /// The browser lets its root go: a root something else still holds answers no host from then on.
    void detachHost () { host = nullptr; }
    bool getPathName (MutableCString& name) override;
    Object* clone () const override;

private:
    INodeHost* host = nullptr;      ///< the browser, which owns the root; not retained
};

} // namespace Tyx
