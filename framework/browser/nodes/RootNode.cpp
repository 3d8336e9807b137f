/*
 * A root answers its host itself instead of asking a parent, and its path name is fixed.
 */
#include "browser/nodes/RootNode.h"

namespace Tyx {

TYX_DEFINE_CLASS (RootNode, FolderNode);

RootNode::RootNode (INodeHost* host, const String& title) : FolderNode (title), host (host) {}

bool RootNode::getPathName (MutableCString& name)
{
    // The name is "root" whatever the title is.
    name = MutableCString ("root");
    return true;
}

Object* RootNode::clone () const
{
    return new RootNode (*this);
}

} // namespace Tyx
