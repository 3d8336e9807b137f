#pragma once

#include "browser/nodes/FolderNode.h"

namespace Tyx {

/// The top of a browser's node tree; its path name is "root", so every node path starts with it.
class RootNode : public FolderNode
{
    TYX_DECLARE_CLASS (RootNode, FolderNode)

public:
    explicit RootNode (INodeHost* browser = nullptr, const String& title = String ());
    RootNode (const RootNode& other) = default;     ///< the same browser

    INodeHost* getBrowser () override { return browser; }
    /// The browser lets its root go: a root something else still holds answers no browser from then on.
    void detachBrowser () { browser = nullptr; }
    bool getPathName (MutableCString& name) override;
    Object* clone () const override;

private:
    INodeHost* browser = nullptr;   ///< owns the root; not retained
};

} // namespace Tyx
