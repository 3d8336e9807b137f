#pragma once

#include "core/containers/ObjectList.h"
#include "core/objects/Object.h"
#include "tyx/strings/String.h"

namespace Tyx {

class LineListBuilder;

/// An ordered list of texts, each held as a Boxed::String that the list owns. Every comparison of texts is
/// case-sensitive.
class StringList : public Object
{
    TYX_DECLARE_CLASS (StringList, Object)

public:
    StringList ();
    StringList (const StringList&) = delete;           ///< use clone
    StringList& operator= (const StringList&) = delete;
    ~StringList () override;

    /// Appends a copy of the text; false only when memory runs out.
    bool add (const String& text);
    /// add unless the list already contains the text; true when the text is in the list afterwards.
    bool addOnce (const String& text);
    /// Inserts a copy before the first text that compares greater (code-unit order), else appends.
    bool addSorted (const String& text);
    bool contains (const String& text) const;           ///< an element equals the text
    /// Takes the first element equal to the text out of the list and frees it; false when there is none.
    bool remove (const String& text);
    void removeAll ();                                  ///< frees every element

    int32 count () const { return list.count (); }      ///< number of texts (walks the list)
    bool isEmpty () const { return list.isEmpty (); }
    /// The text at the index counted from 0; the empty string outside the list.
    String at (int32 index) const;
    /// The texts in order, the separator put before each text once the result is no longer empty (so leading
    /// empty texts add nothing).
    String join (const String& separator) const;
    /// Offers the texts in order to the builder, stopping as soon as it is full.
    void appendTo (LineListBuilder& builder) const;

    const ObjectList& getList () const { return list; }     ///< the Boxed::String elements, owned by the list

    Object* clone () const override;                    ///< a new list with copies of every text

private:
    ObjectList list;

    Object* find (const String& text) const;
};

} // namespace Tyx
