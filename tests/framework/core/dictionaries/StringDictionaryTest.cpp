/*
 * Tests StringDictionary and CStringDictionary through one typed suite covering equality, saving
 * to and loading from an Attributes list, cloning and interface lookup, then checks each class on
 * its own and the Association pairs they store. The helpers convert between std::string pairs and
 * each dictionary's key and value types. fill appends pairs in order and pairsOf reads them back
 * by index, so comparing two Pairs checks content and order together. Saving queues one
 * Association per entry under the empty attribute name, and loading reads that queue back into the
 * dictionary.
 */
#include "core/dictionaries/Association.h"
#include "core/dictionaries/StringDictionary.h"
#include "core/kernel/Kernel.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tyx {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Appends the bytes decoded as UTF-8, so test text with non-ASCII bytes reaches StringDictionary
// as characters rather than raw bytes.
String utf8 (const std::string& text)
{
    String result;
    result.appendCString (Encoding::kUTF8, text.c_str ());
    return result;
}

// Inverse of utf8: encodes the String back to UTF-8 bytes so results compare directly with the
// std::string test data.
std::string utf8Of (const String& text)
{
    return MutableCString (text, Encoding::kUTF8).str ();
}

// Walks indexes 0 to count - 1, so the result keeps the dictionary's order and its repeated keys.
Pairs pairsOf (const StringDictionary& dictionary)
{
    Pairs pairs;
    for (int32 i = 0; i < dictionary.count (); i++)
        pairs.emplace_back (utf8Of (dictionary.keyAt (i)), utf8Of (dictionary.valueAt (i)));
    return pairs;
}

// Byte-for-byte counterpart for CStringDictionary: keys and values are taken with str, with no
// encoding step.
Pairs pairsOf (const CStringDictionary& dictionary)
{
    Pairs pairs;
    for (int32 i = 0; i < dictionary.count (); i++)
        pairs.emplace_back (dictionary.keyAt (i).str (), dictionary.valueAt (i).str ());
    return pairs;
}

// Uses append rather than set, so a key repeated in pairs becomes a second entry, as samplePairs
// needs.
void fill (StringDictionary& dictionary, const Pairs& pairs)
{
    for (const auto& [key, value] : pairs)
        dictionary.append (utf8 (key), utf8 (value));
}

void fill (CStringDictionary& dictionary, const Pairs& pairs)
{
    for (const auto& [key, value] : pairs)
        dictionary.append (CString (key.c_str ()), CString (value.c_str ()));
}

// The key "gain" appears twice and one value holds non-ASCII bytes, so the tests see whether
// duplicates, order and encoding survive.
const Pairs samplePairs = {{"gain", "-6 dB"}, {"name", "Main \xc3\xa9\xe2\x82\xac"}, {"gain", "0 dB"}};

// Both dictionary objects go through the same cases.
template <class D>
class DictionaryObjects : public ::testing::Test
{
};

using DictionaryTypes = ::testing::Types<StringDictionary, CStringDictionary>;
TYPED_TEST_SUITE (DictionaryObjects, DictionaryTypes);

TYPED_TEST (DictionaryObjects, EqualWhenTheSamePairsStandInTheSameOrder)
{
    struct Case { const char* name; Pairs other; bool equal; };
    // Each case differs from samplePairs in exactly one way, so a wrong result points at that
    // difference; letter case counts in both keys and values.
    const Case cases[] = {
        {"same pairs", samplePairs, true},
        {"key differs in letter case", {{"Gain", "-6 dB"}, samplePairs[1], samplePairs[2]}, false},
        {"value differs in letter case", {{"gain", "-6 DB"}, samplePairs[1], samplePairs[2]}, false},
        {"other order", {samplePairs[1], samplePairs[0], samplePairs[2]}, false},
        {"one pair fewer", {samplePairs[0], samplePairs[1]}, false},
    };
    AutoPtr<TypeParam> dictionary (new TypeParam);
    fill (*dictionary, samplePairs);
    for (const auto& c : cases)
    {
        AutoPtr<TypeParam> other (new TypeParam);
        fill (*other, c.other);
        // Asking in both directions shows equals gives the same answer whichever side calls it.
        EXPECT_EQ (dictionary->equals (*other), c.equal) << c.name;
        EXPECT_EQ (other->equals (*dictionary), c.equal) << c.name;
    }
    // An Association is a different class, so equals must refuse it rather than compare entries.
    AutoPtr<Association> unrelated (new Association);
    EXPECT_FALSE (dictionary->equals (*unrelated));
}

TYPED_TEST (DictionaryObjects, RoundTripKeepsRepeatedKeysAndOrder)
{
    AutoPtr<TypeParam> dictionary (new TypeParam);
    fill (*dictionary, samplePairs);
    AutoPtr<Attributes> list (new Attributes);
    // A count of 3 in the queue shows save wrote one entry per pair and did not merge the repeated
    // key.
    EXPECT_TRUE (dictionary->save (Storage (*list)));
    auto* queue = list->getObject<AttributeQueue> ("");
    ASSERT_NE (queue, nullptr);
    EXPECT_EQ (queue->count (), 3);

    AutoPtr<TypeParam> loaded (new TypeParam);
    // The stale entry must be gone after load, so load replaces the contents instead of appending
    // to them.
    fill (*loaded, {{"stale", "entry"}});
    EXPECT_TRUE (loaded->load (Storage (*list)));
    EXPECT_EQ (pairsOf (*loaded), samplePairs);
    EXPECT_TRUE (loaded->equals (*dictionary));
}

TYPED_TEST (DictionaryObjects, LoadDropsObjectsOfOtherClassesAndStopsWhenTheQueueRunsOut)
{
    AutoPtr<Attributes> list (new Attributes);
    // The queue mixes a plain string, an Attributes object and one Association; only the
    // Association becomes an entry, and load still reports success.
    list->queueAttribute ("", Variant (String ("not an association")), 0);
    list->queueAttribute ("", Variant ((new Attributes)->asUnknown ()), IAttributeList::kAdopt);
    list->queueAttribute ("", Variant ((new Association ("k", "v"))->asUnknown ()), IAttributeList::kAdopt);
    AutoPtr<TypeParam> loaded (new TypeParam);
    EXPECT_TRUE (loaded->load (Storage (*list)));
    EXPECT_EQ (pairsOf (*loaded), (Pairs {{"k", "v"}}));

    // A list with no queue at all still loads successfully and leaves the dictionary empty.
    AutoPtr<Attributes> empty (new Attributes);
    EXPECT_TRUE (loaded->load (Storage (*empty)));
    EXPECT_EQ (loaded->count (), 0);
}

TYPED_TEST (DictionaryObjects, CloneIsCaseSensitiveWithTheSameEntries)
{
    AutoPtr<TypeParam> dictionary (new TypeParam);
    // The source is made case insensitive before cloning, yet the clone reads as case sensitive:
    // clone copies the entries but not that setting.
    dictionary->setCaseSensitive (false);
    fill (*dictionary, samplePairs);
    AutoPtr<Object> copy (dictionary->clone ());
    ASSERT_TRUE (copy->isClass (TypeParam::metaClass));
    // The static_cast relies on the class check in the assertion just before it.
    auto& cloned = static_cast<TypeParam&> (*copy);
    EXPECT_TRUE (cloned.isCaseSensitive ());
    EXPECT_EQ (pairsOf (cloned), samplePairs);
}

TYPED_TEST (DictionaryObjects, AnswerTheirDictionaryInterfaceAndAreCreatedByName)
{
    using Interface = std::remove_pointer_t<decltype (std::declval<TypeParam> ().getDictionary ())>;
    AutoPtr<TypeParam> dictionary (new TypeParam);
    void* asked = nullptr;
    // Interface is deduced from getDictionary's return type, so each class is asked for its own
    // dictionary interface; the answer must be the same object seen through that interface.
    ASSERT_EQ (dictionary->queryInterface (Interface::iid, &asked), kResultOk);
    EXPECT_EQ (asked, static_cast<void*> (static_cast<Interface*> (dictionary.get ())));
    // queryInterface added a reference, which is given back here so the AutoPtr's count stays
    // balanced.
    dictionary->release ();

    // Creating the object by its meta class's raw name shows the class is known to the kernel's
    // class registry.
    AutoPtr<Object> made (Kernel::instance ().getClassRegistry ().createObject (TypeParam::metaClass.getRawClassName ()));
    ASSERT_NE (made.get (), nullptr);
    EXPECT_TRUE (made->isClass (TypeParam::metaClass));
}

TEST (StringDictionaryObject, CaseSwitchIsForwardedToTheWrappedDictionary)
{
    AutoPtr<StringDictionary> dictionary (new StringDictionary);
    // While case sensitive, a lookup with different letter case finds nothing.
    dictionary->set ("Key", "1");
    EXPECT_TRUE (dictionary->lookup ("key").isEmpty ());
    dictionary->setCaseSensitive (false);
    EXPECT_EQ (dictionary->lookup ("key"), "1");
    // Once case insensitive, "KEY" overwrites the "Key" entry instead of adding one, and remove
    // matches it in any case.
    dictionary->set ("KEY", "2");
    EXPECT_EQ (dictionary->count (), 1);
    dictionary->remove ("key");
    EXPECT_EQ (dictionary->count (), 0);
}

TEST (CStringDictionaryObject, ArchivesItsBytesAsUTF8)
{
    AutoPtr<CStringDictionary> dictionary (new CStringDictionary);
    // CStringDictionary holds raw bytes; save turns them into the Association's Strings by
    // decoding them as UTF-8.
    dictionary->append ("gr\xc3\xb6\xc3\x9f" "e", "\xe2\x82\xac 5");
    AutoPtr<Attributes> list (new Attributes);
    dictionary->save (Storage (*list));
    AutoPtr<Association> saved (list->unqueueObject<Association> (""));
    ASSERT_NE (saved.get (), nullptr);
    EXPECT_EQ (saved->getKey (), utf8 ("gr\xc3\xb6\xc3\x9f" "e"));
    // The value's first character is compared with a single code point, which shows the leading
    // bytes were decoded together rather than copied one byte per character.
    EXPECT_EQ (saved->getValue ().at (0), uchar (0x20AC));

    // The Association is queued again with kShare, because the AutoPtr still holds it; loading it
    // must give back bytes equal to the original dictionary's.
    list->queueAttribute ("", Variant (saved->asUnknown ()), IAttributeList::kShare);
    AutoPtr<CStringDictionary> loaded (new CStringDictionary);
    loaded->load (Storage (*list));
    EXPECT_TRUE (loaded->equals (*dictionary));
}

TEST (Association, SavesStringsAndLoadsTextForms)
{
    struct Case { const char* name; Variant key; Variant value; const char* expectedKey; const char* expectedValue; };
    // Each case loads into an Association that starts as "old"/"old", so the results show load
    // overwrote both; an integer value is read in its text form and a missing value reads as
    // empty.
    Case cases[] = {
        {"strings", Variant (String ("k"), true), Variant (String ("v"), true), "k", "v"},
        {"integer value", Variant (String ("count"), true), Variant (int64 (5)), "count", "5"},
        {"absent value", Variant (String ("k"), true), Variant (), "k", ""},
    };
    for (auto& c : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        list->setAttribute ("key", c.key, 0);
        // An empty Variant marks the absent-value case, in which no "value" attribute is written
        // at all.
        if (!c.value.isEmpty ())
            list->setAttribute ("value", c.value, 0);
        Association association ("old", "old");
        EXPECT_TRUE (association.load (Storage (*list))) << c.name;
        EXPECT_EQ (association.getKey (), c.expectedKey) << c.name;
        EXPECT_EQ (association.getValue (), c.expectedValue) << c.name;
    }

    Association pair ("k", "v");
    AutoPtr<Attributes> list (new Attributes);
    EXPECT_TRUE (pair.save (Storage (*list)));
    Variant value;
    // save writes the value as a string attribute.
    ASSERT_TRUE (list->getAttribute (value, "value"));
    EXPECT_TRUE (value.isString ());
    // clone hands back the Association as a base pointer; the cast reaches the key and value
    // accessors.
    AutoPtr<Association> copy (static_cast<Association*> (pair.clone ()));
    EXPECT_EQ (copy->getKey (), "k");
    EXPECT_EQ (copy->getValue (), "v");
}

} // namespace
} // namespace Tyx
