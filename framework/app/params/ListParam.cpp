/*
 * Keeps its items in an owning object array and its integer value as the selected index; each
 * insertion or removal resets the maximum to count − 1, so an empty list has the range 0..-1.
 * Values are boxed with their own reference before they are stored, and lookups compare a boxed
 * probe with the items. Text conversion goes through a formatter first, then the item's own text.
 * Stepping skips items whose text is "-", and script calls map onto the same methods.
 */
#include "app/params/ListParam.h"

#include "app/params/ParamMath.h"
#include "core/boxed/Boxed.h"
#include "core/objects/Message.h"
#include "tyx/strings/String.h"

namespace Tyx {

namespace {

/// A copy of the value that holds its own reference to a text or an object: an item keeps what it shows.
Variant heldCopy (const Variant& value)
{
    Variant copy (value);
    copy.share ();
    return copy;
}

} // namespace

ListParam::ListParam (const CString& name)
: IntParam (0, -1, name),
  items (10)
{
    items.setOwnsObjects (true);
}

ListParam::ListParam (const ListParam& other)
: IntParam (other),
  IListParameter (),
  items (10)
{
    // Clones: the array owns its items, so a shared item would be released by both lists.
    items.copyFrom (other.items);
    items.setOwnsObjects (true);
}

ListParam::~ListParam () = default;

tresult ListParam::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IListParameter> (this, iid, object))
        return kResultOk;
    return IntParam::queryInterface (iid, object);
}

Object* ListParam::clone () const
{
    return new ListParam (*this);
}

//------------------------------------------------------------------------------------------------------------------
// Items
//------------------------------------------------------------------------------------------------------------------

void ListParam::insertItem (Object* item, int32 index)
{
    if (!item)
        return;
    // A negative index, or one insertAt refuses, falls back to appending. If appending fails too,
    // the reference taken over is released and the maximum stays unchanged.
    if (index < 0 || !items.insertAt (index, item))
    {
        if (!items.add (item))
        {
            item->release ();
            return;
        }
    }
    // The maximum tracks the last index: three items give the range 0..2.
    setMax (Variant (items.count () - 1));
}

void ListParam::appendString (const String& text, int32 index)
{
    insertItem (new Boxed::String (text), index);
}

void ListParam::appendValue (const Variant& value, int32 index)
{
    insertItem (new Boxed::Variant (heldCopy (value)), index);
}

void ListParam::appendItem (const Variant& value, const String& title, int32 index)
{
    insertItem (new Boxed::VariantWithName (heldCopy (value), title), index);
}

void ListParam::appendObject (IUnknown* object, int32 index)
{
    if (!object)
        return;
    if (Object* item = Object::unknownCast (object))
    {
        // A framework object is stored itself; retain gives the list its own reference, since
        // insertItem takes one over. Any other interface is boxed as a value.
        item->retain ();
        insertItem (item, index);
    }
    else
        appendValue (Variant (object), index);
}

int32 ListParam::indexOf (const Variant& value)
{
    // The value is boxed so that indexOfEqual can compare it with the stored items.
    const Boxed::Variant probe (value);
    return items.indexOfEqual (probe);
}

int32 ListParam::indexOfObject (IUnknown* object)
{
    if (!object)
        return -1;
    // A framework object is matched against the items directly and any other interface as a boxed
    // value, mirroring the two ways appendObject stores them.
    if (Object* item = Object::unknownCast (object))
        return items.indexOfEqual (*item);
    return indexOf (Variant (object));
}

Boxed::Variant* ListParam::getBoxedVariantAt (int32 index) const
{
    Object* item = items.at (index);
    return item && item->canCast (Boxed::Variant::metaClass) ? static_cast<Boxed::Variant*> (item) : nullptr;
}

Boxed::VariantWithName* ListParam::getNamedVariantAt (int32 index) const
{
    // a titled value answers as Boxed::Variant; only its C++ type tells it apart
    return dynamic_cast<Boxed::VariantWithName*> (getBoxedVariantAt (index));
}

Variant ListParam::getValueAt (int32 index)
{
    Object* item = items.at (index);
    if (!item)
        return Variant ();
    // Boxed values are checked first, then boxed texts, returned as a text that holds its own
    // reference; any other item comes back as its object.
    if (Boxed::Variant* boxed = getBoxedVariantAt (index))
        return boxed->getValue ();
    if (item->canCast (Boxed::String::metaClass))
        return Variant (static_cast<Boxed::String*> (item)->getText (), true);
    return Variant (item->asUnknown (), true);
}

bool ListParam::setValueAt (int32 index, const Variant& value)
{
    Object* item = items.at (index);
    if (!item)
        return false;
    // Only boxed values and boxed texts can be rewritten, and a text item given a value that is
    // not a text becomes empty. Other items return false without a change signal.
    if (Boxed::Variant* boxed = getBoxedVariantAt (index))
        boxed->setVariant (heldCopy (value));
    else if (item->canCast (Boxed::String::metaClass))
        static_cast<Boxed::String*> (item)->setText (value.isString () ? String (value.getString ()) : String ());
    else
        return false;
    signalChanged ();
    return true;
}

Variant ListParam::getSelectedValue ()
{
    // The value is the selected index, so a selection outside the items gives an empty variant.
    return getValueAt (value);
}

bool ListParam::selectValue (const Variant& v, bool update)
{
    const int32 index = indexOf (v);
    // A value that is not in the list leaves the selection unchanged and returns false.
    if (index < 0)
        return false;
    setValue (Variant (index), update);
    return true;
}

void ListParam::removeAt (int32 index)
{
    Object* item = items.at (index);
    if (!item)
        return;
    // The item is taken out with the plain vector removal and then released here once; the maximum
    // then shrinks by one.
    items.Vector<Object*>::removeAt (index);
    item->release ();
    setMax (Variant (items.count () - 1));
    signalChanged ();
}

void ListParam::removeAll ()
{
    items.removeAll ();
    // The maximum -1 marks an empty list, the same range a new list starts with.
    setMax (Variant (int32 (-1)));
}

//------------------------------------------------------------------------------------------------------------------
// Text and stepping
//------------------------------------------------------------------------------------------------------------------

void ListParam::toString (String& text, const Variant& v)
{
    // An index outside the items leaves the text as it was; it is not cleared first.
    Object* item = items.at (ParamMath::toInt32 (v));
    if (!item)
        return;
    if (formatter)
    {
        Boxed::Variant* boxed = item->canCast (Boxed::Variant::metaClass) ? static_cast<Boxed::Variant*> (item) : nullptr;
        // The formatter sees a boxed item's value, or otherwise the item as an object; when it
        // cannot print, the item's own text is used.
        const Variant shown = boxed ? boxed->getValue () : Variant (item->asUnknown ());
        if (formatter->print (text, shown))
            return;
    }
    item->toString (text);
}

void ListParam::fromString (const String& text, bool update)
{
    if (formatter)
    {
        Variant scanned;
        if (formatter->scan (scanned, text))
        {
            const int32 index = indexOf (scanned);
            // A scanned value found in the list selects its index; otherwise the scanned value
            // itself goes to setValue.
            setValue (index >= 0 ? Variant (index) : scanned, update);
            return;
        }
    }
    // Without a formatter, or when it cannot scan, the first item whose text matches exactly is
    // selected; no match leaves the value unchanged.
    for (int32 i = 0; i < items.count (); i++)
    {
        Object* item = items.at (i);
        String itemText;
        if (item->canCast (Boxed::String::metaClass))
            itemText = static_cast<Boxed::String*> (item)->getText ();
        else
            item->toString (itemText);
        if (itemText.compare (text) == 0)
        {
            setValue (Variant (i), update);
            return;
        }
    }
}

bool ListParam::isSeparator (int32 index)
{
    String text;
    toString (text, Variant (index));
    // Separators are found by the shown text, so a formatter that prints "-" also makes an item a
    // separator.
    return text == "-";
}

void ListParam::stepOverSeparators (int32 direction)
{
    const int64 last = direction > 0 ? int64 (maximum) : int64 (minimum);
    // Counts in 64 bits so that value + direction cannot overflow. With items a, -, b and value 0,
    // an increment skips index 1 and selects 2; when only separators remain, the value stays.
    for (int64 i = int64 (value) + direction; direction > 0 ? i <= last : i >= last; i += direction)
    {
        if (!isSeparator (static_cast<int32> (i)))
        {
            setValue (Variant (i), true);
            return;
        }
    }
}

//------------------------------------------------------------------------------------------------------------------
// Scripting
//------------------------------------------------------------------------------------------------------------------

bool ListParam::invokeMethod (Variant& result, Message& call)
{
    // Appends go to the end (index -1), getValueAt and getSelectedValue return held copies, and
    // selectValue reads its update flag from argument 1; other names go on to IntParam.
    if (call.is ("appendString"))
    {
        String text;
        call.getArg (0).toString (text);
        appendString (text, -1);
    }
    else if (call.is ("appendValue"))
        appendValue (call.getArg (0), -1);
    else if (call.is ("removeAll"))
        removeAll ();
    else if (call.is ("getValueAt"))
        result = heldCopy (getValueAt (ParamMath::toInt32 (call.getArg (0))));
    else if (call.is ("getSelectedValue"))
        result = heldCopy (getSelectedValue ());
    else if (call.is ("selectValue"))
        selectValue (call.getArg (0), scriptUpdateFlag (call, 1));
    else
        return IntParam::invokeMethod (result, call);
    return true;
}

} // namespace Tyx
