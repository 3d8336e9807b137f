/*
 * BrowserNode is the base of the browser tree. Each node links intrusively to its parent, its
 * first child and its siblings, and joins a parent at the head of that parent's child list. The
 * host and the search provider are found by climbing the parent chain. Most virtuals are defaults
 * for subclasses to override. The "nodeType" property and the "isNodeType" method are exposed to
 * scripts through the metaclass table and invokeMethod.
 */
#include "browser/nodes/BrowserNode.h"

#include "browser/nodes/INodeHost.h"
#include "browser/nodes/FolderNode.h"
#include "browser/nodes/SortFolderNode.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/ITheme.h"

namespace Tyx {

TYX_DEFINE_CLASS (BrowserNode, ListViewItem);

namespace {
// after the descriptor: static initialisers of one file run in order
const MemberDefinition browserNodeMethods[] = {{"isNodeType", "name", "bool"}, {}};
// Registered after TYX_DEFINE_CLASS above, because static initialisers in one file run in order.
const bool browserNodeTablesDefined = [] {
    BrowserNode::metaClass.defineClassMethods (browserNodeMethods);
    return true;
}();
} // namespace

BrowserNode::BrowserNode (const String& title, BrowserNode* parent) : ListViewItem (title)
{
    // Linking puts the node at the head of the parent's list, so a parent's children run from the
    // last added to the first.
    setParent (parent);
}

BrowserNode::BrowserNode (const BrowserNode& other) : ListViewItem (other)
{
    // The copy joins the original's parent at the head of its child list.
    setParent (other.parent);
}

BrowserNode::~BrowserNode ()
{
    // Children are not deleted: each keeps living with its links cleared, as a root. The next
    // pointer is saved before a child's links are cleared.
    unlinkFromParent ();
    for (BrowserNode* child = firstChild; child;)
    {
        BrowserNode* next = child->nextSibling;
        child->parent = nullptr;
        child->previousSibling = nullptr;
        child->nextSibling = nullptr;
        child = next;
    }
    firstChild = nullptr;
}

void BrowserNode::setParent (BrowserNode* node)
{
    // Setting the same parent again is a no-op, so the node keeps its place among its siblings.
    if (node == parent)
        return;
    unlinkFromParent ();
    parent = node;
    if (!parent)
        return;
    nextSibling = parent->firstChild;
    if (nextSibling)
        nextSibling->previousSibling = this;
    parent->firstChild = this;
}

void BrowserNode::unlinkFromParent ()
{
    if (!parent)
        return;
    // With no previous sibling the node is the head, so the parent's first child moves on to the
    // next sibling.
    if (previousSibling)
        previousSibling->nextSibling = nextSibling;
    else
        parent->firstChild = nextSibling;
    if (nextSibling)
        nextSibling->previousSibling = previousSibling;
    previousSibling = nullptr;
    nextSibling = nullptr;
    parent = nullptr;
}

tresult BrowserNode::queryInterface (UIDRef iid, void** object)
{
    // A null object pointer skips these two and goes straight to ListViewItem.
    if (object && (answerInterface<IBrowserNode> (this, iid, object) || answerInterface<ICommandHandler> (this, iid, object)))
        return kResultOk;
    return ListViewItem::queryInterface (iid, object);
}

void BrowserNode::collectNode (Container& nodes, IUnknown* object)
{
    if (auto* node = Tyx::unknownCast<BrowserNode> (object))
    {
        // Retained before adding, and released again if the container refuses, so only the
        // container's reference is added.
        node->retain ();
        if (!nodes.add (node))
            node->release ();
    }
}

INodeHost* BrowserNode::getHost ()
{
    // Climbs until some node answers; from a root without its own override the answer is null.
    return parent ? parent->getHost () : nullptr;
}

void BrowserNode::setTitleKey (const TranslatedString&) {}

bool BrowserNode::isFolder ()
{
    return false;
}

bool BrowserNode::hasSubNodes ()
{
    return isFolder ();
}

bool BrowserNode::canExpand ()
{
    return true;
}

bool BrowserNode::getPathName (MutableCString& name)
{
    // UTF-8, so that a folder named "é" has a path that finds it again
    name = MutableCString (getTitle (), Encoding::kUTF8);
    return !name.isEmpty ();
}

bool BrowserNode::getSubNodes (Container&, int32)
{
    return false;
}

bool BrowserNode::drawIcon (const ItemDrawInfo&)
{
    return false;
}

bool BrowserNode::refresh ()
{
    return true;
}

void BrowserNode::removeSubNode (BrowserNode*) {}

bool BrowserNode::open ()
{
    return false;
}

bool BrowserNode::removeNodes (NodeRemover&)
{
    return false;
}

bool BrowserNode::handleCommand (const CommandMsg&, Container*)
{
    return false;
}

tresult BrowserNode::appendContextMenu (IMenu&, Container*)
{
    return kNotImplemented;
}

ISearchProvider* BrowserNode::getSearchProvider ()
{
    return parent ? parent->getSearchProvider () : nullptr;
}

bool BrowserNode::checkCommandCategory (const CString&)
{
    return true;
}

bool BrowserNode::interpretCommand (const CommandMsg& message)
{
    return handleCommand (message, nullptr);
}

MutableCString BrowserNode::getNodeType ()
{
    return MutableCString (myClass ().getPersistentName ());
}

bool BrowserNode::isNodeType (const CString& name)
{
    // "IBrowserNode" always matches. Any other name is looked up in the class registry and matches
    // when this node can be cast to it; an unknown or empty name does not match.
    if (name == "IBrowserNode")
        return true;
    if (name.isEmpty ())
        return false;
    const MetaClass* type = Kernel::instance ().getClassRegistry ().findType (name.str ());
    return type && canCast (*type);
}

bool BrowserNode::isDescendantOf (const BrowserNode* node) const
{
    if (!node)
        return false;
    // The walk starts at the parent, so a node is not its own descendant.
    for (const BrowserNode* above = parent; above; above = above->parent)
        if (above == node)
            return true;
    return false;
}

BrowserNode* BrowserNode::findParentOfType (const MetaClass& type) const
{
    for (BrowserNode* above = parent; above; above = above->parent)
        if (above->canCast (type))
            return above;
    return nullptr;
}

IImage* BrowserNode::getThemeImage (const char* name)
{
    INodeHost* browser = getHost ();
    ITheme* theme = browser ? browser->getTheme () : nullptr;
    return theme ? theme->getImage (name) : nullptr;
}

int32 BrowserNode::compare (const Object& other) const
{
    if (!other.canCast (BrowserNode::metaClass))
        return Object::compare (other);
    // only the plain folder kinds sort first: roots, sorted nodes and file-system nodes sort by title
    const bool thisFolder = isClass (FolderNode::metaClass);
    const bool otherFolder = other.isClass (FolderNode::metaClass) || other.isClass (SortFolderNode::metaClass);
    if (thisFolder != otherFolder)
        return thisFolder ? -1 : 1;
    return getTitle ().compare (static_cast<const BrowserNode&> (other).getTitle (), false);
}

Object* BrowserNode::clone () const
{
    return new BrowserNode (*this);
}

bool BrowserNode::getProperty (Variant& value, const MemberID& id)
{
    if (CString (id.name) == "nodeType")
    {
        // The value is the class's persistent name, as a String.
        value = Variant (String (getNodeType ().str ()), true);
        return true;
    }
    return ListViewItem::getProperty (value, id);
}

bool BrowserNode::setProperty (const MemberID& id, const Variant& value)
{
    // The host is told only after the base accepted the change, and only for title and icon.
    if (!ListViewItem::setProperty (id, value))
        return false;
    const CString name (id.name);
    if (name == "title" || name == "icon")
        if (INodeHost* browser = getHost ())
            browser->updateNode (this);
    return true;
}

bool BrowserNode::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("isNodeType"))
    {
        const Variant& argument = call.getArg (0);
        const MutableCString name = argument.isString () ? MutableCString (String (argument.getString ())) : MutableCString ();
        // Scripts receive 1 or 0 as an int32. A non-string argument becomes an empty name and so
        // answers 0.
        result = Variant (int32 (isNodeType (name) ? 1 : 0));
        return true;
    }
    return Object::invokeMethod (result, call);
}

} // namespace Tyx
