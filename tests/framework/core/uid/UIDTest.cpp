/*
 * Checks UID's text forms, braced and plain, against fixed cases given as the identifier's bytes
 * in memory, and checks that parsing refuses any text not exactly in the asked form without
 * touching the UID. Further tests cover the null UID, cutting output to a short buffer, conversion
 * through String and MutableCString, and generating new identifiers. fromBytes fills a UID
 * straight from raw bytes, so each case fixes the byte layout as well as the text; uidText renders
 * into a buffer large enough for either form.
 */
#include "core/uid/UID.h"

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Tyx {
namespace {

// Values from Python's uuid module: str(u).upper(), u.hex.upper() and u.bytes_le (data1, data2 and data3
// little-endian, as identifiers are stored).
struct OracleCase
{
    // The braced form, UID::kBraced: 32 digits in groups of 8-4-4-4-12 with dashes, inside braces,
    // 38 characters.
    const char* braced;
    // The plain form, UID::kPlain: the same 32 digits with nothing between them.
    const char* plain;
    // The UID's bytes in memory, compared with memcmp.
    uint8 bytes[16];
};

const OracleCase oracleCases[] = {
    {"{00000000-0000-0000-C000-000000000046}", "0000000000000000C000000000000046",
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}},
    {"{96314A11-726A-4D00-82A9-E710C7DFF928}", "96314A11726A4D0082A9E710C7DFF928",
     {0x11, 0x4a, 0x31, 0x96, 0x6a, 0x72, 0x00, 0x4d, 0x82, 0xa9, 0xe7, 0x10, 0xc7, 0xdf, 0xf9, 0x28}},
    {"{F81D4FAE-7DEC-11D0-A765-00A0C91E6BF6}", "F81D4FAE7DEC11D0A76500A0C91E6BF6",
     {0xae, 0x4f, 0x1d, 0xf8, 0xec, 0x7d, 0xd0, 0x11, 0xa7, 0x65, 0x00, 0xa0, 0xc9, 0x1e, 0x6b, 0xf6}},
    {"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
};

// Copies into the UIDBytes base directly, so the case's bytes become the UID without passing
// through the constructor's fields.
UID fromBytes (const uint8 (&bytes)[16])
{
    UID uid;
    std::memcpy (static_cast<UIDBytes*> (&uid), bytes, 16);
    return uid;
}

std::string uidText (const UID& uid, int32 form)
{
    char buffer[64];
    // 64 bytes exceed either form plus its terminator, so the text is never cut here.
    uid.toCString (buffer, sizeof (buffer), form);
    return buffer;
}

TEST (UID, TextFormsMatchTheOracle)
{
    for (const auto& c : oracleCases)
    {
        const UID uid = fromBytes (c.bytes);
        EXPECT_EQ (uidText (uid, UID::kBraced), c.braced);
        EXPECT_EQ (uidText (uid, UID::kPlain), c.plain);

        UID parsed;
        ASSERT_TRUE (parsed.fromCString (c.braced, UID::kBraced)) << c.braced;
        // Comparing memory with the case's bytes checks the byte order, not only that parsing and
        // printing agree.
        EXPECT_EQ (std::memcmp (&parsed, c.bytes, 16), 0) << c.braced;
        UID parsedPlain;
        ASSERT_TRUE (parsedPlain.fromCString (c.plain, UID::kPlain)) << c.plain;
        // Both text forms of one case must parse to the same UID.
        EXPECT_EQ (parsedPlain, parsed) << c.plain;
    }
}

TEST (UID, AgreesWithCompileTimeIdentifiers)
{
    UID parsed;
    // With no form given, braced text parses; since the plain form refuses braces, the default
    // form must be the braced one.
    ASSERT_TRUE (parsed.fromCString ("{00000000-0000-0000-c000-000000000046}"));     // either letter case
    EXPECT_EQ (parsed, IUnknown::iid);
    // Output is upper-case even though lower-case input is accepted.
    EXPECT_EQ (uidText (UID (IUnknown::iid), UID::kBraced), "{00000000-0000-0000-C000-000000000046}");
}

TEST (UID, NullUID)
{
    UID uid;
    EXPECT_TRUE (uid.isNull ());
    // The null UID prints as 32 zero digits; a single non-zero last byte is enough to make it
    // non-null.
    EXPECT_EQ (uidText (uid, UID::kPlain), std::string (32, '0'));
    EXPECT_FALSE (UID (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1).isNull ());
}

TEST (UID, RefusesTextsNotExactlyInTheForm)
{
    struct Case
    {
        const char* text;
        int32 form;
    };
    const Case cases[] = {
        {"", UID::kBraced},
        {nullptr, UID::kBraced},
        {"{00000000-0000-0000-C000-000000000046}", UID::kPlain},     // the braced form is not form 1
        {"0000000000000000C000000000000046", UID::kBraced},           // nor the other way round
        {"{00000000-0000-0000-C000-00000000004}", UID::kBraced},      // a short last field
        {"{0000000-00000-0000-C000-000000000046}", UID::kBraced},     // a short first field
        {"{00000000-000-00000-C000-000000000046}", UID::kBraced},
        {"{+0000000-0000-0000-C000-000000000046}", UID::kBraced},     // signs
        {"{00000000--000-0000-C000-000000000046}", UID::kBraced},
        {"{00000000-0000-0000-C000-0000000000-6}", UID::kBraced},
        {"{ 0000000-0000-0000-C000-000000000046}", UID::kBraced},     // blanks
        {" {00000000-0000-0000-C000-000000000046}", UID::kBraced},
        {"{00000000-0000-0000-C000-000000000046} ", UID::kBraced},    // trailing text
        {"{00000000-0000-0000-C000-000000000046}0", UID::kBraced},
        {"{00000000-0000-0000-C000-000000000046", UID::kBraced},      // no closing brace
        {"00000000-0000-0000-C000-000000000046}", UID::kBraced},
        {"{00000000-0000-0000-C0000-00000000046}", UID::kBraced},     // dash in the wrong place
        {"{0x000000-0000-0000-C000-000000000046}", UID::kBraced},
        {"{00000000-0000-0000-G000-000000000046}", UID::kBraced},     // not a digit
        {"0000000000000000C00000000000004", UID::kPlain},             // 31 digits
        {"0000000000000000C0000000000000460", UID::kPlain},           // 33 digits
        {"-000000000000000C000000000000046", UID::kPlain},
        {"0000000000000000C000000000000 46", UID::kPlain},
    };
    // A known non-null value lets the loop also check that a refused parse leaves the UID
    // unchanged.
    const UID original (0x12345678, 0x9abc, 0xdef0, 1, 2, 3, 4, 5, 6, 7, 8);
    for (const auto& c : cases)
    {
        UID uid = original;
        EXPECT_FALSE (uid.fromCString (c.text, c.form)) << (c.text ? c.text : "(null)") << " form " << c.form;
        EXPECT_EQ (uid, original) << "changed by " << (c.text ? c.text : "(null)");
    }
}

TEST (UID, ToCStringCutsToTheBuffer)
{
    const UID uid (0x96314a11, 0x726a, 0x4d00, 0x82, 0xa9, 0xe7, 0x10, 0xc7, 0xdf, 0xf9, 0x28);
    char buffer[10];
    std::memset (buffer, 'x', sizeof (buffer));
    // A size of 5 takes four characters and the terminator; bytes past the given size keep their
    // 'x'.
    uid.toCString (buffer, 5);
    EXPECT_STREQ (buffer, "{963");
    EXPECT_EQ (buffer[5], 'x');
    uid.toCString (nullptr, 10);    // nothing to write into: nothing happens
    // A size of zero is only required to return; nothing in the buffer is checked.
    uid.toCString (buffer, 0);
}

TEST (UID, StringFormsRoundTrip)
{
    const UID uid (0xf81d4fae, 0x7dec, 0x11d0, 0xa7, 0x65, 0x00, 0xa0, 0xc9, 0x1e, 0x6b, 0xf6);
    // Starts non-empty to show that toString replaces the content instead of appending to it.
    String text ("stale");
    uid.toString (text);
    EXPECT_TRUE (text == "{F81D4FAE-7DEC-11D0-A765-00A0C91E6BF6}");
    EXPECT_TRUE (UIDString (uid) == "{F81D4FAE-7DEC-11D0-A765-00A0C91E6BF6}");

    MutableCString ctext ("stale");
    uid.toCString (ctext, UID::kPlain);
    EXPECT_STREQ (ctext.str (), "F81D4FAE7DEC11D0A76500A0C91E6BF6");

    UID parsed;
    EXPECT_TRUE (parsed.fromString (text));
    EXPECT_EQ (parsed, uid);

    String longer (text);
    longer.appendASCII ("x");
    // One character more than a whole form makes the text invalid, as with fromCString.
    EXPECT_FALSE (parsed.fromString (longer));
    String nonASCII (text);
    nonASCII.appendChars (u"\u00e9");
    EXPECT_FALSE (parsed.fromString (nonASCII));    // the part before what does not convert is no whole text
    EXPECT_FALSE (parsed.fromString (String (text, 4)));  // far longer than the conversion buffer
}

TEST (UID, GenerateMakesDistinctIdentifiers)
{
    UID a, b;
    ASSERT_TRUE (a.generate ());
    ASSERT_TRUE (b.generate ());
    EXPECT_FALSE (a.isNull ());
    // Two generated identifiers must differ and neither is null.
    EXPECT_NE (a, b);

    const String text = newUIDString ();
    EXPECT_EQ (text.length (), UID::kMaxTextLength);
    UID parsed;
    EXPECT_TRUE (parsed.fromString (text));
    EXPECT_FALSE (parsed.isNull ());
}

} // namespace
} // namespace Tyx
