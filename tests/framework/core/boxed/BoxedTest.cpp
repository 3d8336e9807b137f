/*
 * Tests the boxed value classes UID, Variant with its named form, String, DateTime and Formatter.
 * Each is checked for equality, ordering and hashing, for saving to and loading from an attribute
 * list through a Storage, and for the methods and properties that scripts reach through
 * invokeMethod, getProperty and setProperty. A last test checks the persistent names under which
 * the class registry finds them. Helpers read an object's text, count references without changing
 * them, and wrap an object in a value that holds its only reference.
 */
#include "core/boxed/Boxed.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

// Returns the object's text in UTF-8, or a marker when toString declines, so a failure shows in
// the expected-value message.
std::string textOf (const Object& object)
{
    String text;
    if (!object.toString (text))
        return "<no text>";
    return MutableCString (text, Encoding::kUTF8).str ();
}

uint32 boxedRefs (IUnknown* object)
{
    // retain followed by release leaves the count unchanged, and the number release returns is
    // taken as the reference count.
    object->retain ();
    return object->release ();
}

Variant ownedObject (Object* object)
{
    // With true the value takes its own reference. Releasing the creation reference then leaves
    // the value as the only owner, so the object goes when the value does.
    Variant value (object->asUnknown (), true);
    object->release ();
    return value;
}

// The bucket count passed to every getHashCode call here.
constexpr int32 kHashBuckets = 1009;

//------------------------------------------------------------------------------------------------------------------
// Boxed::UID
//------------------------------------------------------------------------------------------------------------------

const UID sampleUID = uidFromText ("{138ed4e7-1786-4a9d-a0ef-d76fba49b4da}");

TEST (BoxedUID, EqualsHashesAndPrintsItsBytes)
{
    AutoPtr<Boxed::UID> a (new Boxed::UID (sampleUID));
    AutoPtr<Boxed::UID> b (new Boxed::UID (sampleUID));
    AutoPtr<Boxed::UID> null (new Boxed::UID);
    EXPECT_TRUE (a->equals (*b));
    EXPECT_FALSE (a->equals (*null));
    EXPECT_EQ (a->getHashCode (kHashBuckets), b->getHashCode (kHashBuckets));
    // The hash is the UID's own hash with the sign bit masked off, taken modulo the bucket count,
    // so it lies between 0 and 1008.
    EXPECT_EQ (a->getHashCode (kHashBuckets), int32 ((sampleUID.hash () & 0x7FFFFFFF) % kHashBuckets));
    // Zero buckets give 0 rather than a modulo by zero.
    EXPECT_EQ (a->getHashCode (0), 0);
    // The UID prints braced and in upper case, whatever case the text it came from used.
    EXPECT_EQ (textOf (*a), "{138ED4E7-1786-4A9D-A0EF-D76FBA49B4DA}");
    AutoPtr<Object> copy (a->clone ());
    EXPECT_TRUE (copy->equals (*a));
    AutoPtr<Boxed::String> other (new Boxed::String ("x"));
    // A UID never equals an object of another class.
    EXPECT_FALSE (a->equals (*other));
}

TEST (BoxedUID, LoadsOnlyAWellFormedUid)
{
    struct Case { const char* name; Variant uid; bool loaded; };
    // Only the braced, hyphenated text loads. A short form, the unbraced form, a number and a
    // missing entry all fail.
    Case cases[] = {
        {"braced", Variant (String ("{138ed4e7-1786-4a9d-a0ef-d76fba49b4da}"), true), true},
        {"malformed", Variant (String ("{138ed4e7-1786-4a9d-a0ef}"), true), false},
        {"plain form", Variant (String ("138ed4e717864a9da0efd76fba49b4da"), true), false},
        {"number", Variant (int64 (5)), false},
        {"missing", Variant (), false},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Attributes> list (new Attributes);
        // For the missing case the list stays empty.
        if (!c.uid.isEmpty ())
            list->setAttribute ("uid", c.uid, 0);
        Boxed::UID boxed;
        EXPECT_EQ (boxed.load (Storage (*list)), c.loaded);
        // A failed load leaves the UID unset, so it differs from sampleUID.
        EXPECT_EQ (boxed.getUID () == sampleUID, c.loaded);
    }

    Boxed::UID saved (sampleUID);
    AutoPtr<Attributes> list (new Attributes);
    EXPECT_TRUE (saved.save (Storage (*list)));
    Variant text;
    ASSERT_TRUE (list->getAttribute (text, "uid"));
    // The UID is saved as text, which is why a numeric entry fails to load.
    EXPECT_TRUE (text.isString ());
    Boxed::UID loaded;
    EXPECT_TRUE (loaded.load (Storage (*list)));
    EXPECT_TRUE (loaded.equals (saved));
}

TEST (BoxedUID, ScriptEqualsTakesATextOrAnObject)
{
    AutoPtr<Boxed::UID> boxed (new Boxed::UID (sampleUID));
    struct Case { const char* name; Variant argument; bool handled; int64 result; };
    // Text is compared ignoring letter case, and an object is compared through its equals.
    // Malformed text is still handled and answers 0, while a number is not handled at all.
    Case cases[] = {
        {"same text, other letter case", Variant (String ("{138ED4E7-1786-4A9D-A0EF-D76FBA49B4DA}"), true), true, 1},
        {"other uid", Variant (String ("{00000000-1786-4a9d-a0ef-d76fba49b4da}"), true), true, 0},
        {"malformed text", Variant (String ("not a uid"), true), true, 0},
        {"equal object", ownedObject (new Boxed::UID (sampleUID)), true, 1},
        {"other object", ownedObject (new Boxed::String ("x")), true, 0},
        {"number", Variant (int64 (1)), false, 0},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Message call ("equals", c.argument);
        Variant result;
        // invokeMethod returns whether the call was handled. The answer goes into result as 1 or
        // 0.
        EXPECT_EQ (boxed->invokeMethod (result, call), c.handled);
        if (c.handled)
        {
            EXPECT_EQ (result.getInt (), c.result);
        }
    }
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::Variant
//------------------------------------------------------------------------------------------------------------------

TEST (BoxedVariant, ComparesValuesAndObjectsByTheirOwnEquals)
{
    struct Case { const char* name; Variant a; Variant b; bool equal; int32 order; };
    // order is the expected sign of compare. When equal is false and order is 0, compare must only
    // be non-zero, with no fixed sign. Minus zero equals plus zero, strings compare with letter
    // case ("a" sorts after "A"), and objects compare through their own equals.
    Case cases[] = {
        {"equal integers", Variant (int64 (3)), Variant (int64 (3)), true, 0},
        {"smaller integer", Variant (int64 (2)), Variant (int64 (3)), false, -1},
        {"greater double", Variant (2.5), Variant (1.5), false, 1},
        {"minus zero", Variant (-0.0), Variant (0.0), true, 0},
        {"equal strings", Variant (String ("a"), true), Variant (String ("a"), true), true, 0},
        {"strings in letter case", Variant (String ("a"), true), Variant (String ("A"), true), false, 1},
        {"two objects equal by value", ownedObject (new Boxed::String ("s")), ownedObject (new Boxed::String ("s")),
         true, 0},
        {"two objects that differ", ownedObject (new Boxed::String ("s")), ownedObject (new Boxed::String ("t")),
         false, 0},
        {"empty values", Variant (), Variant (), true, 0},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Boxed::Variant> a (new Boxed::Variant (c.a));
        AutoPtr<Boxed::Variant> b (new Boxed::Variant (c.b));
        EXPECT_EQ (a->equals (*b), c.equal);
        if (c.equal)
        {
            // Equal values must also compare as 0 and hash alike.
            EXPECT_EQ (a->compare (*b), 0);
            EXPECT_EQ (a->getHashCode (kHashBuckets), b->getHashCode (kHashBuckets));
        }
        else if (c.order != 0)
        {
            EXPECT_EQ (a->compare (*b), c.order);
            // Swapping the sides flips the sign of compare.
            EXPECT_EQ (b->compare (*a), -c.order);
        }
        else
            EXPECT_NE (a->compare (*b), 0);
    }
}

TEST (BoxedVariant, HoldsAReferenceWhereItsValueHoldsOne)
{
    AutoPtr<Boxed::String> inner (new Boxed::String ("inner"));
    {
        // A value made without the flag borrows the object, so the count stays at the AutoPtr's 1.
        AutoPtr<Boxed::Variant> borrowing (new Boxed::Variant (Variant (inner->asUnknown ())));
        EXPECT_EQ (boxedRefs (inner->asUnknown ()), 1u);
        // With the flag the value holds a reference, making 2.
        AutoPtr<Boxed::Variant> holding (new Boxed::Variant (Variant (inner->asUnknown (), true)));
        EXPECT_EQ (boxedRefs (inner->asUnknown ()), 2u);
        // A clone copies a holding value and so takes a third reference.
        AutoPtr<Object> copy (holding->clone ());
        EXPECT_EQ (boxedRefs (inner->asUnknown ()), 3u);
        // The text is the held object's own toString.
        EXPECT_EQ (textOf (*holding), "inner") << "an object's own text";
    }
    // Leaving the block releases both boxes and the clone, and every reference they held, bringing
    // the count back to 1.
    EXPECT_EQ (boxedRefs (inner->asUnknown ()), 1u);
}

TEST (BoxedVariant, AnswersIVariantAndHasNoStateInArchives)
{
    AutoPtr<Boxed::Variant> boxed (new Boxed::Variant (Variant (int64 (5))));
    // The box answers IVariant through the interface query, and writes through that interface
    // reach the box.
    UnknownPtr<IVariant> variant (boxed->asUnknown ());
    ASSERT_TRUE (variant);
    variant->setVariant (Variant (2.5));
    Variant out;
    variant->getVariant (out);
    EXPECT_EQ (out.getFloat (), 2.5);
    // 2.5 prints as "2.5", replacing the integer 5 set first.
    EXPECT_EQ (textOf (*boxed), "2.5");

    AutoPtr<Attributes> list (new Attributes);
    EXPECT_TRUE (boxed->save (Storage (*list)));
    // Save succeeds but writes nothing.
    EXPECT_TRUE (list->isEmpty ());
    AutoPtr<Object> created (Kernel::instance ().getClassRegistry ().createObject ("Variant"));
    ASSERT_NE (created.get (), nullptr);
    EXPECT_TRUE (created->load (Storage (*list)));
    // A Variant made by the registry and loaded from the empty list keeps an integer 0.
    EXPECT_EQ (static_cast<Boxed::Variant&> (*created).getValue ().getInt (), 0);
    EXPECT_TRUE (static_cast<Boxed::Variant&> (*created).getValue ().isInt ());
}

TEST (BoxedVariant, WithNameShowsItsNameAndAnswersAsABoxedVariant)
{
    AutoPtr<Boxed::VariantWithName> named (new Boxed::VariantWithName (Variant (int64 (48000)), "48 kHz"));
    // The named form prints its name, not its value 48000.
    EXPECT_EQ (textOf (*named), "48 kHz");
    EXPECT_TRUE (named->isClass (Boxed::Variant::metaClass));
    AutoPtr<Boxed::Variant> plain (new Boxed::Variant (Variant (int64 (48000))));
    // Equality goes by value only, so a plain box with the same value equals the named one.
    EXPECT_TRUE (plain->equals (*named));
    AutoPtr<Object> copy (named->clone ());
    // A clone keeps the name.
    EXPECT_EQ (textOf (*copy), "48 kHz");
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::String
//------------------------------------------------------------------------------------------------------------------

TEST (BoxedString, ComparesTextsWithLetterCaseSignificant)
{
    struct Case { const char* a; const char* b; bool equal; int32 order; };
    // Letter case counts: "a" differs from "A" and sorts after it, and the empty text sorts before
    // "a".
    const Case cases[] = {{"a", "a", true, 0}, {"a", "A", false, 1}, {"a", "b", false, -1}, {"", "a", false, -1}};
    for (const auto& c : cases)
    {
        AutoPtr<Boxed::String> a (new Boxed::String (c.a));
        AutoPtr<Boxed::String> b (new Boxed::String (c.b));
        EXPECT_EQ (a->equals (*b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ (a->compare (*b), c.order) << c.a << " / " << c.b;
        if (c.equal)
        {
            EXPECT_EQ (a->getHashCode (kHashBuckets), b->getHashCode (kHashBuckets));
        }
    }
    AutoPtr<Boxed::String> text (new Boxed::String ("abc"));
    // The hash is String's own hash, masked to a non-negative value and taken modulo the bucket
    // count.
    EXPECT_EQ (text->getHashCode (kHashBuckets), int32 ((String ("abc").getHashCode () & 0x7FFFFFFF) % kHashBuckets));
    AutoPtr<Boxed::UID> uid (new Boxed::UID);
    EXPECT_FALSE (text->equals (*uid));
    // Against an object of another class, compare still flips its sign when the sides swap.
    EXPECT_EQ (text->compare (*uid), uid->compare (*text) * -1);
}

TEST (BoxedString, SavesItsTextAndLoadsOnlyAString)
{
    Boxed::String saved ("Main");
    AutoPtr<Attributes> list (new Attributes);
    EXPECT_TRUE (saved.save (Storage (*list)));
    Boxed::String loaded ("old");
    EXPECT_TRUE (loaded.load (Storage (*list)));
    EXPECT_EQ (loaded.getText (), "Main");

    // A number stored under "text" is not taken as text.
    list->setAttribute ("text", Variant (int64 (7)), 0);
    EXPECT_TRUE (loaded.load (Storage (*list)));
    // Load still reports success, but leaves the text empty rather than keeping "Main".
    EXPECT_TRUE (loaded.getText ().isEmpty ());
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::DateTime
//------------------------------------------------------------------------------------------------------------------

DateTime date (int32 year, int32 month, int32 day, int32 hour = 0, int32 minute = 0, int32 second = 0, int32 ms = 0)
{
    // Builds a DateTime with every field set. Fields not given are 0.
    DateTime value;
    value.year = year;
    value.month = month;
    value.day = day;
    value.hour = hour;
    value.minute = minute;
    value.second = second;
    value.millisecond = ms;
    return value;
}

TEST (BoxedDateTime, OrdersBySecondsWithoutMilliseconds)
{
    struct Case { const char* name; DateTime a; DateTime b; int32 order; };
    // Milliseconds play no part, and the day is not checked against the month's length, so 35
    // April gives the same count as 4 May.
    const Case cases[] = {
        {"milliseconds only", date (2011, 5, 4, 10, 0, 0, 1), date (2011, 5, 4, 10, 0, 0, 999), 0},
        {"an invalid day meets the next month", date (2011, 5, 4), date (2011, 4, 35), 0},
        {"a second later", date (2011, 5, 4, 10, 0, 1), date (2011, 5, 4, 10, 0, 0), 1},
        {"a year earlier", date (2010, 12, 31, 23, 59, 59), date (2011, 1, 1), -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Boxed::DateTime> a (new Boxed::DateTime (c.a));
        AutoPtr<Boxed::DateTime> b (new Boxed::DateTime (c.b));
        EXPECT_EQ (a->compare (*b), c.order);
        // equals agrees with compare, and equal times hash alike.
        EXPECT_EQ (a->equals (*b), c.order == 0);
        if (c.order == 0)
        {
            EXPECT_EQ (a->getHashCode (kHashBuckets), b->getHashCode (kHashBuckets));
        }
    }
    // For 1900-01-01 the day count is 1900 * 372 + 31 + 1 - 403 = 706429, times 86400 seconds a
    // day. In year 6000000 the count is 6000000 * 372 + 32 - 403 = 2231999629, which is past
    // 2147483647. As a 32-bit value it becomes 2231999629 - 4294967296 = -2062967667, which is
    // then multiplied in 64 bits.
    EXPECT_EQ (Boxed::DateTime::toSeconds (date (1900, 1, 1)), (1900 * 372 + 31 + 1 - 403) * int64 (86400));
    // the day count wraps in 32 bits; the seconds are 64-bit
    EXPECT_EQ (Boxed::DateTime::toSeconds (date (6000000, 1, 1)), int64 (int32 (uint32 (6000000) * 372u + 32u - 403u)) * 86400);
}

TEST (BoxedDateTime, ArchivesThePortableTextForm)
{
    Boxed::DateTime saved (date (2009, 3, 7, 8, 5, 9, 4));
    AutoPtr<Attributes> list (new Attributes);
    EXPECT_TRUE (saved.save (Storage (*list)));
    String text;
    ASSERT_TRUE (list->getString ("time", text));
    // Fields have fixed widths with zero padding: two digits for month, day, hour, minute and
    // second, and three for milliseconds.
    EXPECT_EQ (text, "2009/03/07 08:05:09.004");

    struct Case { const char* name; Variant time; DateTime expected; };
    // A date alone loads with the time at 0. A missing, non-string or unparseable entry clears
    // every field to 0.
    Case cases[] = {
        {"full", Variant (String ("2009/03/07 08:05:09.004"), true), date (2009, 3, 7, 8, 5, 9, 4)},
        {"date only", Variant (String ("2009/03/07"), true), date (2009, 3, 7)},
        {"missing", Variant (), date (0, 0, 0)},
        {"no string", Variant (int64 (2009)), date (0, 0, 0)},
        {"garbage", Variant (String ("soon"), true), date (0, 0, 0)},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Attributes> input (new Attributes);
        if (!c.time.isEmpty ())
            input->setAttribute ("time", c.time, 0);
        // Starting with every field at 1 shows that load overwrites all of them.
        Boxed::DateTime loaded (date (1, 1, 1, 1, 1, 1, 1));
        // load returns true in every case, even when nothing could be read.
        EXPECT_TRUE (loaded.load (Storage (*input)));
        DateTime value;
        loaded.getDateTime (value);
        const DateTime& e = c.expected;
        EXPECT_TRUE (value.year == e.year && value.month == e.month && value.day == e.day && value.hour == e.hour
                     && value.minute == e.minute && value.second == e.second && value.millisecond == e.millisecond)
            << MutableCString (Boxed::DateTime::toPortableString (value)).str ();
    }
}

TEST (BoxedDateTime, FieldsAreScriptProperties)
{
    AutoPtr<Boxed::DateTime> boxed (new Boxed::DateTime);
    struct Case { const char* name; Variant value; int64 expected; };
    // Numbers are cut to integers toward zero, so 7.9 gives 7 and -3.7 gives -3. A string gives 0,
    // not 5, and 1e20 clamps to 2147483647.
    Case cases[] = {{"year", Variant (int64 (2024)), 2024}, {"month", Variant (7.9), 7},
                    {"day", Variant (-3.7), -3},        {"hour", Variant (String ("5"), true), 0},
                    {"minute", Variant (1e20), 2147483647}, {"ms", Variant (int64 (12)), 12}};
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (boxed->setProperty (MemberID (c.name), c.value));
        Variant read;
        EXPECT_TRUE (boxed->getProperty (read, MemberID (c.name)));
        EXPECT_EQ (read.getInt (), c.expected);
    }
    Variant read;
    // A name that is not a field is refused for both reading and writing.
    EXPECT_FALSE (boxed->getProperty (read, MemberID ("week")));
    EXPECT_FALSE (boxed->setProperty (MemberID ("week"), Variant (int64 (1))));

    Message toSeconds ("toSeconds");
    EXPECT_TRUE (boxed->invokeMethod (read, toSeconds));
    // toSeconds called from a script gives the same result as the static function applied to the
    // current value.
    EXPECT_EQ (read.getInt (), Boxed::DateTime::toSeconds (boxed->getValue ()));
    Message unknown ("toDays");
    EXPECT_FALSE (boxed->invokeMethod (read, unknown));

    // The box answers IDateTime, and setting through that interface changes the box's value.
    UnknownPtr<IDateTime> dateTime (boxed->asUnknown ());
    ASSERT_TRUE (dateTime);
    EXPECT_EQ (dateTime->setDateTime (date (2000, 1, 2)), kResultOk);
    EXPECT_EQ (boxed->getValue ().day, 2);
}

TEST (BoxedDateTime, StartsAtTheFirstDayOf1900)
{
    AutoPtr<Object> created (Kernel::instance ().getClassRegistry ().createObject ("DateTime"));
    ASSERT_NE (created.get (), nullptr);
    const DateTime& value = static_cast<Boxed::DateTime&> (*created).getValue ();
    // This is the default value, seen through an object made by the registry.
    EXPECT_STREQ (MutableCString (Boxed::DateTime::toPortableString (value)).str (), "1900/01/01 00:00:00.000");
}

//------------------------------------------------------------------------------------------------------------------
// Boxed::Formatter
//------------------------------------------------------------------------------------------------------------------

// Prints integers as "#n" and reads them back.
class HashFormatter : public Unknown, public IFormatter
{
public:
    // queryInterface answers IFormatter itself and leaves every other interface to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IFormatter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // retain and release are declared in both bases. Forwarding them to Unknown keeps one count
    // for both.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool isNormalized () override { return true; }
    bool print (String& text, const Variant& value) override
    {
        text = "#";
        text.appendIntValue (value.getInt ());
        return true;
    }
    bool scan (Variant& value, const String& text) override
    {
        int64 number = 0;
        // The text must start with '#' and the rest must read as an integer. "#17" gives 17, while
        // "17" or "#x" is refused.
        if (text.at (0) != '#' || !text.subString (1).getIntValue (number))
            return false;
        value = Variant (number);
        return true;
    }
};

TEST (BoxedFormatter, ForwardsToTheFormatterItShares)
{
    AutoPtr<HashFormatter> formatter (new HashFormatter);
    AutoPtr<Boxed::Formatter> boxed (new Boxed::Formatter (formatter));
    // The box holds a reference to the formatter, so the AutoPtr's reference and the box's make 2.
    EXPECT_EQ (boxedRefs (static_cast<IFormatter*> (formatter.get ())), 2u);
    AutoPtr<Object> copy (boxed->clone ());
    // A clone shares the same formatter and adds a reference, making 3.
    EXPECT_EQ (boxedRefs (static_cast<IFormatter*> (formatter.get ())), 3u);
    copy.release ();

    EXPECT_TRUE (boxed->isNormalized ());
    Message print ("print", Variant (int64 (42)));
    Variant result;
    // print and scan are also reachable by name through invokeMethod, returning the formatter's
    // text and value.
    EXPECT_TRUE (boxed->invokeMethod (result, print));
    ASSERT_TRUE (result.isString ());
    EXPECT_EQ (String (result.getString ()), "#42");
    Message scan ("scan", Variant (String ("#17"), true));
    EXPECT_TRUE (boxed->invokeMethod (result, scan));
    EXPECT_EQ (result.getInt (), 17);

    // The box itself answers IFormatter and forwards calls to the shared formatter.
    UnknownPtr<IFormatter> asFormatter (boxed->asUnknown ());
    ASSERT_TRUE (asFormatter);
    String text;
    EXPECT_TRUE (asFormatter->print (text, Variant (int64 (3))));
    EXPECT_EQ (text, "#3");
}

TEST (BoxedFormatter, WithoutAFormatterPrintsNothing)
{
    AutoPtr<Boxed::Formatter> boxed (new Boxed::Formatter);
    String text ("untouched");
    // With no formatter, both print and scan fail.
    EXPECT_FALSE (boxed->print (text, Variant (int64 (1))));
    Variant value;
    EXPECT_FALSE (boxed->scan (value, "#1"));
    Message print ("print", Variant (int64 (1)));
    // Called by name, the call is still handled and answers an empty string.
    EXPECT_TRUE (boxed->invokeMethod (value, print));
    EXPECT_TRUE (String (value.getString ()).isEmpty ());
}

//------------------------------------------------------------------------------------------------------------------
// Registration
//------------------------------------------------------------------------------------------------------------------

TEST (BoxedClasses, AreArchivedUnderTheirPersistentNames)
{
    MetaClassRegistry& registry = Kernel::instance ().getClassRegistry ();
    struct Case { const char* persistentName; const MetaClass* type; const char* className; };
    const Case cases[] = {{"UID", &Boxed::UID::metaClass, "Boxed::UID"},
                          {"Variant", &Boxed::Variant::metaClass, "Boxed::Variant"},
                          {"String", &Boxed::String::metaClass, "Boxed::String"},
                          {"DateTime", &Boxed::DateTime::metaClass, "Boxed::DateTime"}};
    for (const auto& c : cases)
    {
        // The registry finds each class by its persistent name, which leaves out the "Boxed::" of
        // the raw class name.
        EXPECT_EQ (registry.findType (c.persistentName), c.type) << c.persistentName;
        EXPECT_STREQ (c.type->getRawClassName (), c.className);
        EXPECT_STREQ (c.type->getPersistentName (), c.persistentName);
    }
    // Boxed::Formatter is not found under its name.
    EXPECT_EQ (registry.findType ("Boxed::Formatter"), nullptr) << "hidden";
    EXPECT_STREQ (Boxed::Formatter::metaClass.getRawClassName (), "Boxed::Formatter");
}

} // namespace
} // namespace Tyx
