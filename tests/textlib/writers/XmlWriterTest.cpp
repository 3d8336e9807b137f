/*
 * Tests for the XML writer and the plain text writer that CreateXmlWriter and CreateTextWriter
 * return. Each test opens a document over an in-memory stream, writes through the writer's calls,
 * ends the document and compares the stream's bytes with an expected string. OpenDocument strips
 * the UTF-8 mark and declaration, so most expectations show only the body. Other tests cover the
 * encodings and their byte order marks, refusals before a document is open, start tag wrapping and
 * failure on a full stream. The round-trip tests read the output back with an XmlContentParser
 * subclass that records its events; one test checks each encoding against the bytes the text
 * encoders make directly.
 */
#include "support/MemoryStream.h"
#include "support/Printers.h"
#include "support/Text.h"

#include "encodings/TextCoders.h"
#include "transform/TransformStream.h"

#include "tyx/TextLib.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/writers/IXmlWriter.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/xml/XmlContentParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tyx;
using Tyx::Testing::fromUnits;
using Tyx::Testing::MemoryStream;
using Tyx::Testing::utf8;

namespace {

// Written before the declaration in every UTF-8 document these tests open, so body() expects it
// first.
const std::string kXmlUtf8Mark = "\xef\xbb\xbf";
// The writer ends each line with a lone carriage return, never a line feed, as every expected body
// below shows.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r";

// Keys and values go in in the order given, and the expected strings below show the writer
// emitting attributes in that same order.
AutoPtr<IStringDictionary> attributes (std::initializer_list<std::pair<const char*, const char*>> entries)
{
    AutoPtr<IStringDictionary> dictionary (CreateStringDictionary ());
    for (const auto& [key, value] : entries)
        dictionary->append (String (key), String (value));
    return dictionary;
}

/// An XML writer with an open UTF-8 document over a memory stream.
struct OpenDocument
{
    AutoPtr<IXmlWriter> writer {CreateXmlWriter ()};
    AutoPtr<MemoryStream> stream {new MemoryStream};

    OpenDocument ()
    {
        // Failure is recorded as a non-fatal expectation, so the test goes on and fails again on
        // the body's prefix check.
        EXPECT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    }

    /// What follows the byte order mark and the declaration, after the document was closed.
    std::string body ()
    {
        // Ends the document, so body() can be called only once, after the last write of a test.
        EXPECT_EQ (writer->endDocument (), kResultOk);
        std::string bytes = stream->text ();
        const std::string prefix = kXmlUtf8Mark + kDeclaration;
        // Any test using OpenDocument checks the mark and UTF-8 declaration here without repeating
        // them.
        EXPECT_EQ (bytes.substr (0, prefix.size ()), prefix);
        // The min keeps substr from throwing when the stream is shorter than the prefix, for
        // example when beginDocument failed; the body is then empty.
        return bytes.substr (std::min (prefix.size (), bytes.size ()));
    }
};

// Gives each UTF-16 unit as two bytes with no byte order mark, low byte first unless bigEndian;
// for example u'A' (0x41) gives 41 00, or 00 41 when big-endian.
std::string utf16Bytes (const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (char16_t c : text)
    {
        char low = static_cast<char> (c & 0xff);
        char high = static_cast<char> (c >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

TEST (XmlWriter, SettingsFileExampleByteForByte)
{
    OpenDocument document;
    IXmlWriter& writer = *document.writer;
    // A null dictionary writes the tag without attributes; false leaves the element open, so depth
    // becomes 1.
    EXPECT_EQ (writer.startElement (String ("Settings"), nullptr, false), kResultOk);
    // true closes the tag at once with "/>", and it is indented by one tab because it sits at
    // depth 1; the ampersand in the value becomes &amp;.
    EXPECT_EQ (writer.startElement (String ("Section"), attributes ({{"path", "a&b"}}), true), kResultOk);
    EXPECT_EQ (writer.endElement (String ("Settings")), kResultOk);
    EXPECT_EQ (document.body (), "<Settings>\r\t<Section path=\"a&amp;b\"/>\r</Settings>\r");
}

TEST (XmlWriter, ListExampleWithAndWithoutIndentation)
{
    // The same calls run twice; the only difference in output is the tab in front of each child
    // line.
    for (bool indent : {true, false})
    {
        OpenDocument document;
        IXmlWriter& writer = *document.writer;
        writer.setIndent (indent);
        EXPECT_EQ (writer.startElement (String ("list"), attributes ({{"a", "1 < 2"}}), false), kResultOk);
        // An open, non-empty start element raises the depth by one and the matching endElement
        // lowers it again.
        EXPECT_EQ (writer.depth (), 1);
        EXPECT_EQ (writer.writeElement (String ("item"), String ("x")), kResultOk);
        // The comment text is padded with one space on each side inside "<!--" and "-->".
        EXPECT_EQ (writer.writeComment (String ("note")), kResultOk);
        EXPECT_EQ (writer.endElement (String ("list")), kResultOk);
        EXPECT_EQ (writer.depth (), 0);
        const std::string tab = indent ? "\t" : "";
        EXPECT_EQ (document.body (),
                   "<list a=\"1 &lt; 2\">\r" + tab + "<item>x</item>\r" + tab + "<!-- note -->\r</list>\r")
            << "indent " << indent;
    }
}

// Each case begins a document in one encoding and writes a single empty element, so the whole
// stream is just the mark, the declaration and "<r/>".
TEST (XmlWriter, DeclaresTheEncodingAndWritesItsByteOrderMark)
{
    struct Case { uint32 encoding; std::string expected; };
    // Both UTF-16 byte orders declare "UTF-16"; only the byte order mark tells them apart.
    const std::u16string declaration = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<r/>\r";
    const Case cases[] = {
        {0, "\xff\xfe" + utf16Bytes (declaration, false)},
        {TextEncoding::kUTF16LE, "\xff\xfe" + utf16Bytes (declaration, false)},
        {TextEncoding::kUTF16BE, "\xfe\xff" + utf16Bytes (declaration, true)},
        {TextEncoding::kASCII, "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\r<r/>\r"},
        {TextEncoding::kLatin1, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r<r/>\r"},
    };
    for (const auto& c : cases)
    {
        AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
        AutoPtr<MemoryStream> stream (new MemoryStream);
        ASSERT_EQ (writer->beginDocument (stream, c.encoding), kResultOk) << std::hex << c.encoding;
        writer->startElement (String ("r"), nullptr, true);
        EXPECT_EQ (writer->endDocument (), kResultOk);
        EXPECT_EQ (stream->text (), c.expected) << std::hex << c.encoding;
    }

    // beginDocument refuses each of these with kInvalidArgument; the writer then stays closed, so
    // a write returns kUnexpected and the stream stays empty.
    const uint32 refusedEncodings[] = {TextEncoding::kMacRoman, TextEncoding::kWindowsLatin1, TextEncoding::kDOSLatinUS,
                                       TextEncoding::kSystem, Encoding::fourCharCode ("????")};
    for (uint32 refused : refusedEncodings)
    {
        AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
        AutoPtr<MemoryStream> stream (new MemoryStream);
        EXPECT_EQ (writer->beginDocument (stream, refused), kInvalidArgument) << std::hex << refused;
        EXPECT_EQ (writer->writeLine (String ("x")), kUnexpected);
        EXPECT_TRUE (stream->text ().empty ());
    }
}

TEST (XmlWriter, ClosedWriterRefusesToWriteButStillEncodes)
{
    AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
    // A writer that was never opened refuses every write with kUnexpected; depth stays 0 and
    // endDocument still reports success.
    EXPECT_EQ (writer->writeLine (String ("x")), kUnexpected);
    EXPECT_EQ (writer->writeRaw (String ("x"), true), kUnexpected);
    EXPECT_EQ (writer->startElement (String ("a"), nullptr, false), kUnexpected);
    EXPECT_EQ (writer->endElement (String ("a")), kUnexpected);
    EXPECT_EQ (writer->writeElement (String ("a"), String ("x")), kUnexpected);
    EXPECT_EQ (writer->writeComment (String ("x")), kUnexpected);
    EXPECT_EQ (writer->writeDocType (String ("a"), String (), String (), String ()), kUnexpected);
    EXPECT_EQ (writer->writeCDATA (nullptr), kUnexpected);
    EXPECT_EQ (writer->depth (), 0);
    EXPECT_EQ (writer->endDocument (), kResultOk);

    String encoded;
    // Encoding works without an open document; the tab becomes the named reference &tab;, not a
    // numeric one.
    EXPECT_EQ (writer->encode (encoded, String ("<a\t>")), kResultOk);
    EXPECT_EQ (utf8 (encoded), "&lt;a&tab;&gt;");
    MutableCString ascii;
    String accented;
    accented.appendChars (u"\u00e9&", 2);
    // The C string output holds only ASCII, so é (code 233) becomes the decimal reference &#233;.
    EXPECT_EQ (writer->encodeToCString (ascii, accented), kResultOk);
    EXPECT_STREQ (ascii.str (), "&#233;&amp;");
    String decoded;
    // Known references are decoded, the hex one &#x41; giving 'A'; an ampersand followed by a
    // space is not a reference and stays as it is.
    EXPECT_EQ (writer->decode (decoded, String ("&lt;&#x41; & more")), kResultOk);
    EXPECT_EQ (utf8 (decoded), "<A & more");
}

TEST (XmlWriter, SecondBeginDocumentKeepsTheFirst)
{
    OpenDocument document;
    AutoPtr<MemoryStream> other (new MemoryStream);
    // A second beginDocument while a document is open returns kUnexpected; a refused encoding
    // still yields kInvalidArgument.
    EXPECT_EQ (document.writer->beginDocument (other, TextEncoding::kUTF8), kUnexpected);
    EXPECT_EQ (document.writer->beginDocument (other, TextEncoding::kMacRoman), kInvalidArgument);
    // The line reaches the first stream, which shows the refused calls changed nothing; at depth 0
    // the line has no indentation.
    document.writer->writeLine (String ("still here"));
    EXPECT_EQ (document.body (), "still here\r");
    EXPECT_TRUE (other->text ().empty ());
}

TEST (XmlWriter, WritesTheDocumentType)
{
    struct Case { const char* publicId; const char* systemId; const char* subset; const char* expected; };
    // An empty string counts as absent. With public and system ids, the system id goes on a new
    // line after two spaces; a system id alone uses SYSTEM; with neither the name is followed by
    // one space, and an internal subset comes after two spaces inside brackets.
    const Case cases[] = {
        {"-//W3C//DTD HTML 4.01 Transitional//EN", "", "",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r"},
        {"-//W3C//DTD HTML 4.01//EN", "http://www.w3.org/TR/html4/strict.dtd", "",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"\r  \"http://www.w3.org/TR/html4/strict.dtd\">\r"},
        {"", "local.dtd", "", "<!DOCTYPE html SYSTEM \"local.dtd\">\r"},
        {"", "", "", "<!DOCTYPE html >\r"},
        {"", "", "<!ENTITY x \"y\">", "<!DOCTYPE html  [\r<!ENTITY x \"y\">]>\r"},
    };
    for (const auto& c : cases)
    {
        OpenDocument document;
        EXPECT_EQ (document.writer->writeDocType (String ("html"), String (c.publicId), String (c.systemId),
                                                  String (c.subset)),
                   kResultOk);
        EXPECT_EQ (document.body (), c.expected) << c.expected;
    }
}

TEST (XmlWriter, WrapsLongStartTagsBeforeTheLastAttribute)
{
    // The attribute ' k1="' is 5 units, then 44 v's and the closing quote, which makes 50.
    const std::string fifty (44, 'v');    // " k1=\"" + 44 + "\"" is 50 units
    // "<e" + two attributes of 50 units reaches 102 before the third: the third goes on a new line.
    {
        OpenDocument document;
        // "<e" is 2 units, so after two attributes the tag is 102 units long, past 100. The third
        // attribute therefore starts a new line indented by three spaces.
        document.writer->startElement (String ("e"), attributes ({{"k1", fifty.c_str ()}, {"k2", fifty.c_str ()},
                                                                  {"k3", "x"}}), true);
        EXPECT_EQ (document.body (),
                   "<e k1=\"" + fifty + "\" k2=\"" + fifty + "\"\r   k3=\"x\"/>\r");
    }
    // Only the last attribute reaches 100: no wrap.
    {
        OpenDocument document;
        // After the first attribute the tag is only 52 units long, so the second one stays on the
        // line even though the tag reaches 102 with it.
        document.writer->startElement (String ("e"), attributes ({{"k1", fifty.c_str ()}, {"k2", fifty.c_str ()}}),
                                       false);
        document.writer->endElement (String ("e"));
        EXPECT_EQ (document.body (), "<e k1=\"" + fifty + "\" k2=\"" + fifty + "\">\r</e>\r");
    }
    // Inside an element the continuation line keeps the indentation too.
    {
        OpenDocument document;
        document.writer->startElement (String ("root"), nullptr, false);
        document.writer->startElement (String ("e"), attributes ({{"k1", fifty.c_str ()}, {"k2", fifty.c_str ()},
                                                                  {"k3", "x"}}), true);
        document.writer->endElement (String ("root"));
        // The continuation line starts with the element's tab, then the three spaces.
        EXPECT_EQ (document.body (), "<root>\r\t<e k1=\"" + fifty + "\" k2=\"" + fifty + "\"\r\t   k3=\"x\"/>\r</root>\r");
    }
}

TEST (XmlWriter, DepthAndRawText)
{
    OpenDocument document;
    IXmlWriter& writer = *document.writer;
    // endElement at depth 0 is not refused: it writes the end tag and takes the depth to -1.
    EXPECT_EQ (writer.endElement (String ("x")), kResultOk);
    EXPECT_EQ (writer.depth (), -1);
    // A tab in line text becomes &tab;.
    writer.writeLine (String ("a\tb"));                          // no indentation below depth 1
    writer.writeElement (String ("e"), String ("& stays"));      // not escaped
    // false writes the text with no line end, so the next raw text continues the same line; true
    // adds the carriage return.
    writer.writeRaw (String ("<raw>"), false);
    writer.writeRaw (String ("&"), true);
    EXPECT_EQ (document.body (), "</x>\ra&tab;b\r<e>& stays</e>\r<raw>&\r");
}

TEST (XmlWriter, CDataSections)
{
    // content holds UTF-16 little-endian bytes; depth is how many elements are open around the
    // section.
    struct Case { std::string content; int depth; std::string expected; };
    const std::string tabs = "\t\t";
    const Case cases[] = {
        {"", 0, "<![CDATA[]]>\r"},
        {std::string ("a\0b\0c", 5), 0, "<![CDATA[ab]]>\r"},   // two units; the fifth byte is dropped
        {utf16Bytes (u"x]]>y", false), 0, "<![CDATA[x]]]]><![CDATA[>y]]>\r"},
        {utf16Bytes (u"]]]>]>", false), 0, "<![CDATA[]]]]]><![CDATA[>]>]]>\r"},
        {utf16Bytes (u"<raw & text>\u00e9", false), 2, tabs + "<a>\r<![CDATA[<raw & text>\xc3\xa9]]>\r" + tabs + "</a>\r"},
    };
    for (const auto& c : cases)
    {
        OpenDocument document;
        IXmlWriter& writer = *document.writer;
        // These x elements stay open when body() ends the document; they only set the depth.
        for (int i = 0; i < c.depth; i++)
            writer.startElement (String ("x"), nullptr, false);
        if (c.depth)
            writer.startElement (String ("a"), nullptr, false);
        AutoPtr<MemoryStream> content (new MemoryStream (c.content));
        content->position = c.content.size ();     // read from the start whatever the position
        EXPECT_EQ (writer.writeCDATA (content), kResultOk);
        if (c.depth)
            writer.endElement (String ("a"));
        std::string body = document.body ();
        if (c.depth)
            body = body.substr (body.find ("\t\t<a>"));
        // Only the expected prefix is compared, so nothing after it in the body is checked.
        EXPECT_EQ (body.substr (0, c.expected.size ()), c.expected) << c.expected;
    }
}

namespace {

/// The document's units as the coders' own transform turns them into bytes, with the encoding's mark: surrogate
/// pairs joined into one character, an unpaired half written as U+FFFD.
std::string encodedByTheCoders (const std::u16string& units, uint32 encoding)
{
    // Turns the units into code points first, because the encoders are fed 32-bit code points.
    std::vector<uint32> codes;
    for (size_t i = 0; i < units.size (); i++)
    {
        const uint32 c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // A high half followed by a low half makes one character, for example D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; any other surrogate unit becomes U+FFFD.
        if (high && i + 1 < units.size () && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            codes.push_back (0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00));
        else
            codes.push_back (c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
    }
    AutoPtr<TextEncoder> encoder;
    std::string mark;
    // Only UTF-8 and the two UTF-16 byte orders get a mark; any other encoding goes through the
    // ASCII encoder.
    switch (encoding)
    {
    case TextEncoding::kUTF8: encoder = adopt (new UTF8Encoder), mark = "\xef\xbb\xbf"; break;
    case TextEncoding::kUTF16LE: encoder = adopt (new UTF16Encoder (0)), mark = "\xff\xfe"; break;
    case TextEncoding::kUTF16BE: encoder = adopt (new UTF16Encoder (UTF16Encoder::kBigEndian)), mark = "\xfe\xff"; break;
    case TextEncoding::kLatin1: encoder = adopt (new Latin1Encoder); break;
    default: encoder = adopt (new ASCIIEncoder); break;
    }
    auto bytes = makeAuto<MemoryStream> ();
    auto transform = makeAuto<TransformWriter> ();
    EXPECT_EQ (transform->open (encoder, bytes), kResultOk);
    // Each code point is 4 bytes, and write must accept them all.
    const int32 size = static_cast<int32> (codes.size () * 4);
    EXPECT_EQ (transform->write (codes.data (), size), size);
    // close ends the transform, and the text is read from bytes only after it.
    EXPECT_EQ (transform->close (), kResultOk);
    return mark + bytes->text ();
}

} // namespace

TEST (XmlWriter, AwkwardTextsInEveryEncoding)
{
    // Each row's text goes into an attribute, a line and a CDATA section; the units the document must hold are
    // given, and the bytes of every encoding must be those that the coders make of them.
    struct Case
    {
        const char* name;
        // text is what goes in; attribute, line and cdata are the units the document must hold in
        // each place.
        std::u16string text, attribute, line, cdata;
    };
    const std::u16string longRun (700, u'x');      // crosses the streamer's 512-character blocks
    // In the control character row, U+0001, U+001F and the zero unit vanish. Tab, line feed and
    // carriage return become numeric references in attributes, named ones in lines and stay
    // literal in CDATA. U+FFFE becomes U+FFFD, and U+00A0 and the euro sign become named
    // references outside CDATA.
    const Case cases[] = {
        {"surrogate pair", u"a\xD83D\xDE00" u"b", u"a\xD83D\xDE00" u"b", u"a\xD83D\xDE00" u"b", u"a\xD83D\xDE00" u"b"},
        {"unpaired halves", u"x\xD800y\xDC00z\xDBFF", u"x\xD800y\xDC00z\xDBFF", u"x\xD800y\xDC00z\xDBFF",
         u"x\xD800y\xDC00z\xDBFF"},
        {"control characters", std::u16string (u"a\x01\x1F\tb\nc\rd\0e", 11), u"a&#9;b&#10;c&#13;de",
         u"a&tab;b&nl;c&cr;de", u"a\tb\nc\rde"},
        {"cdata end", u"a]]>b", u"a]]&gt;b", u"a]]&gt;b", u"a]]]]><![CDATA[>b"},
        {"quotes", u"say \"hi\" & 'bye' <", u"say &quot;hi&quot; &amp; &apos;bye&apos; &lt;",
         u"say &quot;hi&quot; &amp; &apos;bye&apos; &lt;", u"say \"hi\" & 'bye' <"},
        {"beyond ASCII", u"\u00e9\u00a0\u20ac\uFFFE\u0100", u"\u00e9&nbsp;&euro;\uFFFD\u0100",
         u"\u00e9&nbsp;&euro;\uFFFD\u0100", u"\u00e9\u00a0\u20ac\uFFFD\u0100"},
        {"non-BMP beside escapes", u"<\xD834\xDD1E&", u"&lt;\xD834\xDD1E&amp;", u"&lt;\xD834\xDD1E&amp;",
         u"<\xD834\xDD1E&"},
        {"long run then a pair", longRun + u"\xD83D\xDE00", longRun + u"\xD83D\xDE00", longRun + u"\xD83D\xDE00",
         longRun + u"\xD83D\xDE00"},
    };
    struct Encoding
    {
        uint32 code;
        const char16_t* name;
    };
    // The expected bytes come from the same coders, so for ASCII and Latin-1 a character they
    // cannot hold is expected in whatever form the encoder gives it.
    const Encoding encodings[] = {{TextEncoding::kUTF8, u"UTF-8"}, {TextEncoding::kUTF16LE, u"UTF-16"},
                                  {TextEncoding::kUTF16BE, u"UTF-16"}, {TextEncoding::kLatin1, u"ISO-8859-1"},
                                  {TextEncoding::kASCII, u"US-ASCII"}};
    for (const auto& c : cases)
        for (const auto& encoding : encodings)
        {
            SCOPED_TRACE (std::string (c.name) + " in " + utf8 (std::u16string (encoding.name)));
            AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
            auto stream = makeAuto<MemoryStream> ();
            ASSERT_EQ (writer->beginDocument (stream, encoding.code), kResultOk);
            AutoPtr<IStringDictionary> attributes (CreateStringDictionary ());
            attributes->append (String ("a"), fromUnits (c.text));
            EXPECT_EQ (writer->startElement (String ("e"), attributes, false), kResultOk);
            EXPECT_EQ (writer->writeLine (fromUnits (c.text)), kResultOk);
            // The CDATA stream gets the text's units in the machine's own byte order.
            std::string content (reinterpret_cast<const char*> (c.text.data ()), c.text.size () * 2);
            EXPECT_EQ (writer->writeCDATA (makeAuto<MemoryStream> (content)), kResultOk);
            EXPECT_EQ (writer->endElement (String ("e")), kResultOk);
            EXPECT_EQ (writer->endDocument (), kResultOk);

            // The line is indented by one tab inside e, while the CDATA section starts at the
            // line's beginning.
            const std::u16string document = u"<?xml version=\"1.0\" encoding=\"" + std::u16string (encoding.name)
                                            + u"\"?>\r<e a=\"" + c.attribute + u"\">\r\t" + c.line + u"\r<![CDATA["
                                            + c.cdata + u"]]>\r</e>\r";
            EXPECT_EQ (stream->text (), encodedByTheCoders (document, encoding.code));
        }
}

TEST (XmlWriter, FullDiskMakesEndDocumentFail)
{
    AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // The stream takes no byte past offset 50, like a full disk.
    stream->writeLimit = 50;
    ASSERT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    writer->startElement (String ("root"), nullptr, false);
    // The writes in the loop are not checked; the failure shows first in endDocument's result.
    for (int i = 0; i < 20; i++)
        writer->writeLine (String ("some text that will not fit"));
    writer->endElement (String ("root"));
    EXPECT_EQ (writer->endDocument (), kResultFalse);
    // Exactly the bytes up to the limit were kept.
    EXPECT_EQ (stream->text ().size (), 50u);

    // The writer can open the next document after a failed one.
    AutoPtr<MemoryStream> next (new MemoryStream);
    // After the failed document the writer is closed again, so a new beginDocument is accepted.
    EXPECT_EQ (writer->beginDocument (next, TextEncoding::kUTF8), kResultOk);
    EXPECT_EQ (writer->endDocument (), kResultOk);
}

TEST (TextWriter, FactoryMakesWritersByInterface)
{
    struct Case { UIDBytes iid; bool made; };
    // Only the plain text and XML writer ids make a writer; the other interfaces and an unknown id
    // give null.
    const Case cases[] = {
        {ITextWriter::iid, true}, {IXmlWriter::iid, true}, {IMarkupWriter::iid, false}, {ISgmlWriter::iid, false},
        {IUnknown::iid, false}, {uidFromText ("{12345678-1234-1234-1234-123456789abc}"), false},
    };
    for (const auto& c : cases)
    {
        ITextWriter* writer = CreateTextWriter (c.iid);
        EXPECT_EQ (writer != nullptr, c.made) << std::hex << c.iid.data1;
        // The factory's result carries a reference that must be released.
        if (writer)
            writer->release ();
    }

    AutoPtr<ITextWriter> xml (CreateTextWriter (IXmlWriter::iid));
    // The XML writer answers for all five interfaces, and each query adds a reference that the
    // next lines release.
    for (const UIDBytes& iid : {IXmlWriter::iid, ISgmlWriter::iid, IMarkupWriter::iid, ITextWriter::iid, IUnknown::iid})
    {
        void* object = nullptr;
        EXPECT_EQ (xml->queryInterface (iid, &object), kResultOk) << std::hex << iid.data1;
        static_cast<IUnknown*> (object)->release ();
    }

    AutoPtr<ITextWriter> text (CreateTextWriter (ITextWriter::iid));
    void* object = nullptr;
    // The plain text writer is not a markup writer; a failed query leaves the object pointer null.
    EXPECT_EQ (text->queryInterface (IMarkupWriter::iid, &object), kNoInterface);
    EXPECT_EQ (object, nullptr);
}

TEST (TextWriter, PlainLinesAreNotEscaped)
{
    AutoPtr<ITextWriter> writer (CreateTextWriter (ITextWriter::iid));
    AutoPtr<MemoryStream> stream (new MemoryStream);
    EXPECT_EQ (writer->writeLine (String ("x")), kUnexpected);
    // The plain writer writes no mark and no declaration in ASCII, and its lines are not escaped.
    ASSERT_EQ (writer->beginDocument (stream, TextEncoding::kASCII), kResultOk);
    EXPECT_EQ (writer->writeLine (String ("<a> & b")), kResultOk);
    EXPECT_EQ (writer->endDocument (), kResultOk);
    EXPECT_EQ (stream->text (), "<a> & b\r");

    AutoPtr<MemoryStream> markup (new MemoryStream);
    AutoPtr<IXmlWriter> xml (CreateXmlWriter ());
    // In ASCII the XML writer also writes no mark, but it does write the declaration and escapes
    // line text.
    ASSERT_EQ (xml->beginDocument (markup, TextEncoding::kASCII), kResultOk);
    xml->writeLine (String ("<a>"));
    xml->endDocument ();
    EXPECT_EQ (markup->text (), "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\r&lt;a&gt;\r");
}

namespace {

/// Records what the parser reports, with the writer's layout (indentation, line ends) trimmed off text runs.
class EventRecorder : public XmlContentParser
{
public:
    // In the expectations below, names arrive as namespace URI, a colon and the local name, and
    // xmlns attributes come as separate namespace events.
    EventRecorder () : XmlContentParser (true) {}

    // One string for each start, end and namespace event and for each text run that is not empty
    // after trimming, in the order they came.
    std::vector<std::string> events;
    // Character data can arrive over several calls, so it gathers here until the next start or end
    // tag flushes it.
    std::u16string text;

    tresult startElement (const String& name, const IStringDictionary& attributes) override
    {
        // Flushing first puts the text that came before this tag ahead of the start event.
        flush ();
        std::string event = "start " + utf8 (name);
        // Values are given as the parser decoded them, in the order the parser keeps.
        for (int32 i = 0; i < attributes.count (); i++)
            event += " " + utf8 (attributes.keyAt (i)) + "=" + utf8 (attributes.valueAt (i));
        events.push_back (event);
        return 0;
    }
    tresult endElement (const String& name) override
    {
        flush ();
        events.push_back ("end " + utf8 (name));
        return 0;
    }
    tresult characterData (const uchar* chars, int32 count) override
    {
        text.append (chars, static_cast<size_t> (count));
        return 0;
    }
    // Namespace events do not flush; they come before the start event of the element that declares
    // them.
    tresult startNamespace (const String& prefix, const String& uri) override
    {
        events.push_back ("ns " + utf8 (prefix) + "=" + utf8 (uri));
        return 0;
    }

    void flush ()
    {
        // Only tabs and line feeds are trimmed, from both ends: indentation and line ends, which
        // the parser reports as line feeds. For example "\n\tabc\n" gives "abc", and a run of only
        // layout is dropped.
        const size_t first = text.find_first_not_of (u"\t\n");
        if (first != std::u16string::npos)
            events.push_back ("text " + utf8 (text.substr (first, text.find_last_not_of (u"\t\n") - first + 1)));
        text.clear ();
    }
};

} // namespace

TEST (XmlWriter, RoundTripThroughTheParser)
{
    // Holds the markup characters, both quotes, tab, line feed, carriage return, characters beyond
    // ASCII and one outside the BMP. Its first and last units are not layout, so trimming leaves
    // all of it.
    std::u16string special = u"a < b & \"c\" 'd' \t tab\nline\r\u00a0\u00a9\u00ae\u20ac\u2122 \u00e9\U0001F600";
    std::u16string longText;
    // Grows to at least 12000 units, so the run is read and written in many pieces.
    while (longText.size () < 12000)
        longText += u"split over blocks \u00e9 & more ";
    // Contains "]]>", so the section must be split and still read back as one text.
    const std::string cdata = "if (a < b && c > d) { x = \"]]>\"; }";

    for (uint32 encoding : std::initializer_list<uint32> {TextEncoding::kUTF8, TextEncoding::kUTF16LE, TextEncoding::kUTF16BE})
    {
        AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
        AutoPtr<MemoryStream> stream (new MemoryStream);
        ASSERT_EQ (writer->beginDocument (stream, encoding), kResultOk);
        // These xmlns attributes come back as the two namespace events, not as attributes.
        writer->startElement (String ("doc"), attributes ({{"xmlns", "urn:default"}, {"xmlns:p", "urn:p"}}), false);
        AutoPtr<IStringDictionary> itemAttributes (CreateStringDictionary ());
        itemAttributes->append (String ("p:value"), Tyx::Testing::fromUnits (special));
        writer->startElement (String ("p:item"), itemAttributes, false);
        writer->writeLine (Tyx::Testing::fromUnits (special));
        writer->endElement (String ("p:item"));
        // The parser reports no event for a comment, so this leaves no trace in the expectation.
        writer->writeComment (String ("comments are not reported"));
        writer->startElement (String ("long"), nullptr, false);
        writer->writeLine (Tyx::Testing::fromUnits (longText));
        writer->endElement (String ("long"));
        writer->startElement (String ("code"), nullptr, false);
        // The ASCII code is widened unit by unit into UTF-16 little-endian bytes for the CDATA
        // stream.
        AutoPtr<MemoryStream> content (new MemoryStream (utf16Bytes (std::u16string (cdata.begin (), cdata.end ()), false)));
        writer->writeCDATA (content);
        writer->endElement (String ("code"));
        // An empty element still gives both a start and an end event.
        writer->startElement (String ("empty"), nullptr, true);
        writer->endElement (String ("doc"));
        ASSERT_EQ (writer->endDocument (), kResultOk);

        EventRecorder recorder;
        MemoryStream document (stream->text ());
        ASSERT_TRUE (recorder.parse (document)) << utf8 (recorder.getErrorMessage ());
        // Tab, line feed and carriage return come back whole from an attribute value too: they are written
        // as character references, which attribute value normalization leaves alone.
        const std::vector<std::string> expected = {
            "ns =urn:default", "ns p=urn:p", "start urn:default:doc", "start urn:p:item urn:p:value=" + utf8 (special),
            "text " + utf8 (special), "end urn:p:item", "start urn:default:long", "text " + utf8 (longText),
            "end urn:default:long", "start urn:default:code", "text " + cdata, "end urn:default:code",
            "start urn:default:empty", "end urn:default:empty", "end urn:default:doc",
        };
        EXPECT_EQ (recorder.events, expected) << std::hex << encoding;
    }
}

TEST (XmlWriter, AttributeLineEndsAreCharacterReferences)
{
    OpenDocument document;
    // Line feed, carriage return and tab in an attribute value become decimal character
    // references.
    document.writer->startElement (String ("PARAM"), attributes ({{"value", "line1\nline2\r\tend"}}), true);
    EXPECT_EQ (document.body (), "<PARAM value=\"line1&#10;line2&#13;&#9;end\"/>\r");
}

TEST (XmlWriter, NothingTheWriterWritesIsRefusedByItsParser)
{
    // Every path that puts text into the document, each given the characters that XML 1.0 does not allow.
    enum Path { kLine, kAttribute, kElement, kComment, kCData, kRaw };
    struct Case
    {
        const char* name;
        Path path;
        std::u16string text;
        std::string expected;       // the event the parser reports; none for comments
    };
    // U+FFFE and U+FFFF are not XML characters, and neither are U+0001 and U+001F.
    const std::u16string odd = u"a\uFFFEb\uFFFFc\u0001d\u001Fe";
    // The expected UTF-8 result: each non-character replaced by U+FFFD, the two control characters
    // dropped.
    const std::string replaced = "a\xef\xbf\xbd" "b\xef\xbf\xbd" "cde";
    const Case cases[] = {
        {"line", kLine, odd, "text " + replaced},
        {"attribute", kAttribute, odd, "start v v=" + replaced},
        {"one-line element", kElement, odd, "text " + replaced},
        {"comment", kComment, odd, ""},
        {"comment with dashes", kComment, u"a--b---c-", ""},
        {"cdata", kCData, odd, "text " + replaced},
        {"raw", kRaw, odd, "text " + replaced},
        {"zero unit", kLine, std::u16string (u"x\0y", 3), "text xy"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<IXmlWriter> writer (CreateXmlWriter ());
        AutoPtr<MemoryStream> stream (new MemoryStream);
        ASSERT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
        const String text = Tyx::Testing::fromUnits (c.text);
        writer->startElement (String ("doc"), nullptr, false);
        switch (c.path)
        {
        case kLine: EXPECT_EQ (writer->writeLine (text), kResultOk); break;
        case kAttribute:
        {
            AutoPtr<IStringDictionary> list (CreateStringDictionary ());
            list->append (String ("v"), text);
            EXPECT_EQ (writer->startElement (String ("v"), list, true), kResultOk);
            break;
        }
        case kElement: EXPECT_EQ (writer->writeElement (String ("e"), text), kResultOk); break;
        case kComment: EXPECT_EQ (writer->writeComment (text), kResultOk); break;
        case kCData:
        {
            AutoPtr<MemoryStream> content (new MemoryStream (utf16Bytes (c.text, false)));
            EXPECT_EQ (writer->writeCDATA (content), kResultOk);
            break;
        }
        case kRaw: EXPECT_EQ (writer->writeRaw (text, true), kResultOk); break;
        }
        writer->endElement (String ("doc"));
        ASSERT_EQ (writer->endDocument (), kResultOk);

        EventRecorder recorder;
        MemoryStream document (stream->text ());
        // On failure the raw bytes are printed after the parser's message.
        ASSERT_TRUE (recorder.parse (document)) << utf8 (recorder.getErrorMessage ()) << "\n" << stream->text ();
        // Comments report no event, so their rows only need the parse to succeed.
        if (!c.expected.empty ())
        {
            EXPECT_NE (std::find (recorder.events.begin (), recorder.events.end (), c.expected), recorder.events.end ())
                << stream->text ();
        }
    }
}

TEST (XmlWriter, RefusesNamesItsParserWouldNotReadBack)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        bool taken;
    };
    const Case cases[] = {
        {"ascii", u"Settings", true},
        {"name characters", u"a.b-c_d9", true},
        {"letters beyond ascii", u"\u00e9t\u00e9\u0416", true},
        {"feminine ordinal", u"a\u00aa", false},     // letters in Latin-1 and UTF-16 documents, not in UTF-8 ones
        {"micro sign", u"\u00b5s", false},
        {"masculine ordinal", u"n\u00ba", false},
        {"blank", u"my key", false},
        {"digit first", u"1abc", false},
        {"empty", u"", false},
        {"multiplication sign", u"a\u00d7b", false},
        {"lone surrogate", u"a\xD800", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const String name = Tyx::Testing::fromUnits (c.text);
        // Each of the three ways a name is used, as an element, a one-line element or an attribute
        // key, must give the same result.
        const tresult expected = c.taken ? kResultOk : kInvalidArgument;
        OpenDocument document;
        IXmlWriter& writer = *document.writer;
        EXPECT_EQ (writer.startElement (name, nullptr, true), expected);
        EXPECT_EQ (writer.writeElement (name, String ("t")), expected);
        AutoPtr<IStringDictionary> list (CreateStringDictionary ());
        list->append (name, String ("v"));
        EXPECT_EQ (writer.startElement (String ("e"), list, true), expected);
        // The elements are written closed or refused, so the depth never leaves 0.
        EXPECT_EQ (writer.depth (), 0);

        const std::string body = document.body ();
        if (!c.taken)
        {
            // A refused name leaves nothing at all in the document.
            EXPECT_EQ (body, "");
        }
        else
        {
            EventRecorder recorder;
            // The body holds three sibling elements, so it is wrapped in one root and given the
            // mark before the parser reads it.
            const std::string wrapped = kXmlUtf8Mark + "<r>" + body + "</r>";
            MemoryStream reread (wrapped);
            EXPECT_TRUE (recorder.parse (reread)) << utf8 (recorder.getErrorMessage ());
        }
    }
}
