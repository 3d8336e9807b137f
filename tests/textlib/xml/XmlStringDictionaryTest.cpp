/*
 * Tests the two dictionaries, one with String keys and values and one with 8-bit CString ones,
 * through their interfaces. Both start case-sensitive. set replaces the value of an equal key but
 * keeps the key's first spelling, while append keeps duplicates in order. lookup and remove act on
 * the first match, and an index out of range yields an empty text. copyFrom and the copy
 * constructor move entries but not the case flag, convert translates entries between the two kinds
 * with a given encoding, and the 8-bit dictionary copies the texts it is given.
 */
#include "support/Printers.h"

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"
#include "tyx/xml/IStringDictionary.h"
#include "xml/XmlStringDictionary.h"

#include <gtest/gtest.h>

using namespace Tyx;
using Tyx::Testing::utf8;

TEST (StringDictionary, CaseSensitivityDecidesWhichKeysAreEqual)
{
    AutoPtr<IStringDictionary> dictionary (CreateStringDictionary ());
    ASSERT_NE (dictionary.get (), nullptr);
    // A new dictionary compares keys case-sensitively, so "KEY" does not find "Key".
    EXPECT_TRUE (dictionary->isCaseSensitive ());
    dictionary->set (String ("Key"), String ("1"));
    EXPECT_TRUE (dictionary->lookup (String ("KEY")).isEmpty ());

    dictionary->setCaseSensitive (false);
    EXPECT_EQ (utf8 (dictionary->lookup (String ("KEY"))), "1");
    // Ignoring case, "kEY" equals the stored "Key", so set replaces its value and the count stays
    // at 1.
    dictionary->set (String ("kEY"), String ("2"));
    EXPECT_EQ (dictionary->count (), 1);
    EXPECT_EQ (utf8 (dictionary->keyAt (0)), "Key");     // the stored key stays as first written
    EXPECT_EQ (utf8 (dictionary->valueAt (0)), "2");
    dictionary->remove (String ("KEY"));
    EXPECT_EQ (dictionary->count (), 0);
}

TEST (StringDictionary, AppendKeepsRepeatedKeysInOrder)
{
    AutoPtr<IStringDictionary> dictionary (CreateStringDictionary ());
    dictionary->append (String ("a"), String ("1"));
    dictionary->append (String ("b"), String ("x"));
    dictionary->append (String ("a"), String ("2"));
    EXPECT_EQ (dictionary->count (), 3);
    // lookup returns the first of the repeated keys. remove takes only that first entry, which
    // leaves "b" in front and "a" mapped to "2".
    EXPECT_EQ (utf8 (dictionary->lookup (String ("a"))), "1");
    dictionary->remove (String ("a"));
    EXPECT_EQ (dictionary->count (), 2);
    EXPECT_EQ (utf8 (dictionary->keyAt (0)), "b");
    EXPECT_EQ (utf8 (dictionary->lookup (String ("a"))), "2");
    dictionary->remove (String ("missing"));
    EXPECT_EQ (dictionary->count (), 2);

    // Negative indexes, the count itself (2) and far larger ones all give empty text.
    for (int32 index : {-1, 2, 1000})
    {
        EXPECT_TRUE (dictionary->keyAt (index).isEmpty ()) << index;
        EXPECT_TRUE (dictionary->valueAt (index).isEmpty ()) << index;
    }

    // Past the first growth step of the entry storage.
    for (int i = 0; i < 23; i++)
        dictionary->append (String ("k"), String ("v"));
    // The 2 remaining entries plus 23 appended make 25.
    EXPECT_EQ (dictionary->count (), 25);
    dictionary->removeAll ();
    EXPECT_EQ (dictionary->count (), 0);
    EXPECT_TRUE (dictionary->lookup (String ("b")).isEmpty ());
}

TEST (StringDictionary, CopyFromReplacesEntriesButNotTheFlag)
{
    AutoPtr<IStringDictionary> source (CreateStringDictionary ());
    source->append (String ("x"), String ("1"));
    source->append (String ("y"), String ("2"));
    AutoPtr<IStringDictionary> target (CreateStringDictionary ());
    target->append (String ("old"), String ("0"));
    target->setCaseSensitive (false);
    ASSERT_EQ (target->copyFrom (*source), kResultOk);
    EXPECT_EQ (target->count (), 2);
    EXPECT_EQ (utf8 (target->keyAt (1)), "y");
    EXPECT_FALSE (target->isCaseSensitive ());
    // Copying a dictionary from itself leaves its two entries in place.
    EXPECT_EQ (target->copyFrom (*target), kResultOk);
    EXPECT_EQ (target->count (), 2);

    source->setCaseSensitive (false);
    XmlStringDictionary copy (*source);
    // The constructed copy starts case-sensitive, although its source was switched to ignoring
    // case.
    EXPECT_TRUE (copy.isCaseSensitive ());
    EXPECT_EQ (copy.count (), 2);
}

TEST (StringDictionary, ConvertsBetweenUnicodeAndEightBit)
{
    AutoPtr<IStringDictionary> unicode (CreateStringDictionary ());
    String value;
    value.appendChars (u"caf\u00e9", 4);
    unicode->append (String ("name"), value);
    AutoPtr<ICStringDictionary> bytes (CreateCStringDictionary ());
    bytes->append (CString ("stale"), CString ("gone"));
    bytes->setCaseSensitive (false);
    // convert replaces the stale entry and keeps the target's case flag, so "NAME" still finds
    // "name". The value arrives as the UTF-8 bytes of "café".
    ASSERT_EQ (unicode->convert (*bytes, Encoding::kUTF8), kResultOk);
    EXPECT_EQ (bytes->count (), 1);
    EXPECT_STREQ (bytes->lookup (CString ("NAME")).str (), "caf\xc3\xa9");
    EXPECT_FALSE (bytes->isCaseSensitive ());

    AutoPtr<IStringDictionary> back (CreateStringDictionary ());
    ASSERT_EQ (bytes->convert (*back, Encoding::kUTF8), kResultOk);
    EXPECT_EQ (utf8 (back->lookup (String ("name"))), "caf\xc3\xa9");
}

TEST (CStringDictionary, KeysCompareByBytesOrIgnoringCase)
{
    AutoPtr<ICStringDictionary> dictionary (CreateCStringDictionary ());
    ASSERT_NE (dictionary.get (), nullptr);
    dictionary->set (CString ("Key"), CString ("1"));
    EXPECT_TRUE (dictionary->lookup (CString ("KEY")).isEmpty ());
    dictionary->setCaseSensitive (false);
    EXPECT_STREQ (dictionary->lookup (CString ("KEY")).str (), "1");
    dictionary->set (CString ("kEY"), CString ("2"));
    EXPECT_STREQ (dictionary->keyAt (0).str (), "Key");
    EXPECT_STREQ (dictionary->valueAt (0).str (), "2");

    // An absent text counts as empty.
    dictionary->append (CString (), CString ("none"));
    EXPECT_STREQ (dictionary->lookup (CString ("")).str (), "none");
    // Out of range, keyAt gives an empty string, not a null pointer, so STREQ can compare it.
    EXPECT_STREQ (dictionary->keyAt (5).str (), "");

    void* object = nullptr;
    EXPECT_EQ (dictionary->queryInterface (ICStringDictionary::iid, &object), kResultOk);
    // Releases the reference the successful query added.
    static_cast<ICStringDictionary*> (object)->release ();
    // The 8-bit dictionary does not answer to the String dictionary's interface.
    EXPECT_EQ (dictionary->queryInterface (IStringDictionary::iid, &object), kNoInterface);
}

TEST (CStringDictionary, ValuesAreCopiedNotBorrowed)
{
    AutoPtr<ICStringDictionary> dictionary (CreateCStringDictionary ());
    {
        char key[] = "volatile";
        char value[] = "text";
        dictionary->append (CString (key), CString (value));
        // The arrays are changed after append and then go out of scope. The stored entries must
        // keep the original texts.
        key[0] = 'X';
        value[0] = 'X';
    }
    EXPECT_STREQ (dictionary->keyAt (0).str (), "volatile");
    EXPECT_STREQ (dictionary->valueAt (0).str (), "text");
}
