/*
 * Tests the translation table in three ways: catalogues compiled by msgfmt are loaded in both byte
 * orders, damaged or oversized catalogues are loaded, and strings are added directly and looked up
 * by scope with $-variables expanded. The fixture gives each test its own temporary folder, made
 * in SetUp and removed in TearDown. compile writes the po text into that folder and reads back the
 * binary catalogue msgfmt makes from it. The last test drives the global hook: translated strings
 * declared between a TranslationScope and a TranslationScopeEnd take that scope, and they read
 * whatever table setTranslationTable installed until it is cleared.
 */
#include "textlib/support/MemoryStream.h"
#include "textlib/xml/TextHelpers.h"

#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Tyx;
using Tyx::Test::MemoryStream;
using Tyx::Test::utf8;

namespace {

// Every lookup must report kResultOk, even for a key the table lacks; the tests below show that a
// missing key comes back as the key text itself.
std::string lookup (ITranslationTable& table, const char* scope, const char* key)
{
    String result;
    EXPECT_EQ (table.getString (result, CString (scope), CString (key)), kResultOk);
    return utf8 (result);
}

// Works like lookup but takes the key as a String, so keys with non-ASCII characters or a bare '&'
// can be passed in their displayed form.
std::string lookupString (ITranslationTable& table, const char* scope, const String& key)
{
    String result;
    EXPECT_EQ (table.getString (result, CString (scope), key), kResultOk);
    return utf8 (result);
}

String ascii (const char* text)
{
    return String (text);
}

/// Compiles message catalogues with msgfmt in a temporary folder of its own.
class Catalogues : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // mkdtemp replaces the six X characters in place and returns null on failure, so the
        // pattern must be a writable array rather than a string literal.
        char pattern[] = "/tmp/tyx-translation-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        folder = pattern;
    }

    void TearDown () override
    {
        // Removes the folder along with the po and mo files that compile left in it; a non-zero
        // shell status fails the test.
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ (std::system (command.c_str ()), 0);
    }

    /// The bytes of the catalogue msgfmt makes of the po text, in the byte order asked for.
    std::string compile (const std::string& po, const char* endianness)
    {
        const std::string source = folder + "/messages.po";
        const std::string target = folder + "/messages-" + endianness + ".mo";
        // The ofstream is a temporary, so it is flushed and closed before msgfmt reads the file.
        std::ofstream (source) << po;
        std::string command = "msgfmt --endianness=" + std::string (endianness) + " -o '" + target + "' '" + source + "'";
        EXPECT_EQ (std::system (command.c_str ()), 0) << command;
        // If msgfmt failed, the target may be missing, and the bytes read are then empty; the
        // callers' size and magic checks catch that.
        std::ifstream file (target, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf ();
        return bytes.str ();
    }

    std::string folder;
};

// Covers each rule the first test checks: an unscoped key, a "[scope]" prefix that gives a key a
// scope, an unclosed bracket that stays part of the key, a msgctxt scope, entity references and
// $-variables inside a translation, a key written with an entity, an empty translation and a
// plural entry.
const char* const kPo = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Cancel"
msgstr "Abbrechen"

msgid "[Dialog]Cancel"
msgstr "Abbruch"

msgid "[Dialog"
msgstr "Klammer"

msgctxt "Menu"
msgid "Open"
msgstr "Öffnen"

msgid "Welcome"
msgstr "Willkommen bei $APPNAME &amp; $APPCOMPANY &#8364;"

msgid "Save &amp; Close"
msgstr "Sichern & Schließen"

msgid "Untranslated"
msgstr ""

msgid "One file"
msgid_plural "Many files"
msgstr[0] "Eine Datei"
msgstr[1] "Viele Dateien"
)";

} // namespace

TEST_F (Catalogues, LoadsBothByteOrdersWithScopesAndVariables)
{
    for (const char* endianness : {"little", "big"})
    {
        // The header is seven 32-bit words, 28 bytes in all. msgfmt writes the magic word in the
        // byte order it was asked for, so the first byte tells the two outputs apart.
        const std::string bytes = compile (kPo, endianness);
        ASSERT_GT (bytes.size (), 28u);
        const uint8 first = static_cast<uint8> (bytes[0]);
        EXPECT_EQ (first, std::strcmp (endianness, "big") == 0 ? 0x95 : 0xde) << endianness;

        // The variables are set before the load, and the Welcome lookup shows them expanded, with
        // its &amp; and &#8364; turned into '&' and the euro sign.
        AutoPtr<ITranslationTable> table (CreateTranslationTable ());
        ASSERT_NE (table.get (), nullptr);
        table->setVariable (CString ("APPNAME"), ascii ("OXcontrolpanel"));
        table->setVariable (CString ("APPCOMPANY"), ascii ("Veltaron"));
        MemoryStream stream (bytes);
        ASSERT_EQ (table->loadStrings (stream), kResultOk) << endianness;

        EXPECT_EQ (lookup (*table, "", "Cancel"), "Abbrechen") << endianness;
        EXPECT_EQ (lookup (*table, "Dialog", "Cancel"), "Abbruch") << endianness;
        // A scope that has no entry of its own falls back to the unscoped translation.
        EXPECT_EQ (lookup (*table, "Other", "Cancel"), "Abbrechen") << endianness;
        EXPECT_EQ (lookup (*table, "", "[Dialog"), "Klammer") << endianness;
        EXPECT_EQ (lookup (*table, "Menu", "Open"), "\xc3\x96" "ffnen") << endianness;
        EXPECT_EQ (lookup (*table, "", "Welcome"), "Willkommen bei OXcontrolpanel & Veltaron \xe2\x82\xac") << endianness;
        // The catalogue key is "Save &amp; Close". The plain-text key still matches it because
        // keys are looked up in their escaped form.
        EXPECT_EQ (lookupString (*table, "", ascii ("Save & Close")), "Sichern & Schlie\xc3\x9f" "en") << endianness;
        // An empty msgstr counts as no translation, so the key itself comes back.
        EXPECT_EQ (lookup (*table, "", "Untranslated"), "Untranslated") << endianness;
        // For a plural entry, the singular msgid finds the first form.
        EXPECT_EQ (lookup (*table, "", "One file"), "Eine Datei") << endianness;
    }
}

TEST_F (Catalogues, DamagedCataloguesFailWithoutCrashing)
{
    const std::string good = compile (kPo, "little");
    // Copies the good catalogue and overwrites one 32-bit word at a byte offset. memcpy stores the
    // value in host order, so each patch matches the little-endian file only on a little-endian
    // host.
    auto patched = [&] (size_t offset, uint32 value) {
        std::string bytes = good;
        std::memcpy (&bytes[offset], &value, 4);
        return bytes;
    };
    // The header word at offset 12 is where the source-string table starts. Each entry in that
    // table is a length word followed by an offset word, 8 bytes in all.
    uint32 sourceTable = 0;
    std::memcpy (&sourceTable, &good[12], 4);

    struct Case { const char* what; std::string bytes; };
    // Offset 8 holds the string count, and offsets 12 and 16 hold the two table offsets.
    // sourceTable + 8 is the second entry's length and sourceTable + 12 is its offset, so those
    // cases point a string past the file or give it a length near 4 GB. 0xfffffff0 as the
    // translation table offset makes any addition to it overflow 32 bits.
    const Case cases[] = {
        {"empty", ""},
        {"short header", good.substr (0, 20)},
        {"wrong magic", patched (0, 0x12345678)},
        {"huge count", patched (8, 0x7fffffff)},
        {"source table past the end", patched (12, static_cast<uint32> (good.size ()))},
        {"translation table offset wraps", patched (16, 0xfffffff0)},
        {"string past the end", patched (sourceTable + 8 + 4, static_cast<uint32> (good.size ()) - 2)},
        {"huge string length", patched (sourceTable + 8, 0xfffffff0)},
        {"cut in the strings", good.substr (0, good.size () - 10)},
    };
    for (const auto& c : cases)
    {
        // Each table starts with one entry of its own. A failed load must return kResultFailed and
        // leave that entry in place.
        AutoPtr<ITranslationTable> table (CreateTranslationTable ());
        table->addString (CString (), CString ("Kept"), ascii ("Behalten"));
        MemoryStream stream (c.bytes);
        EXPECT_EQ (table->loadStrings (stream), kResultFailed) << c.what;
        EXPECT_EQ (lookup (*table, "", "Kept"), "Behalten") << c.what;
    }

    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    MemoryStream unseekable (good);
    // A catalogue that cannot be seeked is refused with kInvalidArgument rather than
    // kResultFailed, even though its bytes are good.
    unseekable.seekable = false;
    EXPECT_EQ (table->loadStrings (unseekable), kInvalidArgument);
}

/// Counts what is read from it, to see how much a load takes in.
class CountingStream : public MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    // Only positive returns are added, so an error return from the base read never lowers the
    // count.
    int32 read (void* buffer, int32 size) override
    {
        const int32 got = MemoryStream::read (buffer, size);
        bytesRead += got > 0 ? static_cast<uint64> (got) : 0;
        return got;
    }
    uint64 bytesRead = 0;
};

TEST_F (Catalogues, EntriesNamingOneLongStringCannotMultiplyWhatALoadTakes)
{
    // 8192 entries in both tables, each naming the same 128 KB string: a 256 KB file that would make 2 GB.
    constexpr uint32 kCount = 8192;
    constexpr uint32 kLength = 128 * 1024;
    const uint32 sourceTable = 28;
    const uint32 translationTable = sourceTable + kCount * 8;
    // With 8192 entries of 8 bytes each, the source table runs from 28 to 65564 and the
    // translation table from 65564 to 131100, where the shared string begins. The file is 131100 +
    // 131072 + 1 = 262173 bytes.
    const uint32 stringOffset = translationTable + kCount * 8;
    std::string bytes (stringOffset + kLength + 1, 'x');
    auto put = [&] (size_t at, uint32 value) { std::memcpy (&bytes[at], &value, 4); };
    // In order, the header holds the magic word as put writes it, revision 0, the count, both
    // table offsets, and a hash table of size 0 at offset 0.
    const uint32 header[7] = {0x950412de, 0, kCount, sourceTable, translationTable, 0, 0};
    for (int i = 0; i < 7; i++)
        put (static_cast<size_t> (i) * 4, header[i]);
    // The translation table begins right where the source table ends, so 2 * kCount consecutive
    // entries fill both tables.
    for (uint32 k = 0; k < 2 * kCount; k++)
    {
        put (sourceTable + k * 8, kLength);
        put (sourceTable + k * 8 + 4, stringOffset);
    }
    // The shared string is 128 KB of 'x', followed by one NUL byte.
    bytes.back () = '\0';

    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    table->addString (CString (), CString ("Kept"), ascii ("Behalten"));
    auto stream = makeAuto<CountingStream> (bytes);
    EXPECT_EQ (table->loadStrings (*stream), kResultFailed);
    // The load may take in at most twice the file. Reading each entry's string anew would take in
    // about 2 GB.
    EXPECT_LE (stream->bytesRead, 2 * bytes.size ());
    EXPECT_EQ (lookup (*table, "", "Kept"), "Behalten");
}

// With no unscoped entry, a lookup with an unknown or empty scope gets the entry added first. A
// key that has only one entry is found from any scope.
TEST (TranslationTable, ChoosesTheTranslationForTheScope)
{
    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    table->addString (CString ("A"), CString ("key"), ascii ("for A"));
    table->addString (CString ("B"), CString ("key"), ascii ("for B"));
    table->addString (CString ("only"), CString ("single"), ascii ("one"));
    EXPECT_EQ (lookup (*table, "B", "key"), "for B");
    EXPECT_EQ (lookup (*table, "C", "key"), "for A");
    EXPECT_EQ (lookup (*table, "", "key"), "for A");
    EXPECT_EQ (lookup (*table, "other", "single"), "one");

    // Adding the same scope and key again replaces the earlier translation.
    table->addString (CString ("B"), CString ("key"), ascii ("B again"));
    EXPECT_EQ (lookup (*table, "B", "key"), "B again");

    // A missing key, an empty key and an empty String each come back unchanged.
    EXPECT_EQ (lookup (*table, "", "missing"), "missing");
    EXPECT_EQ (lookup (*table, "", ""), "");
    EXPECT_EQ (lookupString (*table, "", String ()), "");
}

// One row of the scope-preference test: the translations of the key "Open", added in the order
// listed, then the lookup scope and the text that lookup must find.
struct ScopeCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> added;     // scope, text, in the order added
    const char* scope;
    const char* expected;
};

TEST (TranslationTable, PrefersTheTranslationWithoutScopeForALookupWithoutOne)
{
    const ScopeCase cases[] = {
        {"scoped one added first", {{"Menu", "Open menu"}, {"", "Open"}}, "", "Open"},
        {"scoped one added last", {{"", "Open"}, {"Menu", "Open menu"}}, "", "Open"},
        {"scoped lookup still finds its own", {{"", "Open"}, {"Menu", "Open menu"}}, "Menu", "Open menu"},
        {"unknown scope takes the first", {{"Menu", "Open menu"}, {"", "Open"}}, "Dialog", "Open menu"},
        {"none without scope: the first", {{"Menu", "Open menu"}, {"Dialog", "Open dialog"}}, "", "Open menu"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<ITranslationTable> table = adopt (CreateTranslationTable ());
        for (const auto& [scope, text] : c.added)
            table->addString (CString (scope), CString ("Open"), ascii (text));
        EXPECT_EQ (lookup (*table, c.scope, "Open"), c.expected);
    }
}

TEST (TranslationTable, ExpandsVariables)
{
    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    table->setVariable (CString ("APPNAME"), ascii ("X"));
    table->setVariable (CString ("A"), ascii ("first"));
    table->setVariable (CString ("A"), ascii ("second"));    // setting a name again replaces it

    struct Case { const char* text; const char* expected; };
    // As the cases show, "$$" writes one '$'. A name is made of letters only and ends at any other
    // character, such as '_' or '!'. A name that was never set expands to nothing; this includes
    // the empty name after a lone '$' or before a digit, and "$APPNAMEs", which is why that case
    // becomes empty.
    const Case cases[] = {
        {"$APPNAME is ready", "X is ready"},
        {"$$5", "$5"},
        {"$1", "1"},
        {"ends in $", "ends in "},
        {"$A_b", "second_b"},
        {"$APPNAMEs", ""},
        {"$unknown!", "!"},
        {"no variables", "no variables"},
    };
    for (const auto& c : cases)
    {
        // Each text is added as both its own key and its own translation, so the lookup shows the
        // expansion applied to the stored text.
        table->addString (CString (), CString (c.text), ascii (c.text));
        EXPECT_EQ (lookup (*table, "", c.text), c.expected) << c.text;
        // A key with no entry is returned as given, and its variables are expanded too.
        EXPECT_EQ (lookupString (*table, "", ascii ("not a key $APPNAME")), "not a key X");
    }
}

TEST (TranslationTable, UnicodeKeysAreLookedUpInTheirEscapedForm)
{
    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    // The key is stored with é and the angle brackets written as character references. The lookup
    // below passes the decoded text and still matches.
    table->addString (CString (), CString ("caf&#233; &lt;1&gt;"), ascii ("found"));
    String key;
    key.appendChars (u"caf\u00e9 <1>", 8);
    EXPECT_EQ (lookupString (*table, "", key), "found");
    String missing;
    // A missing key with a non-ASCII character comes back decoded, as UTF-8 ü, not as a reference.
    missing.appendChars (u"\u00fcber", 4);
    EXPECT_EQ (lookupString (*table, "", missing), "\xc3\xbc" "ber");
}

TEST (TranslationHook, UsesTheCurrentTable)
{
    // With no table set, both translate calls return an empty result rather than their input.
    clearTranslationTable ();
    EXPECT_FALSE (hasTranslationTable ());
    EXPECT_TRUE (translateString (ascii ("Cancel")).isEmpty ());
    EXPECT_TRUE (translateCString (CString ("Cancel")).isEmpty ());

    // The scope applies to strings declared between the TranslationScope and the
    // TranslationScopeEnd, so cancel gets "Dialog" and open gets no scope.
    static TranslationScope scope ("Dialog");
    static TranslatedString cancel ("Cancel");
    static TranslationScopeEnd scopeEnd;
    static TranslatedString open ("Open");
    EXPECT_STREQ (cancel.getScope (), "Dialog");
    EXPECT_EQ (open.getScope (), nullptr);

    AutoPtr<ITranslationTable> table (CreateTranslationTable ());
    setTranslationTable (table);
    EXPECT_EQ (getTranslationTable (), table.get ());
    // A row with a null scope is added without a scope, just like the row with an empty one.
    const TranslationStringRow rows[] = {
        {"", "Cancel", "Abbrechen"},
        {"Dialog", "Cancel", "Abbruch"},
        {nullptr, "Open", "Oeffnen"},
    };
    addTranslationStrings (rows, 3);
    EXPECT_EQ (utf8 (translateString (ascii ("Cancel"))), "Abbrechen");
    EXPECT_EQ (utf8 (translateCString (CString ("Open"))), "Oeffnen");
    EXPECT_EQ (utf8 (cancel.getText ()), "Abbruch");
    EXPECT_EQ (utf8 (open), "Oeffnen");

    // Once fetched, a text stays as it was.
    clearTranslationTable ();
    EXPECT_EQ (utf8 (cancel.getText ()), "Abbruch");
    static TranslatedString untranslated ("Plain text");
    // A translated string first fetched while no table is set takes its key as its text.
    EXPECT_EQ (utf8 (untranslated.getText ()), "Plain text");
    EXPECT_STREQ (untranslated.getKey (), "Plain text");
    addTranslationStrings (rows, 3);    // nothing happens without a table
}
