/*
 * Converts setting ids between their own form and the form the XML archive stores. encodedCopy
 * walks a list, the lists among its values and the lists queued in AttributeQueue values, and
 * builds a replacement only when some id needs encoding; values that need no change are shared.
 * decodeAll walks a list that was read back and renames encoded ids in place. Both recurse with a
 * depth counter and stop past kMaxDepth. encode and decode are inverses for the ids that
 * isStoredAsIs rejects, and decode accepts only the exact text that encode produces.
 */
#include "core/settings/SettingsIds.h"

#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "tyx/TextLib.h"
#include "tyx/base/Variant.h"

#include <cstring>
#include <string>

namespace Tyx {

namespace {

constexpr char kPrefix[] = "_.";
// Must equal the length of kPrefix, since strncmp compares only this many bytes.
constexpr int32 kPrefixLength = 2;
/// Lists nested deeper than this are left as they are (the archive refuses them anyway).
constexpr int32 kMaxDepth = 128;

bool isAlphanumeric (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// A name the XML archive writes as an attribute and reads back: ASCII, a letter, "_" or ":" first, then also
/// digits, "." and "-".
bool isArchiveName (const char* text)
{
    if (!*text)
        return false;
    for (const char* c = text; *c; c++)
    {
        const bool start = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_' || *c == ':';
        const bool other = (*c >= '0' && *c <= '9') || *c == '.' || *c == '-';
        // A digit, "." or "-" is accepted anywhere but in the first place: "1abc" fails at its
        // first byte, while "a.1" passes.
        if (!start && !(other && c != text))
            return false;
    }
    return true;
}

int upperHexValue (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;      // lower-case digits are never written, so they are no encoded form
}

bool isPlainList (const Object* object)
{
    return object && object->isClass (Attributes::metaClass);
}

// Declared ahead because encodedQueue and encodedCopy call each other.
Attributes* encodedCopy (const Attributes& list, int32 depth);

/// A queue to store in place of one whose queued lists have ids to encode; null when none has.
AttributeQueue* encodedQueue (const AttributeQueue& queue, int32 depth)
{
    // copy stays null until the first entry whose list needs encoding. From then on every
    // Attribute entry is appended, either the encoded list or the original value shared; entries
    // that are not Attribute objects are left out of the copy.
    const int32 count = queue.count ();
    AutoPtr<AttributeQueue> copy;
    for (int32 i = 0; i < count; i++)
    {
        const Object* entry = queue.at (i);
        const Object* object = entry && entry->canCast (Attribute::metaClass)
                                   ? Object::fromVariant (static_cast<const Attribute*> (entry)->getValue ())
                                   : nullptr;
        AutoPtr<Attributes> encoded;
        if (isPlainList (object))
            encoded = adopt (encodedCopy (*static_cast<const Attributes*> (object), depth + 1));
        if (encoded && !copy)
        {
            // The entries before this one are shared as they are.
            copy = makeAuto<AttributeQueue> ();
            for (int32 k = 0; k < i; k++)
            {
                const Object* earlier = queue.at (k);
                if (!earlier || !earlier->canCast (Attribute::metaClass))
                    continue;
                auto shared = makeAuto<Attribute> ();
                shared->setValue (static_cast<const Attribute*> (earlier)->getValue (), IAttributeList::kShare);
                // On a failed add the AutoPtr releases the partial copy.
                if (!copy->add (shared.get ()))
                    return nullptr;
                static_cast<void> (shared.detach ());     // the queue holds it now
            }
        }
        if (!copy || !entry || !entry->canCast (Attribute::metaClass))
            continue;
        auto element = makeAuto<Attribute> ();
        if (encoded)
            element->setValue (Variant (encoded->asUnknown ()), IAttributeList::kShare);
        else
            element->setValue (static_cast<const Attribute*> (entry)->getValue (), IAttributeList::kShare);
        if (!copy->add (element.get ()))
            return nullptr;
        static_cast<void> (element.detach ());        // the queue holds it now
    }
    // Null when no queued list needed encoding, because copy was never made.
    return copy.detach ();
}

Attributes* encodedCopy (const Attributes& list, int32 depth)
{
    // Past the limit the answer is null, so the deeper list is stored unchanged.
    if (depth > kMaxDepth)
        return nullptr;
    const int32 count = list.count ();
    bool changed = false;
    // The copy is always built and is released at the end when nothing changed. An example: "1abc"
    // starts with a digit, so it becomes "_.1abc".
    auto copy = makeAuto<Attributes> ();
    for (int32 i = 0; i < count; i++)
    {
        const Attribute* entry = list.getEntryAt (i);
        // A null entry makes the whole result null.
        if (!entry)
            return nullptr;
        const Variant& value = entry->getValue ();
        const Object* object = Object::fromVariant (value);
        MutableCString id (entry->getID ());
        if (!SettingsIds::isStoredAsIs (id, value.isObject ()))
        {
            id = SettingsIds::encode (id);
            changed = true;
        }
        AutoPtr<Object> replaced;
        if (isPlainList (object))
            replaced = adopt<Object> (encodedCopy (*static_cast<const Attributes*> (object), depth + 1));
        else if (object && object->canCast (AttributeQueue::metaClass))
            replaced = adopt<Object> (encodedQueue (*static_cast<const AttributeQueue*> (object), depth));
        if (replaced)
            changed = true;
        // Unchanged values are set with kShare, so the copy refers to the same objects as the
        // original.
        const Variant stored = replaced ? Variant (replaced->asUnknown ()) : value;
        if (!copy->setAttribute (id, stored, IAttributeList::kShare))
            return nullptr;
    }
    return changed ? copy.detach () : nullptr;
}

void decodeAll (Attributes& list, int32 depth)
{
    // Lists deeper than the limit keep their stored ids.
    if (depth > kMaxDepth)
        return;
    const int32 count = list.count ();
    for (int32 i = 0; i < count; i++)
    {
        Attribute* entry = list.getEntryAt (i);
        if (!entry)
            continue;
        const Variant& value = entry->getValue ();
        MutableCString id;
        // decode answers false, and leaves id empty, for any id that is not in the exact encoded
        // form, so such ids stay as they are.
        if (SettingsIds::decode (id, entry->getID (), value.isObject ()))
            entry->setID (GetConstantCString (id.str ()));
        Object* object = Object::fromVariant (value);
        if (isPlainList (object))
            decodeAll (*static_cast<Attributes*> (object), depth + 1);
        else if (object && object->canCast (AttributeQueue::metaClass))
        {
            auto& queue = *static_cast<AttributeQueue*> (object);
            for (int32 k = 0; k < queue.count (); k++)
            {
                Object* element = queue.at (k);
                Object* content = element && element->canCast (Attribute::metaClass)
                                      ? Object::fromVariant (static_cast<Attribute*> (element)->getValue ())
                                      : nullptr;
                if (isPlainList (content))
                    decodeAll (*static_cast<Attributes*> (content), depth + 1);
            }
        }
    }
}

} // namespace

bool SettingsIds::isStoredAsIs (const CString& id, bool objectValue)
{
    const char* text = id.str ();
    // An empty id of a plain value is encoded as just "_."; decode turns that back into "",
    // because "" is not stored as is for a plain value.
    if (!*text)
        return objectValue;
    // Names that begin with the prefix are encoded too, so they cannot be read as encoded: "_.foo"
    // becomes "_._5F_2Efoo" and "x:id" becomes "_.x_3Aid".
    if (std::strncmp (text, kPrefix, kPrefixLength) == 0 || id == "x:id")
        return false;
    return isArchiveName (text);
}

MutableCString SettingsIds::encode (const CString& id)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string stored (kPrefix);
    for (const char* c = id.str (); *c; c++)
    {
        if (isAlphanumeric (*c))
            stored += *c;
        else
        {
            // Converting to unsigned char keeps bytes above 127 positive, so the shifts give two
            // digits, for instance 0xC3 becomes "_C3".
            const auto byte = static_cast<unsigned char> (*c);
            stored += '_';
            stored += kDigits[byte >> 4];
            stored += kDigits[byte & 15];
        }
    }
    return MutableCString (stored.c_str ());
}

bool SettingsIds::decode (MutableCString& id, const CString& stored, bool objectValue)
{
    const char* text = stored.str ();
    // Without the prefix the id was stored literally.
    if (std::strncmp (text, kPrefix, kPrefixLength) != 0)
        return false;
    std::string decoded;
    for (const char* c = text + kPrefixLength; *c; c++)
    {
        if (isAlphanumeric (*c))
            decoded += *c;
        else if (*c == '_' && upperHexValue (c[1]) >= 0 && upperHexValue (c[2]) >= 0)
        {
            const char byte = static_cast<char> (upperHexValue (c[1]) * 16 + upperHexValue (c[2]));
            // encode writes letters and digits literally, so "_41" (the byte 'A') is not text that
            // encode produces, and the whole id is read literally.
            if (byte == 0 || isAlphanumeric (byte))
                return false;   // never written so: no encoded form
            decoded += byte;
            // Skips the two hexadecimal digits; the loop's c++ then moves past the second one.
            c += 2;
        }
        else
            return false;
    }
    // An id that would be stored as it stands was not encoded: an older file holds this name literally.
    const MutableCString result (decoded.c_str ());
    // For example, "_.abc" decodes to "abc", which is a name, so "_.abc" is kept as the literal
    // id.
    if (isStoredAsIs (result, objectValue))
        return false;
    // id is assigned only on success; every false answer leaves it as it was.
    id = result;
    return true;
}

Attributes* SettingsIds::encodedCopy (const Attributes& list)
{
    return Tyx::encodedCopy (list, 0);
}

void SettingsIds::decodeAll (Attributes& list)
{
    Tyx::decodeAll (list, 0);
}

} // namespace Tyx
