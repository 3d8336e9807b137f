/*
 * Keeps texts as Boxed::String objects in an ObjectList that owns them. Every read of a text goes
 * through textOf, walking the list from its head. find is the single search behind contains,
 * addOnce and remove, so all three compare in the same way and act on the first match. A new
 * element that the list refuses is released at once.
 */
#include "core/storables/StringList.h"

#include "core/boxed/Boxed.h"
#include "core/diagnostics/LineListBuilder.h"

namespace Tyx {

TYX_DEFINE_CLASS (StringList, Object);

namespace {

const String& textOf (const Object* element)
{
    static const String empty;
    // Every element was made by this list as a Boxed::String; anything else reads as empty.
    return element && element->canCast (Boxed::String::metaClass)
               ? static_cast<const Boxed::String*> (element)->getText ()
               : empty;
}

} // namespace

StringList::StringList ()
{
    // Ownership is set at construction, so that removeAll and the destructor free the elements.
    list.setOwnsObjects (true);
}

StringList::~StringList ()
{
    // The elements are freed here while the list is still intact.
    list.removeAll ();
}

bool StringList::add (const String& text)
{
    Boxed::String* element = new Boxed::String (text);
    if (!element)
        return false;
    if (!list.add (element))
    {
        // The list refused the element and does not own it, so this release frees its only
        // reference.
        element->release ();
        return false;
    }
    return true;
}

bool StringList::addOnce (const String& text)
{
    // Short-circuits: when the text is already present nothing is added and the answer is true.
    return contains (text) || add (text);
}

bool StringList::addSorted (const String& text)
{
    Boxed::String* element = new Boxed::String (text);
    if (!element)
        return false;
    if (!list.addSorted (element))
    {
        element->release ();
        return false;
    }
    return true;
}

Object* StringList::find (const String& text) const
{
    // This is a linear walk in which the first match wins; for ["a","b","a"], find("a") returns
    // the first element.
    for (auto* node = list.getHead (); node; node = node->next)
        if (textOf (node->item) == text)
            return node->item;
    return nullptr;
}

bool StringList::contains (const String& text) const
{
    return find (text) != nullptr;
}

bool StringList::remove (const String& text)
{
    Object* element = find (text);
    if (!element || !list.remove (element))
        return false;
    // The element is now out of the list, so the reference to it is given up here.
    element->release ();
    return true;
}

void StringList::removeAll ()
{
    list.removeAll ();
}

String StringList::at (int32 index) const
{
    // textOf turns a null or non-string element into the empty string.
    return textOf (list.at (index));
}

String StringList::join (const String& separator) const
{
    String result;
    for (auto* node = list.getHead (); node; node = node->next)
    {
        // For ["a","","b"] and "," the result is "a,,b", while for ["","a","b"] it is "a,b".
        if (!result.isEmpty ())
            result.append (separator);
        result.append (textOf (node->item));
    }
    return result;
}

void StringList::appendTo (LineListBuilder& builder) const
{
    // Fullness is checked before each append, so a builder that is already full gets nothing.
    for (auto* node = list.getHead (); node && !builder.isFull (); node = node->next)
        builder.append (textOf (node->item));
}

Object* StringList::clone () const
{
    StringList* copy = new StringList;
    if (!copy)
        return nullptr;
    for (auto* node = list.getHead (); node; node = node->next)
        if (!copy->add (textOf (node->item)))
        {
            // A failed add discards the partial copy, so the caller gets null rather than a
            // shorter list.
            copy->release ();
            return nullptr;
        }
    return copy;
}

} // namespace Tyx
