/*
 * Gives the two dictionary objects copying, comparison and archiving on top of the forwarding
 * base. Saving queues one Association per entry, in index order, under the one shared id; loading
 * empties the dictionary, then unqueues Associations under that id until none is left and appends
 * each. CStringDictionary turns its 8-bit texts into Unicode through UTF-8 for the archive and
 * back on load, so both classes share one archive form. Copies start from a fresh, case-sensitive
 * dictionary and take over only the entries.
 */
#include "core/dictionaries/StringDictionary.h"

#include "core/dictionaries/Association.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "tyx/TextLib.h"

#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS (StringDictionary, Object);
TYX_DEFINE_CLASS (CStringDictionary, Object);

namespace {
/// The entries are archived under the empty id.
const CString kQueueID ("");

bool sameStrings (const String& a, const String& b)
{
    // String equality alone; neither dictionary's case-sensitivity flag is consulted.
    return a == b;
}

bool sameCStrings (const CString& a, const CString& b)
{
    // Compares bytes up to the first zero byte, whatever the dictionary's case setting.
    return std::strcmp (a.str (), b.str ()) == 0;
}

String fromUTF8 (const CString& text)
{
    String result;
    // The bytes are read as UTF-8 into Unicode.
    result.appendCString (Encoding::kUTF8, text.str ());
    return result;
}

/// Queues a new Association; the list takes it over.
void queueAssociation (Attributes& list, const String& key, const String& value)
{
    // With kAdopt the new object's reference passes to the list, so it is not released here.
    if (Association* association = new Association (key, value))
        list.queueAttribute (kQueueID, Variant (association->asUnknown ()), IAttributeList::kAdopt);
}
} // namespace

//------------------------------------------------------------------------------------------------------------------
// StringDictionary
//------------------------------------------------------------------------------------------------------------------

StringDictionary::StringDictionary () : DictionaryObject (CreateStringDictionary ()) {}

StringDictionary::StringDictionary (const StringDictionary& other) : StringDictionary ()
{
    // A source without a dictionary copies nothing and leaves the copy empty.
    if (other.inner)
        copyFrom (*other.inner);
}

bool StringDictionary::equals (const Object& other) const
{
    // Anything that is not this class or derived from it falls back to Object's comparison.
    if (!other.canCast (metaClass))
        return Object::equals (other);
    // Order matters: the same pairs at different indexes compare unequal.
    return sameEntries (static_cast<const StringDictionary&> (other), sameStrings);
}

Object* StringDictionary::clone () const
{
    return new StringDictionary (*this);
}

bool StringDictionary::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    for (int32 i = 0, n = count (); i < n; i++)
        queueAssociation (list, keyAt (i), valueAt (i));
    return true;
}

bool StringDictionary::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    // Emptied first, so loading replaces the entries instead of adding to them.
    removeAll ();
    while (Association* association = list.unqueueObject<Association> (kQueueID))
    {
        append (association->getKey (), association->getValue ());
        // Each unqueued Association carries a reference for this loop, dropped once its texts are
        // appended.
        association->release ();
    }
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// CStringDictionary
//------------------------------------------------------------------------------------------------------------------

CStringDictionary::CStringDictionary () : DictionaryObject (CreateCStringDictionary ()) {}

CStringDictionary::CStringDictionary (const CStringDictionary& other) : CStringDictionary ()
{
    if (other.inner)
        copyFrom (*other.inner);
}

bool CStringDictionary::equals (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::equals (other);
    return sameEntries (static_cast<const CStringDictionary&> (other), sameCStrings);
}

Object* CStringDictionary::clone () const
{
    return new CStringDictionary (*this);
}

bool CStringDictionary::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    for (int32 i = 0, n = count (); i < n; i++)
        queueAssociation (list, fromUTF8 (keyAt (i)), fromUTF8 (valueAt (i)));
    return true;
}

bool CStringDictionary::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    removeAll ();
    while (Association* association = list.unqueueObject<Association> (kQueueID))
    {
        // Back from Unicode to UTF-8 bytes, the reverse of fromUTF8.
        append (MutableCString (association->getKey (), Encoding::kUTF8),
                MutableCString (association->getValue (), Encoding::kUTF8));
        association->release ();
    }
    return true;
}

} // namespace Tyx
