/*
 * Implements XML element nodes on top of Generic, which holds the name and the children. Comment,
 * text, line and an attribute dictionary are held here. The dictionary is made only when
 * getAttributes or copyAttributes needs it, so the read accessors check for it and answer empty
 * values without it. Child lookups go through Generic and answer only children that cast to
 * XmlNode.
 */
#include "core/xml/XmlNode.h"

#include "tyx/TextLib.h"

#include <utility>

namespace Tyx {

TYX_DEFINE_CLASS (XmlNode, Generic);

XmlNode::XmlNode (const String& name)
: Generic (name)
{}

XmlNode::XmlNode (const XmlNode& other)
: Generic (other), comment (other.comment), text (other.text), line (other.line)
{
    // The attributes go through copyAttributes; when it fails, the copy is left with none, and
    // clone detects that.
    if (other.attributes)
        copyAttributes (*other.attributes);
}

Object* XmlNode::clone () const
{
    auto* copy = new XmlNode (*this);
    // An attribute count that differs means copyAttributes failed in the copy constructor. The
    // partial copy is released and null is answered.
    if (copy && countAttributes () != copy->countAttributes ())
    {
        copy->release ();
        return nullptr;
    }
    return copy;
}

MutableCString XmlNode::getNameCString () const
{
    // getName is not const, hence the cast.
    return MutableCString (const_cast<XmlNode*> (this)->getName ());
}

XmlNode* XmlNode::getParentNode () const
{
    Generic* parent = Generic::getParentNode ();
    return parent && parent->canCast (XmlNode::metaClass) ? static_cast<XmlNode*> (parent) : nullptr;
}

XmlNode* XmlNode::findChildNode (const String& name) const
{
    Generic* child = findChildByName (name);
    return child && child->canCast (XmlNode::metaClass) ? static_cast<XmlNode*> (child) : nullptr;
}

XmlNode* XmlNode::findChildNode (const char* name) const
{
    return findChildNode (String (name));
}

String XmlNode::getChildText (const String& name) const
{
    const XmlNode* child = findChildNode (name);
    return child ? child->text : String ();
}

String XmlNode::getChildText (const char* name) const
{
    return getChildText (String (name));
}

XmlNode* XmlNode::addChildNode (const String& name, const String& childText)
{
    auto* child = new XmlNode (name);
    if (!child)
        return nullptr;
    child->text = childText;
    // When addChild refuses, the reference from new is the only one, so it is released; on success
    // the tree holds it and the caller borrows.
    if (!addChild (child))
    {
        child->release ();
        return nullptr;
    }
    return child;
}

bool XmlNode::setAttribute (const String& key, const String& value)
{
    IStringDictionary* dictionary = getAttributes ();
    // Fails both when no dictionary can be made and when set answers anything but kResultOk.
    return dictionary && dictionary->set (key, value) == kResultOk;
}

bool XmlNode::setAttribute (const char* key, const char* value)
{
    return setAttribute (String (key), String (value));
}

String XmlNode::getAttribute (const String& key) const
{
    return attributes ? attributes->lookup (key) : String ();
}

String XmlNode::getAttribute (const char* key) const
{
    return getAttribute (String (key));
}

MutableCString XmlNode::getAttributeCString (const char* key) const
{
    return MutableCString (getAttribute (key));
}

bool XmlNode::copyAttributes (const IStringDictionary& other)
{
    // Copying the node's own dictionary, or an empty one onto a node without attributes, changes
    // nothing, and no dictionary is made.
    if (&other == attributes.get () || (other.count () == 0 && !attributes))
        return true;
    // Filled aside, so that running out of memory half-way leaves the old attributes in place.
    AutoPtr<IStringDictionary> copy (CreateStringDictionary ());
    if (!copy || copy->copyFrom (other) != kResultOk)
        return false;
    // The old dictionary's case sensitivity carries over; a node without one keeps the new
    // dictionary's default.
    if (attributes)
        copy->setCaseSensitive (attributes->isCaseSensitive ());
    attributes = std::move (copy);
    return true;
}

int32 XmlNode::countAttributes () const
{
    return attributes ? attributes->count () : 0;
}

IStringDictionary* XmlNode::getAttributes ()
{
    // adopt takes over the reference the factory returns. When the factory answers null, the
    // member stays null and the next call tries again.
    if (!attributes)
        attributes = adopt (CreateStringDictionary ());
    return attributes;
}

} // namespace Tyx
