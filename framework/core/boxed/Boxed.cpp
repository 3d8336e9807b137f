/*
 * Wraps a UID, a Variant, a String and a date-time value as framework objects that can be
 * compared, hashed, saved to attribute lists and called from scripts, plus a Formatter that
 * forwards to an inner formatter. Every equals and compare here hands an object of another class
 * to the Object base. Hash codes are reduced to a bucket index by bucketOf. The date-time compares
 * and hashes through toSeconds, so it ignores milliseconds. The UID, String and date-time each
 * save one string attribute ("uid", "text", "time") that their load reads back.
 */
#include "core/boxed/Boxed.h"

#include "core/objects/Message.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "tyx/strings/CString.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS_PERSISTENT (Boxed::UID, Object, "UID");
TYX_DEFINE_CLASS_PERSISTENT (Boxed::Variant, Object, "Variant");
TYX_DEFINE_CLASS_PERSISTENT (Boxed::String, Object, "String");
TYX_DEFINE_CLASS_PERSISTENT (Boxed::DateTime, Object, "DateTime");
TYX_DEFINE_CLASS_HIDDEN (Boxed::Formatter, Object);

namespace {
const MemberDefinition uidMethods[] = {{"equals", "object_or_string", "bool"}, {}};
const MemberDefinition dateTimeMethods[] = {{"toSeconds", "", ""}, {}};
const MemberDefinition formatterMethods[] = {{"print", "value", "string"}, {"scan", "string", "value"}, {}};
// Runs once while statics are initialized, attaching the scriptable method tables to the class
// descriptors; each table closes with an empty entry.
const bool boxedTablesDefined = [] {
    Boxed::UID::metaClass.defineClassMethods (uidMethods);
    Boxed::DateTime::metaClass.defineClassMethods (dateTimeMethods);
    Boxed::Formatter::metaClass.defineClassMethods (formatterMethods);
    return true;
}();

/// A hash without its sign bit, as a bucket index in 0..size-1 (0 for size <= 0).
int32 bucketOf (uint32 hash, int32 size)
{
    // Clearing bit 31 keeps the remainder non-negative: hash 0x80000005 with size 4 masks to 5 and
    // gives bucket 1.
    return size > 0 ? static_cast<int32> ((hash & 0x7FFFFFFFu) % static_cast<uint32> (size)) : 0;
}

uint32 hashOf (uint64 bits)
{
    // Folds 64 bits into 32 by XOR of the high half into the low: bits 0x0000000100000002 give 3.
    return static_cast<uint32> (bits ^ (bits >> 32));
}

int32 sign (int64 difference)
{
    // Reduces a 64-bit difference to -1, 0 or 1, so it fits the int32 result of compare without
    // being truncated.
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}
} // namespace

namespace Boxed {

//------------------------------------------------------------------------------------------------------------------
// Boxed::UID
//------------------------------------------------------------------------------------------------------------------

bool UID::equals (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::equals (other);
    return value == static_cast<const UID&> (other).value;
}

int32 UID::getHashCode (int32 size) const
{
    // Equal UIDs have equal hash(), so the bucket agrees with equals.
    return bucketOf (value.hash (), size);
}

bool UID::save (const Storage& storage) const
{
    Tyx::String text;
    value.toString (text);
    return storage.getAttributes ().setAttribute ("uid", Tyx::Variant (text), 0);
}

bool UID::load (const Storage& storage)
{
    Tyx::String text;
    // Fails when "uid" is absent or is no text; otherwise the result is whether the text parses as
    // a UID.
    if (!storage.getAttributes ().getString ("uid", text))
        return false;
    return value.fromString (text);
}

bool UID::toString (Tyx::String& text, int32) const
{
    value.toString (text);
    return true;
}

bool UID::invokeMethod (Tyx::Variant& result, Message& call)
{
    if (call.is ("equals"))
    {
        const Tyx::Variant& argument = call.getArg (0);
        // A string argument is parsed as a UID; text that fails to parse answers 0.
        if (argument.isString ())
        {
            Tyx::UID parsed;
            bool same = parsed.fromString (Tyx::String (argument.getString ())) && parsed == value;
            result = Tyx::Variant (same ? 1 : 0);
            return true;
        }
        if (argument.isObject ())
        {
            // An object argument goes through equals, so an object of another class is judged by
            // Object::equals.
            Object* object = Object::fromVariant (argument);
            result = Tyx::Variant (object && equals (*object) ? 1 : 0);
            return true;
        }
    }
    // Other calls, and equals with an argument that is neither string nor object, go to Object.
    return Object::invokeMethod (result, call);
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::Variant
//------------------------------------------------------------------------------------------------------------------

namespace {
bool sameValues (const Tyx::Variant& a, const Tyx::Variant& b)
{
    // Two framework objects compare by equals; otherwise, including one object against a plain
    // value, by the Variant's own ==.
    Object* first = Object::fromVariant (a);
    Object* second = Object::fromVariant (b);
    if (first && second)
        return first->equals (*second);
    return a == b;
}
} // namespace

tresult Variant::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IVariant> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool Variant::equals (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::equals (other);
    return sameValues (value, static_cast<const Variant&> (other).value);
}

int32 Variant::compare (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::compare (other);
    const Tyx::Variant& theirs = static_cast<const Variant&> (other).value;
    // Equality is tested first, so equal objects answer 0 before the Variant's > decides between 1
    // and -1.
    if (sameValues (value, theirs))
        return 0;
    return value > theirs ? 1 : -1;
}

int32 Variant::getHashCode (int32 size) const
{
    // A framework object hashes as itself, which keeps the hash in step with sameValues.
    if (Object* object = Object::fromVariant (value))
        return object->getHashCode (size);
    switch (value.getType ())
    {
    case Tyx::Variant::kInt:
        // An int hashes by its 64-bit pattern: -1 is all ones, which folds to 0 and gives bucket
        // 0.
        return bucketOf (hashOf (static_cast<uint64> (value.getInt ())), size);
    case Tyx::Variant::kFloat:
    {
        double number = value.getFloat ();
        if (number == 0.0)
            number = 0.0;       // -0 equals 0, so it hashes alike
        uint64 bits = 0;
        std::memcpy (&bits, &number, sizeof (bits));
        return bucketOf (hashOf (bits), size);
    }
    case Tyx::Variant::kString:
        return bucketOf (Tyx::String (value.getString ()).getHashCode (), size);
    case Tyx::Variant::kObject:
        // An object value that fromVariant did not resolve hashes by its address.
        return bucketOf (hashOf (reinterpret_cast<std::uintptr_t> (value.getObject ())), size);
    default:
        // Every other type shares bucket 0.
        return 0;
    }
}

bool Variant::toString (Tyx::String& text, int32 flags) const
{
    // A framework object prints through its own toString with the flags; any other value goes to
    // Variant::toString, which takes no flags.
    if (Object* object = Object::fromVariant (value))
        return object->toString (text, flags);
    return value.toString (text);
}

bool VariantWithName::toString (Tyx::String& text, int32) const
{
    // Prints the name only, not the value.
    text = name;
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::String
//------------------------------------------------------------------------------------------------------------------

bool String::equals (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::equals (other);
    return text == static_cast<const String&> (other).text;
}

int32 String::compare (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::compare (other);
    // Ordering comes from String::compare, while equality uses ==.
    return text.compare (static_cast<const String&> (other).text);
}

int32 String::getHashCode (int32 size) const
{
    return bucketOf (text.getHashCode (), size);
}

bool String::save (const Storage& storage) const
{
    return storage.getAttributes ().setAttribute ("text", Tyx::Variant (text), 0);
}

bool String::load (const Storage& storage)
{
    Tyx::Variant stored;
    // A missing or non-string "text" leaves the text empty, and load still succeeds.
    storage.getAttributes ().getAttribute (stored, "text");
    text = stored.isString () ? Tyx::String (stored.getString ()) : Tyx::String ();
    return true;
}

bool String::toString (Tyx::String& result, int32) const
{
    result = text;
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::DateTime
//------------------------------------------------------------------------------------------------------------------

tresult DateTime::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IDateTime> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

namespace {
// The year is padded to four digits, milliseconds to three and the other fields to two;
// fromPortableString reads the same layout back.
const char portableFormat[] = "%04d/%02d/%02d %02d:%02d:%02d.%03d";
} // namespace

int64 DateTime::toSeconds (const Tyx::DateTime& value)
{
    // the day count is a 32-bit value that wraps, as it always has; only the product is 64-bit
    const int32 days = static_cast<int32> (static_cast<uint32> (value.year) * 372u
                                           + static_cast<uint32> (value.month) * 31u + static_cast<uint32> (value.day)
                                           - 403u);
    // Every month counts 31 days and every year 372, so the result orders values without being a
    // calendar count. Year 1, month 1, day 1 gives day 1, and month 2, day 1 gives day 32.
    // Milliseconds are left out, so values differing only there are equal for equals, compare and
    // getHashCode.
    return static_cast<int64> (days) * 86400 + static_cast<int64> (value.hour) * 3600
           + static_cast<int64> (value.minute) * 60 + value.second;
}

Tyx::String DateTime::toPortableString (const Tyx::DateTime& value)
{
    // 96 bytes hold all seven ints at their widest (11 characters each) with the separators, so
    // snprintf does not truncate.
    char text[96];
    std::snprintf (text, sizeof (text), portableFormat, value.year, value.month, value.day, value.hour, value.minute,
                   value.second, value.millisecond);
    return Tyx::String (text);
}

void DateTime::fromPortableString (Tyx::DateTime& value, const Tyx::String& text)
{
    char buffer[256] = {};
    text.toASCII (buffer, sizeof (buffer));
    // Fields that sscanf does not match stay 0, so empty text gives an all-zero value and partial
    // text a partly filled one.
    int fields[7] = {};
    // the widths bound every number, so no field can overflow
    std::sscanf (buffer, "%4d/%2d/%2d %2d:%2d:%2d.%3d", &fields[0], &fields[1], &fields[2], &fields[3], &fields[4],
                 &fields[5], &fields[6]);
    value.year = fields[0];
    value.month = fields[1];
    value.day = fields[2];
    value.hour = fields[3];
    value.minute = fields[4];
    value.second = fields[5];
    value.millisecond = fields[6];
}

tresult DateTime::setDateTime (const Tyx::DateTime& newValue)
{
    value = newValue;
    return kResultOk;
}

tresult DateTime::getDateTime (Tyx::DateTime& out)
{
    out = value;
    return kResultOk;
}

bool DateTime::equals (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::equals (other);
    return toSeconds (value) == toSeconds (static_cast<const DateTime&> (other).value);
}

int32 DateTime::compare (const Object& other) const
{
    if (!other.canCast (metaClass))
        return Object::compare (other);
    return sign (toSeconds (value) - toSeconds (static_cast<const DateTime&> (other).value));
}

int32 DateTime::getHashCode (int32 size) const
{
    // Hashes the seconds, so values that are equal for equals share a bucket.
    return bucketOf (hashOf (static_cast<uint64> (toSeconds (value))), size);
}

bool DateTime::save (const Storage& storage) const
{
    return storage.getAttributes ().setAttribute ("time", Tyx::Variant (toPortableString (value)), 0);
}

bool DateTime::load (const Storage& storage)
{
    Tyx::Variant stored;
    // A missing or non-string "time" parses as empty text, giving all-zero fields, and load still
    // succeeds.
    storage.getAttributes ().getAttribute (stored, "time");
    fromPortableString (value, stored.isString () ? Tyx::String (stored.getString ()) : Tyx::String ());
    return true;
}

int32* DateTime::field (const char* name)
{
    struct Field { const char* name; int32 Tyx::DateTime::* member; };
    // Maps a property name to a field of the held value ("ms" is the millisecond). An unknown name
    // gives null, so the caller falls back to Object.
    static const Field fields[] = {{"year", &Tyx::DateTime::year},     {"month", &Tyx::DateTime::month},
                                   {"day", &Tyx::DateTime::day},       {"hour", &Tyx::DateTime::hour},
                                   {"minute", &Tyx::DateTime::minute}, {"second", &Tyx::DateTime::second},
                                   {"ms", &Tyx::DateTime::millisecond}};
    for (const Field& f : fields)
        if (std::strcmp (f.name, name) == 0)
            return &(value.*f.member);
    return nullptr;
}

bool DateTime::getProperty (Tyx::Variant& result, const MemberID& id)
{
    if (int32* f = field (id.name))
    {
        result = Tyx::Variant (*f);
        return true;
    }
    return Object::getProperty (result, id);
}

bool DateTime::setProperty (const MemberID& id, const Tyx::Variant& newValue)
{
    int32* f = field (id.name);
    if (!f)
        return Object::setProperty (id, newValue);
    // Values that are neither int nor float, and NaN or infinite floats, store 0. Floats are
    // clamped to the int32 range and truncated toward zero, so 2.9 stores 2 and 1e12 stores
    // 2147483647.
    int64 number = 0;
    if (newValue.isInt ())
        number = newValue.getInt ();
    else if (newValue.isFloat () && std::isfinite (newValue.getFloat ()))
        number = static_cast<int64> (std::fmax (-2147483648.0, std::fmin (2147483647.0, newValue.getFloat ())));
    // a field is 32-bit: larger integers keep their low 32 bits
    *f = static_cast<int32> (number);
    return true;
}

bool DateTime::invokeMethod (Tyx::Variant& result, Message& call)
{
    if (call.is ("toSeconds"))
    {
        result = Tyx::Variant (toSeconds (value));
        return true;
    }
    return Object::invokeMethod (result, call);
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::Formatter
//------------------------------------------------------------------------------------------------------------------

tresult Formatter::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IFormatter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool Formatter::isNormalized ()
{
    // Without an inner formatter every call answers false.
    return formatter && formatter->isNormalized ();
}

bool Formatter::print (Tyx::String& text, const Tyx::Variant& value)
{
    return formatter && formatter->print (text, value);
}

bool Formatter::scan (Tyx::Variant& value, const Tyx::String& text)
{
    return formatter && formatter->scan (value, text);
}

bool Formatter::invokeMethod (Tyx::Variant& result, Message& call)
{
    if (call.is ("print"))
    {
        Tyx::String text;
        // The result of print is ignored, so a failed print answers an empty string while the call
        // still counts as handled.
        print (text, call.getArg (0));
        result = Tyx::Variant (text, true);
        return true;
    }
    if (call.is ("scan"))
    {
        Tyx::String text;
        call.getArg (0).toString (text);
        // The result is cleared first, so a failed scan answers an empty Variant; any argument
        // type is first turned into text.
        result.clear ();
        scan (result, text);
        return true;
    }
    return Object::invokeMethod (result, call);
}

} // namespace Boxed
} // namespace Tyx
