/*
 * Tests the XML parser by subclassing XmlContentParser and recording every callback as a line of
 * text. RecordingHandler::parseText wraps the document in a MemoryStream, calls parse, and then
 * flushes any pending character data, so each test compares a plain vector of event strings. The
 * cases cover: event order; built-in entities without a DOCTYPE, and their absence in standalone
 * documents; refusal of external entities and runaway expansion; namespace reporting; short reads
 * and block boundaries; error messages with line and column; handler aborts; one document per
 * parser; positions and encoding detection; the lifetime of texts handed to handlers; and linear
 * cost on very long tokens.
 */
#include "support/MemoryStream.h"
#include "support/Printers.h"

#include "tyx/TextLib.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/xml/XmlContentParser.h"
#include "xml/XmlEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tyx;
using Tyx::Testing::MemoryStream;
using Tyx::Testing::utf8;

namespace {

/// Records every event as a line of text; joins consecutive character data into one "text" event
/// but counts the pieces.
class RecordingHandler : public XmlContentParser
{
public:
    // The flag goes to the base parser. When it is set, element names arrive as "uri:local", xmlns
    // attributes turn into namespace events, and startNamespace and endNamespace are called.
    explicit RecordingHandler (bool namespaces = false) : XmlContentParser (namespaces) {}

    std::vector<std::string> events;
    // Collects characterData pieces until the next non-text event, so a run of text split over
    // several calls is recorded as one "text" event.
    std::u16string text;
    int characterCalls = 0;
    int abortAtStart = -1;          ///< answer 1 from this start element (0-based), -1 never
    std::string abortMessage;       ///< set with setErrorMessage before aborting
    int starts = 0;

    tresult startElement (const String& name, const IStringDictionary& attributes) override
    {
        // Flushing first puts any text that came before the tag into the events ahead of the tag.
        flushText ();
        std::string event = "start " + utf8 (name);
        for (int32 i = 0; i < attributes.count (); i++)
            event += " " + utf8 (attributes.keyAt (i)) + "=" + utf8 (attributes.valueAt (i));
        events.push_back (event);
        // The post-increment compares the 0-based index of this start element before counting it,
        // so abortAtStart 0 stops on the very first element.
        if (starts++ == abortAtStart)
        {
            // Setting a message is optional. Without one, an abort leaves the parser's error
            // message empty.
            if (!abortMessage.empty ())
                parser->setErrorMessage (String (abortMessage.c_str ()));
            // A nonzero result stops parsing, and parse then returns false.
            return 1;
        }
        return 0;
    }

    tresult endElement (const String& name) override
    {
        flushText ();
        events.push_back ("end " + utf8 (name));
        return 0;
    }

    // The units are not terminated, so exactly count of them are appended.
    tresult characterData (const uchar* chars, int32 count) override
    {
        characterCalls++;
        text.append (chars, static_cast<size_t> (count));
        return 0;
    }

    tresult processingInstruction (const String& target, const String& data) override
    {
        flushText ();
        events.push_back ("pi " + utf8 (target) + " " + utf8 (data));
        return 0;
    }

    // No flush here: namespace events come before the start element they belong to, with no text
    // between.
    tresult startNamespace (const String& prefix, const String& uri) override
    {
        events.push_back ("ns " + utf8 (prefix) + " " + utf8 (uri));
        return 0;
    }

    tresult endNamespace (const String& prefix) override
    {
        events.push_back ("endns " + utf8 (prefix));
        return 0;
    }

    bool parseText (const std::string& document)
    {
        MemoryStream stream (document);
        bool result = parse (stream);
        // Text at the end of a document is only recorded by this flush, since no later event
        // triggers one.
        flushText ();
        return result;
    }

    void flushText ()
    {
        if (!text.empty ())
            events.push_back ("text " + utf8 (text));
        text.clear ();
    }
};

std::string errorText (const XmlContentParser& parser)
{
    return utf8 (parser.getErrorMessage ());
}

} // namespace

TEST (XmlParser, ReportsElementsAttributesTextAndInstructionsInOrder)
{
    RecordingHandler handler;
    // The XML declaration and the comment produce no events, and attributes keep document order (b
    // before a). The character reference and the CDATA section join the plain "x" into one text
    // event, and an empty element gives a start and an end.
    ASSERT_TRUE (handler.parseText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- comments are not reported -->"
        "<root b=\"2\" a=\"1 &lt; 2\"><?tool run fast?><item>x&#65;<![CDATA[<raw>]]></item><empty/></root>"))
        << errorText (handler);
    const std::vector<std::string> expected = {
        "start root b=2 a=1 < 2", "pi tool run fast", "start item", "text xA<raw>", "end item",
        "start empty", "end empty", "end root",
    };
    EXPECT_EQ (handler.events, expected);
    EXPECT_TRUE (handler.getErrorMessage ().isEmpty ());
}

TEST (XmlParser, BuiltInEntitiesNeedNoDoctype)
{
    RecordingHandler handler;
    // &nbsp; resolves with no DOCTYPE and arrives in a single characterData call. events[0] is the
    // start of r, so the text is events[1].
    ASSERT_TRUE (handler.parseText ("<r>&nbsp;</r>")) << errorText (handler);
    EXPECT_EQ (handler.characterCalls, 1);
    EXPECT_EQ (handler.events[1], "text " + utf8 (std::u16string (1, char16_t (160))));

    struct Case { const char* entity; char16_t code; };
    const Case cases[] = {{"tab", 9}, {"nl", 10}, {"cr", 13}, {"copy", 169}, {"reg", 174}, {"euro", 8364},
                          {"trade", 8482}, {"amp", '&'}, {"apos", '\''}};
    for (const auto& c : cases)
    {
        RecordingHandler one;
        ASSERT_TRUE (one.parseText (std::string ("<r>&") + c.entity + ";</r>")) << c.entity << ": " << errorText (one);
        EXPECT_EQ (one.events[1], "text " + utf8 (std::u16string (1, c.code))) << c.entity;
    }
}

TEST (XmlParser, StandaloneDocumentsDoNotGetTheBuiltInEntities)
{
    RecordingHandler handler;
    // The built-in declarations are not supplied to a standalone document. Column 41 is 0-based:
    // the 38-character declaration plus "<r>" puts "&nbsp;" at offset 41.
    EXPECT_FALSE (handler.parseText ("<?xml version=\"1.0\" standalone=\"yes\"?><r>&nbsp;</r>"));
    EXPECT_EQ (errorText (handler), "An XML Reading Error occured in Line 1, Column 41: undefined entity");
}

TEST (XmlParser, ExternalDoctypeIsReplacedByTheBuiltInDeclarations)
{
    RecordingHandler handler;
    ASSERT_TRUE (handler.parseText ("<!DOCTYPE r SYSTEM \"file:///nonexistent/outside.dtd\"><r>&copy;&euro;</r>"))
        << errorText (handler);
    EXPECT_EQ (handler.events[1], "text \xc2\xa9\xe2\x82\xac");
}

TEST (XmlParser, NeverReadsExternalEntities)
{
    RecordingHandler handler;
    // The reference to the externally declared entity must fail, and no event may carry text from
    // the named file.
    EXPECT_FALSE (handler.parseText ("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>"));
    for (const auto& event : handler.events)
        EXPECT_EQ (event.find ("root:"), std::string::npos) << event;
    EXPECT_FALSE (handler.getErrorMessage ().isEmpty ());
}

TEST (XmlParser, RefusesEntityExpansionAttacks)
{
    // Ten levels of tenfold expansion: 10^10 copies of "lol" if nothing stopped it.
    std::string document = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 10; level++)
    {
        std::string previous = "&l" + std::to_string (level - 1) + ";";
        std::string value;
        for (int i = 0; i < 10; i++)
            value += previous;
        document += "<!ENTITY l" + std::to_string (level) + " \"" + value + "\">";
    }
    document += "]><r>&l10;</r>";

    RecordingHandler handler;
    EXPECT_FALSE (handler.parseText (document));
    // The refusal reason names amplification.
    EXPECT_NE (errorText (handler).find ("amplification"), std::string::npos) << errorText (handler);
}

TEST (XmlParser, NamespaceProcessingNamesElementsByUri)
{
    const char* document = "<a:x xmlns:a=\"u\"/>";
    RecordingHandler withNamespaces (true);
    ASSERT_TRUE (withNamespaces.parseText (document)) << errorText (withNamespaces);
    // With namespace processing the xmlns attribute disappears, and the names become the URI, a
    // colon and the local name.
    EXPECT_EQ (withNamespaces.events, (std::vector<std::string> {"ns a u", "start u:x", "end u:x", "endns a"}));

    RecordingHandler without (false);
    ASSERT_TRUE (without.parseText (document)) << errorText (without);
    // Without namespace processing the prefix stays in the name and xmlns:a is an ordinary
    // attribute.
    EXPECT_EQ (without.events, (std::vector<std::string> {"start a:x xmlns:a=u", "end a:x"}));

    RecordingHandler defaultNamespace (true);
    ASSERT_TRUE (defaultNamespace.parseText ("<x xmlns=\"v\"><y/></x>")) << errorText (defaultNamespace);
    EXPECT_EQ (defaultNamespace.events,
               (std::vector<std::string> {"ns  v", "start v:x", "start v:y", "end v:y", "end v:x", "endns "}));
}

TEST (XmlParser, TextOverBlockBoundariesArrivesInPiecesThatJoin)
{
    std::string content;
    // Words are added until the content reaches 20000 bytes, enough that the parser reports the
    // text in more than one piece.
    for (int i = 0; content.size () < 20000; i++)
        content += "word" + std::to_string (i) + " ";
    RecordingHandler handler;
    ASSERT_TRUE (handler.parseText ("<r>" + content + "</r>")) << errorText (handler);
    EXPECT_GT (handler.characterCalls, 1);
    ASSERT_EQ (handler.events.size (), 3u);
    EXPECT_EQ (handler.events[1], "text " + content);
}

TEST (XmlParser, ShortReadsDoNotChangeTheEvents)
{
    MemoryStream stream ("<r a=\"1\">some text<b/></r>");
    // The stream hands out at most 3 bytes per read. Splitting tokens that finely must still
    // produce the same events.
    stream.readChunk = 3;
    RecordingHandler handler;
    ASSERT_TRUE (handler.parse (stream)) << errorText (handler);
    handler.flushText ();
    EXPECT_EQ (handler.events, (std::vector<std::string> {"start r a=1", "text some text", "start b", "end b", "end r"}));
}

TEST (XmlParser, BrokenDocumentsNameLineColumnAndReason)
{
    struct Case { const char* document; const char* message; };
    const Case cases[] = {
        {"", "An XML Reading Error occured in Line 1, Column 0: no element found"},
        {"<a>\n  <b></a>", "An XML Reading Error occured in Line 2, Column 7: mismatched tag"},
        {"<a>\n<b>\n", "An XML Reading Error occured in Line 3, Column 0: no element found"},
        {"<a></a><b/>", "An XML Reading Error occured in Line 1, Column 7: junk after document element"},
        {"<a>&unknown;</a>", "An XML Reading Error occured in Line 1, Column 3: undefined entity"},
        {"<a x=\"1\" x=\"2\"/>", "An XML Reading Error occured in Line 1, Column 9: duplicate attribute"},
        {"<a>\n\n  <</a>", "An XML Reading Error occured in Line 3, Column 3: not well-formed (invalid token)"},
    };
    for (const auto& c : cases)
    {
        RecordingHandler handler;
        EXPECT_FALSE (handler.parseText (c.document)) << c.document;
        EXPECT_EQ (errorText (handler), c.message) << c.document;
    }
}

TEST (XmlParser, EntitiesInAttributeValuesMustBeDeclaredAsInText)
{
    struct Case
    {
        const char* name;
        std::string document;
        const char* event;      // the start event, or null when the document is refused
    };
    // Builds a UTF-16 document with a byte order mark: FF FE for little-endian, FE FF for
    // big-endian. Each unit is split into its low and high byte in the matching order.
    auto utf16 = [] (const std::u16string& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
        for (char16_t c : text)
        {
            const char low = static_cast<char> (c & 0xff), high = static_cast<char> (c >> 8);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    // A null event means the document must be refused. An undefined entity in an attribute must
    // fail exactly as it would in text, including inside a declared entity's value and in UTF-16
    // input.
    const Case cases[] = {
        {"undeclared", "<a v=\"x&unknown;y\"/>", nullptr},
        {"undeclared after a good one", "<a v=\"&lt;&nbsp;\" w=\"&nope;\"/>", nullptr},
        {"undeclared in UTF-16", utf16 (u"<a v=\"x&unknown;y\"/>", false), nullptr},
        {"undeclared in UTF-16 big-endian", utf16 (u"<a v=\"&unknown;\"/>", true), nullptr},
        {"undeclared inside a declared one", "<!DOCTYPE a [<!ENTITY e \"1&inner;2\">]><a v=\"&e;\"/>", nullptr},
        {"undeclared on an inner element", "<r><a v=\"&unknown;\"/></r>", nullptr},
        {"predefined and built-in", "<a v=\"&lt;&amp;&copy;\"/>", "start a v=<&\xc2\xa9"},
        {"character references", "<a v=\"&#65;&#x42;\"/>", "start a v=AB"},
        {"declared in the document", "<!DOCTYPE a [<!ENTITY e \"E\">]><a v=\"&e;\"/>", "start a v=E"},
        {"declared non-ASCII name", "<!DOCTYPE a [<!ENTITY \xc3\xa9 \"E\">]><a v=\"&\xc3\xa9;\"/>", "start a v=E"},
        {"declared in UTF-16", utf16 (u"<!DOCTYPE a [<!ENTITY \u00e9 \"E\">]><a v=\"&\u00e9;\"/>", false), "start a v=E"},
        {"ampersand only in text", "<a v=\"1\">&amp;</a>", "start a v=1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingHandler handler;
        const bool parsed = handler.parseText (c.document);
        if (!c.event)
        {
            EXPECT_FALSE (parsed);
            EXPECT_NE (errorText (handler).find ("undefined entity"), std::string::npos) << errorText (handler);
            // The element whose attribute fails must not be reported at all, so no recorded event
            // may contain "v=".
            EXPECT_EQ (std::count_if (handler.events.begin (), handler.events.end (),
                                      [] (const std::string& e) { return e.find ("v=") != std::string::npos; }),
                       0);
        }
        else
        {
            EXPECT_TRUE (parsed) << errorText (handler);
            ASSERT_FALSE (handler.events.empty ());
            EXPECT_EQ (handler.events[0], c.event);
        }
    }
}

TEST (XmlParser, HandlerAbortStopsEventsWithoutAMessage)
{
    RecordingHandler handler;
    handler.abortAtStart = 0;
    EXPECT_FALSE (handler.parseText ("<a><b/>text<c/></a>"));
    EXPECT_EQ (handler.events, (std::vector<std::string> {"start a"}));
    // A handler stop without a message leaves the error empty, so callers can tell it apart from a
    // broken document.
    EXPECT_TRUE (handler.getErrorMessage ().isEmpty ());

    // A handler's own reason survives the abort, also when the rest of the document is broken.
    RecordingHandler withReason;
    withReason.abortAtStart = 1;
    withReason.abortMessage = "unknown element b";
    // The abort on b comes before the broken tag is reached, so the handler's message is the one
    // reported.
    EXPECT_FALSE (withReason.parseText ("<a><b/><broken</a>"));
    EXPECT_EQ (errorText (withReason), "unknown element b");
}

TEST (XmlParser, ReadsOneDocumentPerParser)
{
    IXmlParser* parser = CreateXmlParser (0);
    ASSERT_NE (parser, nullptr);
    // Before any parse there is no position, and currentByteIndex answers -1.
    EXPECT_EQ (parser->currentByteIndex (), -1);
    MemoryStream first ("<a/>");
    EXPECT_EQ (parser->parse (first), kResultOk);
    EXPECT_TRUE (parser->errorMessage ().isEmpty ());
    MemoryStream second ("<a/>");
    // A parser reads only one document. A second parse fails with kResultFalse and an XML reading
    // error message.
    EXPECT_EQ (parser->parse (second), kResultFalse);
    EXPECT_NE (utf8 (parser->errorMessage ()).find ("An XML Reading Error occured in Line"), std::string::npos);

    void* object = nullptr;
    // queryInterface hands back the same object and adds a reference. The first release drops that
    // reference, and the second release drops the one from creation, reaching 0.
    EXPECT_EQ (parser->queryInterface (IXmlParser::iid, &object), kResultOk);
    EXPECT_EQ (object, parser);
    parser->release ();
    EXPECT_EQ (parser->release (), 0u);
}

TEST (XmlParser, PositionsDuringEvents)
{
    struct PositionHandler : XmlContentParser
    {
        std::vector<std::pair<uint64, int64>> positions;
        tresult startElement (const String&, const IStringDictionary&) override
        {
            // Taken inside the callback, the line is 1-based and the byte index is the 0-based
            // offset of the start tag.
            positions.push_back ({parser->currentLine (), parser->currentByteIndex ()});
            return 0;
        }
    } handler;
    MemoryStream stream ("<a>\n  <b/>\n</a>");
    ASSERT_TRUE (handler.parse (stream));
    EXPECT_EQ (handler.positions, (std::vector<std::pair<uint64, int64>> {{1, 0}, {2, 6}}));
}

TEST (XmlParser, DetectsTheEncodingFromTheByteOrderMark)
{
    std::string document = "\xff\xfe";
    // Following each byte with a zero, after the FF FE mark, yields UTF-16LE, so the byte E9
    // becomes unit U+00E9. The handler receives it as UTF-8.
    for (char c : std::string ("<r>\xe9</r>"))
    {
        document += c;
        document += '\0';
    }
    RecordingHandler handler;
    ASSERT_TRUE (handler.parseText (document)) << errorText (handler);
    EXPECT_EQ (handler.events[1], "text \xc3\xa9");
}

TEST (XmlParser, BuiltInDeclarationsText)
{
    // The argument picks the line end written after each declaration: 2 gives "\r", 1 gives "\r\n"
    // and 3 gives "\n". Each declaration in the first case is 20 characters, so 22 and 21 cover
    // one declaration plus its line end.
    EXPECT_STREQ (XmlEntities::getEntityDeclarations (2).str (),
                  "<!ENTITY tab \"&#9;\">\r<!ENTITY nl \"&#10;\">\r<!ENTITY cr \"&#13;\">\r"
                  "<!ENTITY nbsp \"&#160;\">\r<!ENTITY copy \"&#169;\">\r<!ENTITY reg \"&#174;\">\r"
                  "<!ENTITY euro \"&#8364;\">\r<!ENTITY trade \"&#8482;\">\r");
    EXPECT_STREQ (XmlEntities::getEntityDeclarations (1).subString (0, 22).str (), "<!ENTITY tab \"&#9;\">\r\n");
    EXPECT_STREQ (XmlEntities::getEntityDeclarations (3).subString (0, 21).str (), "<!ENTITY tab \"&#9;\">\n");
}

TEST (XmlContentParser, DefaultHandlerAcceptsEveryEvent)
{
    // The base class can parse on its own: its default callbacks accept every event, including
    // namespaces, instructions and CDATA.
    XmlContentParser parser (true);
    MemoryStream stream ("<?p d?><a xmlns=\"u\" k=\"v\">t<![CDATA[c]]></a>");
    EXPECT_TRUE (parser.parse (stream));
    EXPECT_TRUE (parser.getErrorMessage ().isEmpty ());

    void* object = nullptr;
    EXPECT_EQ (parser.queryInterface (IXmlContentHandler::iid, &object), kResultOk);
    // The interface pointer must be the parser seen as IXmlContentHandler. The release balances
    // the reference the query added.
    EXPECT_EQ (object, static_cast<IXmlContentHandler*> (&parser));
    parser.release ();
}

namespace {

/// Keeps the texts it is handed, as a handler that builds a tree does.
class KeepingHandler : public XmlContentParser
{
public:
    // Holds Strings by value, so each entry must keep the text it had when the callback handed it
    // over.
    std::vector<String> kept;

    tresult startElement (const String& name, const IStringDictionary& attributes) override
    {
        kept.push_back (name);
        for (int32 i = 0; i < attributes.count (); i++)
        {
            kept.push_back (attributes.keyAt (i));
            kept.push_back (attributes.valueAt (i));
        }
        return 0;
    }

    tresult endElement (const String& name) override
    {
        kept.push_back (name);
        return 0;
    }

    tresult processingInstruction (const String& target, const String& data) override
    {
        kept.push_back (target);
        kept.push_back (data);
        return 0;
    }
};

} // namespace

TEST (XmlParser, TextsKeptByTheHandlerKeepTheirValueAfterLaterEvents)
{
    // The parser reuses its event texts; a copy that a handler keeps must not change with the next event.
    KeepingHandler handler;
    MemoryStream stream (std::string ("<first a=\"1\" bb=\"22\"><?pi data?><second ccc=\"333\"/></first>"));
    ASSERT_TRUE (handler.parse (stream)) << errorText (handler);

    // The expected order is the element name, its attribute keys and values, the instruction
    // target and data, then the end names innermost first.
    const char* expected[] = {"first", "a", "1", "bb", "22", "pi", "data", "second", "ccc", "333", "second", "first"};
    ASSERT_EQ (handler.kept.size (), std::size (expected));
    for (size_t i = 0; i < handler.kept.size (); i++)
        EXPECT_EQ (utf8 (handler.kept[i]), expected[i]) << "text " << i;
}

TEST (XmlParser, ALongTokenIsReadInGrowingBlocksSoItsWorkStaysLinear)
{
    // expat scans an unfinished token again on every call: with blocks of a fixed size, twice the token would
    // cost twice the calls, each scanning twice as much. Counted here as the stream's reads (one call each).
    struct CountingStream : MemoryStream
    {
        using MemoryStream::MemoryStream;
        int reads = 0;
        int32 read (void* buffer, int32 size) override
        {
            reads++;
            return MemoryStream::read (buffer, size);
        }
    };
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        std::string (*document) (const std::string& filler);
    };
    const Case cases[] = {
        {"comment in the root", [] (const std::string& f) { return "<r><a/><!--" + f + "--><b/></r>"; }},
        {"comment before the root", [] (const std::string& f) { return "<?xml version=\"1.0\"?><!--" + f + "--><r/>"; }},
        {"attribute value", [] (const std::string& f) { return "<r><a v=\"" + f + "\"/></r>"; }},
        {"processing instruction", [] (const std::string& f) { return "<r><?pi " + f + "?></r>"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        int reads[2] = {};
        for (int doubled = 0; doubled < 2; doubled++)
        {
            // The filler is 1 MiB on the first pass and 2 MiB on the second, since the shift by
            // doubled multiplies 1 << 20 by two.
            CountingStream stream (c.document (std::string (size_t (1 << 20) << doubled, 'x')));
            RecordingHandler handler;
            ASSERT_TRUE (handler.parse (stream)) << errorText (handler);
            reads[doubled] = stream.reads;
        }
        // If read sizes grow with the token, doubling the filler adds only about one read, so a
        // margin of two is allowed. Fixed-size blocks would double the count.
        EXPECT_LE (reads[1], reads[0] + 2) << reads[0] << " reads for 1 MB, " << reads[1] << " for 2 MB";
    }
}
