#pragma once

#include "core/generic/Generic.h"
#include "tyx/strings/CString.h"
#include "tyx/xml/IStringDictionary.h"

namespace Tyx {

/// An element of a free-form XML document held as a tree: the node's name is the element name, its children
/// are the child elements in document order. Preference, settings, scene and preset files are read into and
/// written from such trees.
class XmlNode : public Generic
{
    TYX_DECLARE_CLASS (XmlNode, Generic)

public:
    explicit XmlNode (const String& name = String ());
    /// The same name, comment, text, line and attributes, and clones of the other's children. A copy whose
    /// attributes could not be copied has none; clone refuses to hand out such a copy.
    XmlNode (const XmlNode& other);
    XmlNode& operator= (const XmlNode&) = delete;

    Object* clone () const override;                        ///< a full copy, or null when memory ran out

    MutableCString getNameCString () const;                 ///< the element name as ASCII
    XmlNode* getParentNode () const;                        ///< the parent when it is an XmlNode, else null

    /// The first direct child of that name (letter case counts) when it is an XmlNode, else null.
    XmlNode* findChildNode (const String& name) const;
    XmlNode* findChildNode (const char* name) const;        ///< the same for an ASCII name
    String getChildText (const String& name) const;         ///< that child's text; empty when there is none
    String getChildText (const char* name) const;           ///< the same for an ASCII name
    /// A new node with the name and text appended as the last child; borrowed. Null when memory ran out.
    XmlNode* addChildNode (const String& name, const String& text = String ());

    const String& getComment () const { return comment; }  ///< written as a comment before the element
    void setComment (const String& text) { comment = text; }    ///< empty: no comment
    const String& getText () const { return text; }        ///< the element's character data, joined
    void setText (const String& value) { text = value; }   ///< replaces the text
    void appendText (const String& value) { text.append (value); }     ///< adds to the end of the text
    uint32 getLine () const { return line; }               ///< where the element started; 0 when made in code
    void setLine (uint32 number) { line = number; }        ///< set by the tree parser

    /// Gives the attribute the value (appended when new); false when memory ran out.
    bool setAttribute (const String& key, const String& value);
    bool setAttribute (const char* key, const char* value); ///< the same for ASCII texts
    String getAttribute (const String& key) const;          ///< the value; empty when absent
    String getAttribute (const char* key) const;            ///< the same for an ASCII key
    MutableCString getAttributeCString (const char* key) const;    ///< the value as ASCII; empty when absent
    /// Replaces the attributes by a copy of the other's, in their order; false (nothing changed) when memory ran out.
    bool copyAttributes (const IStringDictionary& other);
    int32 countAttributes () const;                         ///< the number of attributes
    /// The attribute dictionary, made on first request; borrowed. Null only when memory ran out.
    IStringDictionary* getAttributes ();
    /// The attribute dictionary, or null for a node that never had one.
    const IStringDictionary* peekAttributes () const { return attributes.get (); }

private:
    String comment;
    String text;
    uint32 line = 0;
    AutoPtr<IStringDictionary> attributes;     ///< made with the first attribute
};

} // namespace Tyx
