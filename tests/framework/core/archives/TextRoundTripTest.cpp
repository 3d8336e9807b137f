// Strings of every class of content through both archive formats: each comes back whole, or with only the
// replacements that the format documents.

#include "framework/core/support/GeneratedTexts.h"

#include "core/attributes/Attributes.h"
#include "core/archives/BinaryArchive.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

using Testing::asXmlKeepsIt;
using Testing::generatedTexts;
using Testing::hexUnits;
using Testing::unitsOf;
using Testing::withoutLoneSurrogates;

// Saves the list with archive type A under the root Texts, then loads the written bytes with a
// fresh archive of the same type; a failed save returns false before any read.
template <class A>
bool roundTrip (const Attributes& list, Attributes& result)
{
    AutoPtr<MemoryStream> stream = makeAuto<MemoryStream> ();
    A writer (stream);
    // The save method takes a non-const list, so the const is cast away; the list is only written
    // out.
    if (!writer.saveAttributes ("Texts", const_cast<Attributes&> (list)))
        return false;
    // The second stream covers the first stream's buffer, which stays alive because stream lives
    // until the function returns.
    AutoPtr<MemoryStream> written = makeAuto<MemoryStream> (const_cast<void*> (stream->getBuffer ()), stream->getSize ());
    A reader (written);
    return reader.loadAttributes ("Texts", result);
}

TEST (TextRoundTrip, EveryClassOfTextSurvivesBothArchives)
{
    for (const auto& text : generatedTexts ())
    {
        SCOPED_TRACE (text.name);
        AutoPtr<Attributes> list = makeAuto<Attributes> ();
        list->setAttribute ("value", Variant (Testing::toString (text.units), true), 0);

        AutoPtr<Attributes> fromXml = makeAuto<Attributes> ();
        ASSERT_TRUE (roundTrip<XmlArchive> (*list, *fromXml)) << "the XML archive wrote what it cannot read";
        String xmlText;
        EXPECT_TRUE (fromXml->getString ("value", xmlText));
        // The XML archive is held to what asXmlKeepsIt says survives XML; comparing hex units
        // makes a failure show each unit.
        EXPECT_EQ (hexUnits (unitsOf (xmlText)), hexUnits (asXmlKeepsIt (text.units)));

        AutoPtr<Attributes> fromBinary = makeAuto<Attributes> ();
        ASSERT_TRUE (roundTrip<BinaryArchive> (*list, *fromBinary));
        String binaryText;
        EXPECT_TRUE (fromBinary->getString ("value", binaryText));
        // The binary archive must return every unit except lone surrogates.
        EXPECT_EQ (hexUnits (unitsOf (binaryText)), hexUnits (withoutLoneSurrogates (text.units)));
    }
}

TEST (BinaryArchive, StoresTheWholeStringPastAZeroUnitOrALoneSurrogate)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {"zero unit", std::u16string (u"a\0b", 3), std::u16string (u"a\0b", 3)},
        {"lone high surrogate", std::u16string (u"a") + char16_t (0xD800) + u"z", u"a\uFFFDz"},
        {"lone low surrogate", std::u16string (u"a") + char16_t (0xDFFF), u"a\uFFFD"},
        {"pair", u"\U0001F600", u"\U0001F600"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Attributes> list = makeAuto<Attributes> ();
        list->setAttribute ("v", Variant (Testing::toString (c.text), true), 0);
        AutoPtr<Attributes> read = makeAuto<Attributes> ();
        ASSERT_TRUE (roundTrip<BinaryArchive> (*list, *read));
        String text;
        ASSERT_TRUE (read->getString ("v", text));
        EXPECT_EQ (hexUnits (unitsOf (text)), hexUnits (c.expected));
    }
}

} // namespace
} // namespace Tyx
