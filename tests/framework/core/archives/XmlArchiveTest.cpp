// The XML archive: the documented example as its exact bytes and back, number-like strings, lists, ids, CDATA
// streams, conditional sections, and documents that must fail cleanly.

#include "core/boxed/Boxed.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/archives/XmlArchive.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "core/streams/MemoryStream.h"
#include "support/MemoryStream.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tyx {
namespace {

// The root element's name in the golden document.
constexpr const char* kRoot = "Tyx.XmlArchive";

// Flags are set on the archive before the save, and the buffer is copied out even when the save
// fails, so tests can check that nothing was written.
std::string saveXml (Attributes& list, const char* root, bool& saved, int32 flags = 0)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    XmlArchive archive (stream);
    archive.flags = flags;
    saved = archive.saveAttributes (root, list);
    return std::string (static_cast<const char*> (stream->getBuffer ()), stream->getSize ());
}

// The local copy gives the stream a writable pointer and lives until the load returns.
bool loadXml (const std::string& document, const char* root, Attributes& list, int32 flags = 0)
{
    std::string copy (document);
    AutoPtr<MemoryStream> stream (new MemoryStream (copy.data (), static_cast<uint32> (copy.size ())));
    XmlArchive archive (stream);
    archive.flags = flags;
    return archive.loadAttributes (root, list);
}

Variant boxedObject (Object* made) { return Variant (made->asUnknown ()); }

// Joins the ids in list order with commas and none before the first, so an entry with an empty id
// shows as two commas in a row.
std::string ids (const Attributes& list)
{
    std::string result;
    for (int32 i = 0; i < list.count (); i++)
        result += std::string (i ? "," : "") + list.getEntryAt (i)->getID ().str ();
    return result;
}

/// The documented example: name, gain, a queue of two boxed strings and a boxed date-time.
AutoPtr<Attributes> example ()
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("name", Variant (String ("Main"), true), 0);
    list->setAttribute ("gain", Variant (0.5), 0);
    list->queueAttribute ("items", boxedObject (new Boxed::String ("a")), IAttributeList::kAdopt);
    list->queueAttribute ("items", boxedObject (new Boxed::String ("b")), IAttributeList::kAdopt);
    // In the golden text these fields come out zero-padded, with three digits for the
    // milliseconds.
    DateTime when;
    when.year = 2026;
    when.month = 12;
    when.day = 14;
    when.hour = 9;
    when.minute = 5;
    when.second = 7;
    when.millisecond = 42;
    list->setAttribute ("when", boxedObject (new Boxed::DateTime (when)), IAttributeList::kAdopt);
    return list;
}

TEST (XmlArchive, WritesTheDocumentedExampleByteForByte)
{
    AutoPtr<Attributes> list (example ());
    bool saved = false;
    const std::string written = saveXml (*list, kRoot, saved);
    ASSERT_TRUE (saved);
    // The writer's UTF-8 declaration (after its byte order mark), one tab a level, a carriage return a line.
    const std::string golden =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
        "<Tyx.XmlArchive name=\"Main\" gain=\"0.5\">\r"
        "\t<List x:id=\"items\">\r"
        "\t\t<String text=\"a\"/>\r"
        "\t\t<String text=\"b\"/>\r"
        "\t</List>\r"
        "\t<DateTime x:id=\"when\" time=\"2026/12/14 09:05:07.042\"/>\r"
        "</Tyx.XmlArchive>\r";
    EXPECT_EQ (written, golden);
}

TEST (XmlArchive, ReadsTheDocumentedExampleBack)
{
    AutoPtr<Attributes> list (example ());
    bool saved = false;
    const std::string written = saveXml (*list, kRoot, saved);
    ASSERT_TRUE (saved);

    AutoPtr<Attributes> read (new Attributes);
    ASSERT_TRUE (loadXml (written, kRoot, *read));
    // Ids come back in the order they were saved, with the queue and the date-time after the
    // attributes.
    EXPECT_EQ (ids (*read), "name,gain,items,when");
    Variant value;
    ASSERT_TRUE (read->getAttribute (value, "name"));
    EXPECT_TRUE (value.isString ());
    ASSERT_TRUE (read->getAttribute (value, "gain"));
    // 0.5 was written as text and must read back as a float, not as a string.
    EXPECT_TRUE (value.isFloat ());
    EXPECT_EQ (value.getFloat (), 0.5);
    auto* queue = read->getObject<AttributeQueue> ("items");
    ASSERT_NE (queue, nullptr);
    ASSERT_EQ (queue->count (), 2);
    const char* texts[] = {"a", "b"};
    for (int32 i = 0; i < 2; i++)
    {
        auto* text = unknownCast<Boxed::String> (static_cast<Attribute*> (queue->at (i))->getValue ().getObject ());
        ASSERT_NE (text, nullptr) << i;
        EXPECT_EQ (text->getText (), String (texts[i])) << i;
    }
    auto* when = read->getObject<Boxed::DateTime> ("when");
    ASSERT_NE (when, nullptr);
    EXPECT_EQ (when->getValue ().year, 2026);
    EXPECT_EQ (when->getValue ().millisecond, 42);

    // Written again, the same bytes.
    EXPECT_EQ (saveXml (*read, kRoot, saved), written);
}

struct ValueCase
{
    const char* what;
    Variant value;
    const char* attribute;      ///< as it stands in the document (UTF-8)
    // The Variant expected after loading, which can differ in type from value.
    Variant readBack;
};

TEST (XmlArchive, MarksStringsThatWouldReadBackAsOtherNumbers)
{
    // A string that itself begins with the mark U+FFF9.
    const uchar marked[] = {0xFFF9, 'x', 0};
    const ValueCase cases[] = {
        {"leading zeros stay a string", Variant (String ("007"), true), "s=\"\xEF\xBF\xB9" "007\"", Variant (String ("007"), true)},
        {"exponent stays a string", Variant (String ("1e3"), true), "s=\"\xEF\xBF\xB9" "1e3\"", Variant (String ("1e3"), true)},
        {"a string that is its number's text", Variant (String ("7"), true), "s=\"7\"", Variant (int64 (7))},
        {"plain text", Variant (String ("Main"), true), "s=\"Main\"", Variant (String ("Main"), true)},
        {"a string that begins with the mark", Variant (String (marked), true), "s=\"\xEF\xBF\xB9\xEF\xBF\xB9x\"",
         Variant (String (marked), true)},
        {"integer", Variant (int64 (-12)), "s=\"-12\"", Variant (int64 (-12))},
        {"double", Variant (2.25), "s=\"2.25\"", Variant (2.25)},
        {"escaped text", Variant (String ("a<b&\"c\""), true), "s=\"a&lt;b&amp;&quot;c&quot;\"", Variant (String ("a<b&\"c\""), true)},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        list->setAttribute ("s", c.value, 0);
        bool saved = false;
        const std::string written = saveXml (*list, "R", saved);
        EXPECT_TRUE (saved) << c.what;
        // Only the attribute's text is searched for, so a case does not depend on the rest of the
        // document.
        EXPECT_NE (written.find (c.attribute), std::string::npos) << c.what << ": " << written;

        AutoPtr<Attributes> read (new Attributes);
        ASSERT_TRUE (loadXml (written, "R", *read)) << c.what;
        Variant value;
        ASSERT_TRUE (read->getAttribute (value, "s")) << c.what;
        // The type is checked as well as the value, so the int64 read back for 7 is told apart
        // from a string.
        EXPECT_EQ (value.getType (), c.readBack.getType ()) << c.what;
        EXPECT_TRUE (value == c.readBack) << c.what;
    }
}

TEST (XmlArchive, WritesEmptyListsAndQueuesWithoutElements)
{
    AutoPtr<Attributes> empty (new Attributes);
    bool saved = false;
    std::string written = saveXml (*empty, "R", saved);
    EXPECT_TRUE (saved);
    // An empty list writes its root as one self-closing element.
    EXPECT_NE (written.find ("<R/>"), std::string::npos) << written;

    AutoPtr<Attributes> withQueue (new Attributes);
    withQueue->setAttribute ("items", boxedObject (new AttributeQueue), IAttributeList::kAdopt);
    written = saveXml (*withQueue, "R", saved);
    EXPECT_TRUE (saved);
    EXPECT_NE (written.find ("<R>"), std::string::npos) << written;
    EXPECT_NE (written.find ("</R>"), std::string::npos) << written;
    // An empty queue writes no List element, yet the root still gets separate opening and closing
    // tags.
    EXPECT_EQ (written.find ("List"), std::string::npos) << written;
}

TEST (XmlArchive, ReadsListsIdsAndNestedAttributes)
{
    // Extra attributes on a List, an unknown element inside it and an element of an unregistered
    // class are dropped; a List without an id and a bare element both land under the empty id.
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<R a=\"1\">"
        "<List x:id=\"items\" ignored=\"yes\"><String text=\"a\"/><Unknown/><String text=\"b\"/></List>"
        "<List><String text=\"c\"/></List>"
        "<String text=\"d\"/>"
        "<Attributes x:id=\"inner\" n=\"3\"><String x:id=\"s\" text=\"e\"/></Attributes>"
        "<NoSuchClass x:id=\"dropped\"/>"
        "</R>";
    AutoPtr<Attributes> list (new Attributes);
    ASSERT_TRUE (loadXml (document, "R", *list));
    // The empty id appears once, between items and inner: the bare String joins the queue that the
    // List without an id started.
    EXPECT_EQ (ids (*list), "a,items,,inner");

    auto* items = list->getObject<AttributeQueue> ("items");
    ASSERT_NE (items, nullptr);
    EXPECT_EQ (items->count (), 2) << "the unknown element is dropped";
    auto* anonymous = list->getObject<AttributeQueue> ("");
    ASSERT_NE (anonymous, nullptr);
    EXPECT_EQ (anonymous->count (), 2) << "a List without an id and a bare element both queue under the empty id";

    auto* inner = list->getObject<Attributes> ("inner");
    ASSERT_NE (inner, nullptr);
    // An Attributes element reads as an Attributes object whose XML attributes and child elements
    // with ids become its entries.
    EXPECT_TRUE (inner->isClass (Attributes::metaClass));
    EXPECT_EQ (ids (*inner), "n,s");
    EXPECT_NE (inner->getObject<Boxed::String> ("s"), nullptr);
}

TEST (XmlArchive, CollectsAndWritesCDataStreams)
{
    // Plain text and a CDATA section in one element are joined into a single text.
    const std::string document = "<R><Attributes x:id=\"doc\">text <![CDATA[<raw>]]></Attributes></R>";
    AutoPtr<Attributes> list (new Attributes);
    ASSERT_TRUE (loadXml (document, "R", *list, XmlArchive::kCDataStreams));
    auto* doc = list->getObject<Attributes> ("doc");
    ASSERT_NE (doc, nullptr);
    Variant value;
    ASSERT_TRUE (doc->getAttribute (value, "CDATA"));
    UnknownPtr<IMemoryStream> memory (value.getObject ());
    ASSERT_TRUE (memory);
    const String expected ("text <raw>");
    // The stream holds the text as 16-bit units, so its size is twice the unit count: "text <raw>"
    // has 10 units and 20 bytes.
    ASSERT_EQ (memory->getSize (), static_cast<uint32> (expected.length () * 2));
    EXPECT_EQ (String ().appendChars (static_cast<const uchar*> (memory->getBuffer ()), expected.length ()), expected);

    // Without the flag the text is not collected.
    AutoPtr<Attributes> plain (new Attributes);
    ASSERT_TRUE (loadXml (document, "R", *plain));
    // The doc element is read either way, so its pointer is used without a check; only the CDATA
    // entry depends on the flag.
    EXPECT_FALSE (plain->getObject<Attributes> ("doc")->contains ("CDATA"));

    // Written with the flag, the stream becomes a CDATA section; without it, the entry is left out.
    bool saved = false;
    // doc saved on its own writes its stream back as one CDATA section.
    const std::string written = saveXml (*doc, "R", saved, XmlArchive::kCDataStreams);
    EXPECT_TRUE (saved);
    EXPECT_NE (written.find ("<![CDATA[text <raw>]]>"), std::string::npos) << written;
    const std::string skipped = saveXml (*doc, "R", saved);
    EXPECT_TRUE (saved);
    EXPECT_EQ (skipped.find ("CDATA"), std::string::npos) << skipped;

    // A "CDATA" object without a stream fails the save, and nothing is written.
    AutoPtr<Attributes> wrong (new Attributes);
    wrong->setAttribute ("CDATA", boxedObject (new Boxed::String ("x")), IAttributeList::kAdopt);
    // The output is empty, so nothing remains of the root element begun before the bad entry.
    EXPECT_TRUE (saveXml (*wrong, "R", saved, XmlArchive::kCDataStreams).empty ());
    EXPECT_FALSE (saved);
}

TEST (XmlArchive, DeclaresTheNamespaceOnceOnTheRoot)
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("a", Variant (int64 (1)), 0);
    auto* inner = new Attributes;
    inner->setAttribute ("b", Variant (int64 (2)), 0);
    list->setAttribute ("inner", boxedObject (inner), IAttributeList::kAdopt);
    bool saved = false;
    const std::string written = saveXml (*list, "R", saved, XmlArchive::kDeclareNamespace);
    ASSERT_TRUE (saved);
    // kNamespaceURI is the archive's own constant, so the test does not depend on its text.
    const std::string declaration = std::string ("xmlns:x=\"") + XmlArchive::kNamespaceURI + "\"";
    // The declaration comes first on the root element, before the list's own attributes.
    EXPECT_NE (written.find ("<R " + declaration + " a=\"1\">"), std::string::npos) << written;

    // Read back, the declaration is an entry of the list; saving that list again does not repeat it.
    AutoPtr<Attributes> read (new Attributes);
    ASSERT_TRUE (loadXml (written, "R", *read));
    EXPECT_TRUE (read->contains ("xmlns:x"));
    const std::string again = saveXml (*read, "R", saved, XmlArchive::kDeclareNamespace);
    ASSERT_TRUE (saved);
    // The read list now holds xmlns:x as an entry, yet saving it gives the same bytes, so the
    // declaration is not written twice.
    EXPECT_EQ (again, written);
    AutoPtr<Attributes> third (new Attributes);
    // The document saved a second time must still load.
    EXPECT_TRUE (loadXml (again, "R", *third));
}

TEST (XmlArchive, LeavesOutConditionalSectionsThatDoNotApply)
{
    // A platform instruction naming no known platform starts a section that is skipped up to the
    // empty instruction; reading resumes after it.
    const std::string document =
        "<R a=\"1\"><?platform nosuchplatform?><String x:id=\"skipped\" text=\"x\"/><?platform?>"
        "<String x:id=\"kept\" text=\"y\"/></R>";
    AutoPtr<Attributes> list (new Attributes);
    ASSERT_TRUE (loadXml (document, "R", *list));
    EXPECT_EQ (ids (*list), "a,kept");
}

struct BrokenDocument
{
    const char* what;
    std::string document;
};

TEST (XmlArchive, FailsCleanlyOnBrokenDocuments)
{
    // 1000 nested Attributes elements, well-formed but deeper than the nesting cap.
    std::string deep = "<R>";
    for (int32 i = 0; i < 1000; i++)
        deep += "<Attributes>";
    for (int32 i = 0; i < 1000; i++)
        deep += "</Attributes>";
    deep += "</R>";
    const BrokenDocument cases[] = {
        {"other root", "<S a=\"1\"/>"},
        {"root differs in letter case", "<r/>"},
        {"not well-formed", "<R><String></R>"},
        {"empty document", ""},
        {"truncated", "<R a=\"1\"><List x:id=\"i\"><String text=\"a\"/>"},
        {"nesting past the cap", deep},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        list->setAttribute ("before", Variant (int64 (1)), 0);
        EXPECT_FALSE (loadXml (c.document, "R", *list)) << c.what;
        // Only the wrong root is checked for leaving the list untouched; the other cases may fail
        // after entries have been added.
        if (std::string (c.what) == "other root")
        {
            EXPECT_EQ (ids (*list), "before") << "nothing read before the root";
        }
    }
}

TEST (XmlArchive, SavesNothingWhenTheListCannotBeWritten)
{
    const std::function<void (Attributes&)> cases[] = {
        [] (Attributes& l) { l.queueAttribute ("plain", Variant (int64 (1)), 0); },
        [] (Attributes& l) { l.setAttribute ("self", Variant (l.asUnknown ()), 0); },
        [] (Attributes& l) { l.setAttribute ("not a name", Variant (int64 (1)), 0); },
    };
    int32 index = 0;
    for (const auto& fill : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        fill (*list);
        // Starting at true shows that the failed save cleared the flag itself.
        bool saved = true;
        EXPECT_TRUE (saveXml (*list, "R", saved).empty ()) << index;
        EXPECT_FALSE (saved) << index;
        index++;
    }
}

TEST (XmlArchive, ASaveFailsWhenTheStreamTakesOnlyAPartOfAWrite)
{
    // A stream that takes fewer bytes than asked ran out of room; the archive must not go on as if it had not.
    AutoPtr<Testing::MemoryStream> stream (new Testing::MemoryStream);
    stream->writeChunk = 16;
    XmlArchive archive (stream);
    // The example document runs far past 16 bytes, as its golden text above shows.
    EXPECT_FALSE (archive.saveAttributes (kRoot, *example ()));
}

} // namespace
} // namespace Tyx
