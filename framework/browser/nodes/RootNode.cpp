#include "browser/nodes/RootNode.h"

namespace Tyx {

TYX_DEFINE_CLASS (RootNode, FolderNode);

RootNode::RootNode (INodeHost* browser, const String& title) : FolderNode (title), browser (browser) {}

bool RootNode::getPathName (MutableCString& name)
{
    name = MutableCString ("root");
    return true;
}

Object* RootNode::clone () const
{
    return new RootNode (*this);
}

} // namespace Tyx
