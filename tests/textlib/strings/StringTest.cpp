/*
 * Checks String, a value type over a reference-counted IString. Copies share one text, and any
 * change first gives the changing holder a text of its own unless it is the only holder. Interned
 * texts and the shared empty text are never changed in place. Reference counts are read through
 * countOf to follow copies and moves. Further tests cover byte encodings, comparison and equality
 * with literals, searching, replacing, hashing, the shared line ends, and use of a String after
 * the module ends.
 */
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/strings/UnicodeString.h"
#include "tyx/TextLib.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace Tyx;
using Tyx::Testing::fromUTF8;
using Tyx::Testing::utf8;

namespace {

// Reads the retain count of the UnicodeString behind an IString, which here is the number of
// Strings holding that text.
int32 countOf (IString* text)
{
    return UnicodeString::fromString (text)->getRetainCount ();
}

} // namespace

TEST (String, DefaultHoldsTheSharedEmptyString)
{
    String s;
    EXPECT_TRUE (s.isEmpty ());
    EXPECT_EQ (s.length (), 0);
    EXPECT_EQ (s.getText (), GetEmptyString ());
    // A null IString, a null char pointer and an empty literal all end on the one shared empty
    // text.
    EXPECT_EQ (String (static_cast<IString*> (nullptr)).getText (), GetEmptyString ());
    EXPECT_EQ (String (static_cast<const char*> (nullptr)).getText (), GetEmptyString ());
    EXPECT_EQ (String ("").getText (), GetEmptyString ());
}

TEST (String, ConstructsFromEveryKindOfText)
{
    EXPECT_EQ (utf8 (String ("ascii")), "ascii");
    EXPECT_EQ (utf8 (String (u"wide \u00fc")), "wide \xc3\xbc");
    // The count form repeats the given text, and a count of 0 leaves the empty text.
    EXPECT_EQ (utf8 (String (String ("ab"), 3)), "ababab");
    EXPECT_TRUE (String (String ("ab"), 0).isEmpty ());
    EXPECT_TRUE (String ("a\xfc").isEmpty ());              // not ASCII: nothing converts
    String assigned;
    assigned = "x";
    EXPECT_EQ (utf8 (assigned), "x");
    assigned = u"yz";
    EXPECT_EQ (utf8 (assigned), "yz");
}

TEST (String, ChangingASharedTextLeavesTheOtherHolderAlone)
{
    String a ("shared");
    String b (a);
    EXPECT_EQ (a.getText (), b.getText ());                 // a copy shares the text
    // Two holders, a and b, give the text a count of 2.
    EXPECT_EQ (countOf (a.getText ()), 2);

    b.append (String ("!"));
    EXPECT_NE (a.getText (), b.getText ());
    EXPECT_EQ (utf8 (a), "shared");
    EXPECT_EQ (utf8 (b), "shared!");
    // Once b moves to its own text, a is the sole holder again.
    EXPECT_EQ (countOf (a.getText ()), 1);
}

TEST (String, ASoleHolderChangesItsTextInPlace)
{
    String s ("abc");
    IString* before = s.getText ();
    s.append (String ("def")).toUppercase ().remove (0, 1);
    // The pointer is unchanged after three chained changes, so a sole holder never copies.
    EXPECT_EQ (s.getText (), before);
    EXPECT_EQ (utf8 (s), "BCDEF");
}

struct HandOutCase
{
    const char* name;
    void (*handOut) (const String& holder, String& keeper);
};

TEST (String, AHolderThatHandedItsTextOutClonesBeforeChanging)
{
    // The holder made its text and changed it, so it knew it held it alone; every way of handing the text
    // out must end that, or the next change would reach the other holder too.
    const HandOutCase cases[] = {
        {"copy", [] (const String& holder, String& keeper) { keeper = String (holder); }},
        {"assignment", [] (const String& holder, String& keeper) { keeper = holder; }},
        {"retained pointer", [] (const String& holder, String& keeper) { keeper = String (holder.getText ()); }},
        {"Variant", [] (const String& holder, String& keeper) {
             // Constructing the Variant with true makes it hold a reference of its own to holder's
             // text.
             Variant shared (holder, true);
             keeper = String (shared.getString ());
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        String holder ("abc");
        // This append leaves holder with a text it knows it holds alone, the state each hand-out
        // must end.
        holder.append (String ("d"));
        String keeper;
        c.handOut (holder, keeper);
        holder.append (String ("!")).toUppercase ();
        EXPECT_EQ (utf8 (keeper), "abcd");
        EXPECT_EQ (utf8 (holder), "ABCD!");
        // keeper and holder hold different texts, so the change after the hand-out cloned.
        EXPECT_NE (keeper.getText (), holder.getText ());
    }
}

TEST (String, NeverChangesInternedOrSharedEmptyTexts)
{
    const String& constant = GetConstantString ("interned text");
    String copy (constant);
    // copy starts on the interned text, so appending and replacing must clone instead of writing
    // into the table's text.
    copy.append (String (" changed"));
    copy.replace (String ("interned"), String ("other"));
    EXPECT_EQ (utf8 (constant), "interned text");
    EXPECT_EQ (utf8 (GetConstantString ("interned text")), "interned text");

    String fromEmpty;
    // fromEmpty starts on the shared empty text, which must stay empty after the append.
    fromEmpty.appendASCII ("not empty");
    EXPECT_TRUE (GetEmptyString ()->isEmpty ());
    EXPECT_EQ (utf8 (fromEmpty), "not empty");
}

TEST (String, ChangesThatDoNothingKeepTheTextShared)
{
    String a ("text");
    String b (a);
    EXPECT_EQ (b.replace (String ("zzz"), String ("y")), 0);
    // Appending an empty text, truncating past the length and removing zero characters change
    // nothing, so none of them clones.
    b.append (String ()).truncate (10).remove (2, 0);
    EXPECT_EQ (a.getText (), b.getText ());
}

TEST (String, CopiesAndMovesKeepCountsRight)
{
    String a ("x");
    IString* text = a.getText ();
    {
        String b = a;
        String c;
        c = b;
        // a, b and c hold the text, so the count is 3.
        EXPECT_EQ (countOf (text), 3);
        // A move hands over c's reference without adding one, which is why the count stays 3.
        String d (std::move (c));
        EXPECT_TRUE (c.isEmpty ());                         // the moved-from String holds the empty text
        EXPECT_EQ (countOf (text), 3);
        String e;
        e = std::move (d);
        EXPECT_EQ (e.getText (), text);
        EXPECT_EQ (countOf (text), 3);
    }
    // b, d and e release their references at the end of the block; c gave its reference up in the
    // move.
    EXPECT_EQ (countOf (text), 1);
    const String& same = a;
    // Self-assignment through a reference must leave the count at 1 and must not release the text
    // it assigns.
    a = same;
    EXPECT_EQ (countOf (text), 1);
}

TEST (String, ComparesWithAndWithoutCase)
{
    EXPECT_EQ (String ("abc").compare (String ("abd")), -1);
    // Case-sensitive order puts ABC before abc; passing false compares without case.
    EXPECT_EQ (String ("ABC").compare (String ("abc")), -1);
    EXPECT_EQ (String ("ABC").compare (String ("abc"), false), 0);
    EXPECT_EQ (String ().compare (String ("a")), -1);
    EXPECT_EQ (String ().compare (String ()), 0);
    String emptied ("x");
    emptied.remove (0, 1);
    EXPECT_EQ (emptied.compare (String ()), 0);             // however the two empty texts came about
    EXPECT_EQ (String ().compare (emptied), 0);
    EXPECT_TRUE (String ("a") == "a");
    EXPECT_TRUE (String ("a") != "b");
    EXPECT_TRUE (String ("a") < String ("b"));
}

TEST (String, EqualsALiteralExactlyAsItsConvertedText)
{
    // The embedded zero makes a three-character text that starts like "a", so equality must
    // compare lengths, not stop at a zero.
    const uchar withZero[] = {'a', 0, 'b'};
    const String embeddedZero = String ().appendChars (withZero, 3);
    const String shortened = String ("abc").truncate (2);   // a text whose store is longer than its length
    const String emptied = String ("x").remove (0, 1);     // an empty text that has a store
    struct Row
    {
        String text;
        const char* literal;
        bool equal;
    };
    // Each row checks == and != together, so the two operators cannot disagree; letter case and
    // length both count.
    const Row rows[] = {
        {String ("name"), "name", true},
        {String ("name"), "namE", false},
        {String ("name"), "nam", false},
        {String ("nam"), "name", false},
        {String ("Name"), "name", false},
        {String (), "", true},
        {String (), nullptr, true},
        {String ("a"), nullptr, false},
        {String ("a"), "", false},
        {embeddedZero, "a", false},
        {shortened, "ab", true},
        {shortened, "abc", false},
        {fromUTF8 ("\xC3\xA9"), "\xC3\xA9", false},      // U+00E9 against its UTF-8 bytes
        // A literal with a byte above 0x7F is no ASCII: its conversion appends nothing, so it is the empty text.
        {fromUTF8 ("a\xC3\xA9"), "a\xC3\xA9", false},
        {String ("a"), "a\xC3\xA9", false},
        {String ("ab"), "ab\xFF", false},
        {String (), "ab\xFF", true},
        {String (), "\x80", true},
        {emptied, "\x80", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.literal ? row.literal : "(null)");
        EXPECT_EQ (row.text == row.literal, row.equal);
        EXPECT_EQ (row.text != row.literal, !row.equal);
    }
}

TEST (String, FindsFirstAndLastPositions)
{
    String s ("one two one");
    EXPECT_EQ (s.index (String ("one")), 0);
    // lastIndex gives the start of the last match, 8 in "one two one"; false makes it ignore case.
    EXPECT_EQ (s.lastIndex (String ("one")), 8);
    EXPECT_EQ (s.index (String ("ONE")), -1);
    EXPECT_EQ (s.lastIndex (String ("ONE"), false), 8);
    // An empty needle is never found.
    EXPECT_EQ (s.index (String ()), -1);
    EXPECT_EQ (String ().index (String ("a")), -1);
    EXPECT_TRUE (s.contains (String ("two")));
}

TEST (String, SubStringIsEmptyWhenNoTextComesBack)
{
    EXPECT_EQ (utf8 (String ("hello").subString (1, 3)), "ell");
    EXPECT_EQ (utf8 (String ("hello").subString (3)), "lo");
    EXPECT_TRUE (String ().subString (0, 3).isEmpty ());
    // A start past the end, 9 in a five-character text, gives the empty text rather than failing.
    EXPECT_TRUE (String ("hello").subString (9, 3).isEmpty ());
}

TEST (String, ConvertsToBytes)
{
    String s = fromUTF8 ("ab\xc3\xbc" "cd");
    char ascii[16];
    // toASCII succeeds with the part before the first non-ASCII character, here "ab", while
    // toPascalString with ASCII refuses the whole text.
    EXPECT_TRUE (s.toASCII (ascii, sizeof (ascii)));
    EXPECT_STREQ (ascii, "ab");
    char latin1[16];
    EXPECT_TRUE (s.toCString (Encoding::kLatin1, latin1, sizeof (latin1)));
    EXPECT_STREQ (latin1, "ab\xfc" "cd");
    // The call returns false for UTF-16LE as the target encoding of a C string.
    EXPECT_FALSE (s.toCString (Encoding::kUTF16LE, latin1, sizeof (latin1)));
    uint8 pascal[16];
    EXPECT_TRUE (s.toPascalString (Encoding::kUTF8, pascal, sizeof (pascal)));
    // The Pascal length byte counts UTF-8 bytes: a, b, two for ü, c and d make 6.
    EXPECT_EQ (pascal[0], 6);
    EXPECT_FALSE (s.toPascalString (Encoding::kASCII, pascal, sizeof (pascal)));
    uchar units[4];
    // Four units of room hold three characters and the terminator, so only "abü" is copied.
    EXPECT_TRUE (s.copyTo (units, 4));
    EXPECT_EQ (std::u16string (units), u"ab\u00fc");
}

TEST (String, AppendsTextsOfEveryKind)
{
    String s;
    // appendChars copies only the given count, so "bc" with 1 adds b and "d" with 0 adds nothing.
    s.appendASCII ("a").appendChars (u"bc", 1).appendChars (u"d", 0);
    EXPECT_TRUE (s.appendCString (Encoding::kMacRoman, "\x9f", 1));
    // UTF-16BE is refused for appending a C string, and the failed call adds nothing to the text.
    EXPECT_FALSE (s.appendCString (Encoding::kUTF16BE, "x", 1));
    // The first byte is the length, so only e and f are appended.
    const uint8 pascal[] = {2, 'e', 'f'};
    s.appendPascalString (Encoding::kASCII, pascal);
    s.appendRepeated (String ("-"), 2).insert (0, String ("["));
    s += String ("]");
    EXPECT_EQ (utf8 (s), "[ab\xc3\xbc" "ef--]");
    s.assign (u"xyz", 2);
    EXPECT_EQ (utf8 (s), "xy");
    s.assign (u"", -1);
    EXPECT_TRUE (s.isEmpty ());
}

TEST (String, ChangesLetterCaseAndWhiteSpace)
{
    EXPECT_EQ (utf8 (String ("  mixed Case  ").trimWhitespace ().toUppercase ()), "MIXED CASE");
    EXPECT_EQ (utf8 (String ("MIXED").toLowercase ()), "mixed");
    // capitalize raises the first letter of each word.
    EXPECT_EQ (utf8 (String ("two words").capitalize ()), "Two Words");
}

TEST (String, ReplacesWithAndWithoutCase)
{
    String s ("a-A-a");
    EXPECT_EQ (s.replace (String ("a"), String ("b")), 2);
    EXPECT_EQ (utf8 (s), "b-A-b");
    // Ignoring case, the uppercase A is the only a left to replace.
    EXPECT_EQ (s.replace (String ("a"), String ("c"), false), 1);
    EXPECT_EQ (utf8 (s), "b-c-b");
}

TEST (String, HashesLikeItsText)
{
    // A one-character text hashes to its code, 120 for x, and the empty text to 0; the fixed
    // numbers catch any change to the hash.
    EXPECT_EQ (String ("x").getHashCode (), 120u);
    EXPECT_EQ (String ("xy").getHashCode (), 7872001u);
    EXPECT_EQ (String ().getHashCode (), 0u);
}

TEST (String, LineEndsAreShared)
{
    // Index 1 gives CR LF, 2 gives CR, and any other index gives the LF text.
    EXPECT_EQ (utf8 (String::lineEnd (1)), "\r\n");
    EXPECT_EQ (utf8 (String::lineEnd (2)), "\r");
    EXPECT_EQ (utf8 (String::lineEnd (0)), "\n");
    EXPECT_EQ (utf8 (String::lineEnd (7)), "\n");
    // Other indexes return the very same object as index 0.
    EXPECT_EQ (&String::lineEnd (3), &String::lineEnd (0));
}

TEST (String, OutlivesTheModuleEnd)
{
    String before;
    IString* oldEmpty = GetEmptyString ();
    // After this module-main call, GetEmptyString returns a different object.
    TyxModuleMain (nullptr, 2);
    IString* newEmpty = GetEmptyString ();
    EXPECT_NE (newEmpty, oldEmpty);
    // before still holds the old empty text and can still be changed after the module end.
    EXPECT_TRUE (before.isEmpty ());
    before.appendASCII ("still works");
    EXPECT_EQ (utf8 (before), "still works");
    EXPECT_TRUE (newEmpty->isEmpty ());
}
