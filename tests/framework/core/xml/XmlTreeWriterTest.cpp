/*
 * Tests the XML tree writer by writing node trees into memory streams and checking the exact
 * bytes, and by reading the output back with the tree parser. The helper written runs a writer
 * with a chosen text flag and answers the stream's bytes. The helper reparse turns a document back
 * into a tree that outlives its parser, so a test can go from tree to document to tree.
 * expectSameTree walks two trees in step, comparing names, trimmed texts, attributes and children
 * by position. A stream that refuses writes past a byte budget checks that failures answer false
 * and that the writer stays usable afterwards.
 */
#include "core/xml/XmlTreeWriter.h"

#include "core/streams/MemoryStream.h"
#include "core/xml/XmlTreeParser.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

using Testing::utf8;

// Every written document starts with these bytes and the XML declaration. Lines end in a single
// carriage return, as in all the expected strings below.
const std::string kPrologue = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r";

// Builds the string from UTF-8 bytes, so the multi-byte cases reach the tree as characters and not
// as single bytes.
String fromUtf8 (const char* text)
{
    String result;
    result.appendCString (Encoding::kUTF8, text);
    return result;
}

/// The document the writer makes of the tree, or "<failed>".
std::string written (XmlNode* root, bool writeText = true)
{
    XmlTreeWriter writer;
    // The flag decides whether element texts are written at all; the second expectation of the
    // first test shows the layout without them.
    writer.setWriteText (writeText);
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // A failed write answers the marker instead of partial bytes, so any comparison with a real
    // document fails visibly.
    if (!writer.writeStream (stream, root))
        return "<failed>";
    // The buffer holds exactly getSize bytes; giving the length explicitly needs no terminator and
    // keeps every byte.
    return std::string (static_cast<const char*> (stream->getBuffer ()), stream->getSize ());
}

/// The tree read back from a document, kept beyond its parser's life.
AutoPtr<XmlNode> reparse (const std::string& document, std::string* error = nullptr)
{
    XmlTreeParser parser;
    // Without collected texts the parsed tree has none, and the text comparisons of the round
    // trips would have nothing to check.
    parser.setCollectText (true);
    // The stream is built over the document's own bytes, so the document must outlive the stream;
    // both end within this call.
    AutoPtr<MemoryStream> stream (new MemoryStream (const_cast<char*> (document.data ()),
                                                    static_cast<uint32> (document.size ())));
    AutoPtr<XmlNode> root;
    // Sharing takes a reference of its own, so the tree survives the parser going out of scope at
    // the return.
    if (parser.parse (*stream))
        root.share (parser.getRoot ());
    else if (error)
        *error = utf8 (parser.getErrorMessage ());
    // An empty pointer means the parse failed; callers assert on it and print the error text.
    return root;
}

TEST (XmlTreeWriter, WritesTheLayoutOfEachKindOfNode)
{
    AutoPtr<XmlNode> root (new XmlNode ("Preset"));
    root->setComment ("made by a test");
    root->setAttribute ("version", "2");
    root->addChildNode ("Name", "Main");                                 // text only: one line
    XmlNode* param = root->addChildNode ("PARAM", "0.5");               // text and attribute: three lines
    param->setAttribute ("id", "gain");
    root->addChildNode ("Empty");
    XmlNode* group = root->addChildNode ("Group");
    group->addChildNode ("Item")->setAttribute ("n", "1");

    EXPECT_EQ (written (root), kPrologue + "<!-- made by a test -->\r"
                                           "<Preset version=\"2\">\r"
                                           "\t<Name>Main</Name>\r"
                                           "\t<PARAM id=\"gain\">\r"
                                           "\t\t0.5\r"
                                           "\t</PARAM>\r"
                                           "\t<Empty/>\r"
                                           "\t<Group>\r"
                                           "\t\t<Item n=\"1\"/>\r"
                                           "\t</Group>\r"
                                           "</Preset>\r");

    // without the text flag texts are dropped; the element that held only text becomes empty
    EXPECT_EQ (written (root, false), kPrologue + "<!-- made by a test -->\r"
                                                  "<Preset version=\"2\">\r"
                                                  "\t<Name/>\r"
                                                  "\t<PARAM id=\"gain\"/>\r"
                                                  "\t<Empty/>\r"
                                                  "\t<Group>\r"
                                                  "\t\t<Item n=\"1\"/>\r"
                                                  "\t</Group>\r"
                                                  "</Preset>\r");
}

TEST (XmlTreeWriter, EscapedTextsAndValuesReadBackAsTheyWere)
{
    // Each case goes into a child's text and the root's comment, and also into an attribute value
    // when asAttribute is set.
    struct Case { const char* text; bool asAttribute; };
    const Case cases[] = {
        {"a < b & c > d", true},
        {"\"quoted\" and 'single'", true},
        {"]]> and <!-- not a comment -->", true},             // the comment needs its "--" split
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", true},     // two, three and four UTF-8 bytes
        {"&amp; stays &amp;", true},
        {"ends with a dash -", true},
        {"  spaced\ttext\nover lines  ", false},           // a one-line text keeps its white space
    };
    for (const auto& c : cases)
    {
        AutoPtr<XmlNode> root (new XmlNode ("R"));
        if (c.asAttribute)
            root->setAttribute (String ("value"), fromUtf8 (c.text));
        root->addChildNode ("line", fromUtf8 (c.text));
        // The comment is never read back; a badly escaped comment shows up as a parse failure at
        // the assertion below.
        root->setComment (fromUtf8 (c.text));
        std::string error;
        const std::string document = written (root);
        AutoPtr<XmlNode> back = reparse (document, &error);
        // The failure message prints the written document, so the offending bytes are visible.
        ASSERT_TRUE (back) << c.text << ": " << error << "\n" << document;
        if (c.asAttribute)
        {
            EXPECT_EQ (utf8 (back->getAttribute ("value")), c.text);
        }
        EXPECT_EQ (utf8 (back->getChildText ("line")), c.text);
    }
}

/// The same names, attributes and children; texts compared without the white space that the layout adds
/// around the text of an element with attributes or children.
void expectSameTree (XmlNode* expected, XmlNode* actual, const std::string& path = "")
{
    // An ASSERT here returns only from this helper, so a missing node stops the walk down this
    // branch while the caller's loop goes on.
    ASSERT_TRUE (actual) << path;
    // For an Item under Group under Preset, here reads "/Preset/Group/Item", which tags each
    // failure with its place.
    const std::string here = path + "/" + utf8 (expected->getName ());
    EXPECT_EQ (utf8 (actual->getName ()), utf8 (expected->getName ())) << here;
    String expectedText (expected->getText ());
    String actualText (actual->getText ());
    // Trimmed copies are compared: the three-line layout reads back as "\n\t\t0.5\n\t" for a text
    // of "0.5", and both sides trim to "0.5".
    EXPECT_EQ (utf8 (actualText.trimWhitespace ()), utf8 (expectedText.trimWhitespace ())) << here;
    ASSERT_EQ (actual->countAttributes (), expected->countAttributes ()) << here;
    for (int32 i = 0; i < expected->countAttributes (); i++)
    {
        // Attributes are compared by index, so their order must survive the round trip as well.
        EXPECT_EQ (utf8 (actual->peekAttributes ()->keyAt (i)), utf8 (expected->peekAttributes ()->keyAt (i))) << here;
        EXPECT_EQ (utf8 (actual->peekAttributes ()->valueAt (i)), utf8 (expected->peekAttributes ()->valueAt (i)))
            << here;
    }
    ASSERT_EQ (actual->countChildren (), expected->countChildren ()) << here;
    // Children are matched by position and compared recursively, with the path extended by this
    // node's name.
    for (int32 i = 0; i < expected->countChildren (); i++)
        expectSameTree (unknownCast<XmlNode> (expected->getChild (i)), unknownCast<XmlNode> (actual->getChild (i)),
                        here);
}

TEST (XmlTreeWriter, ParseWriteParseKeepsTheTree)
{
    const char* documents[] = {
        "<R/>",
        "<Preset version=\"2\" name=\"a &amp; b\">\n"
        "  <PARAM id=\"gain\" value=\"0.5\">text</PARAM>\n"
        "  <Group><PARAM id=\"x\"/><PARAM id=\"x\"/>\n"     // repeated names keep their order
        "    <Deep><Deeper>leaf &lt;1&gt;</Deeper></Deep>\n"
        "  </Group>\n"
        "  <Name>Main mix</Name>\n"
        "</Preset>",
        "<R a=\"&lt;&gt;&amp;&quot;&apos;\">mixed<a/>content<b/>here</R>",       // texts of one node are joined
        "<R>\n\t<PARAM id=\"gain\">\n\t\t0.5\n\t</PARAM>\n</R>",                  // as written, read again
    };
    for (const char* document : documents)
    {
        std::string error;
        AutoPtr<XmlNode> first = reparse (document, &error);
        ASSERT_TRUE (first) << document << ": " << error;
        // The first parse fixes the tree; writing it gives once, which must parse to the same tree
        // and must write to the same bytes again.
        const std::string once = written (first);
        AutoPtr<XmlNode> second = reparse (once, &error);
        ASSERT_TRUE (second) << once << ": " << error;
        expectSameTree (first, second);
        EXPECT_EQ (written (second), once) << document;             // a written tree writes the same again
    }
}

/// Takes the first bytes, then refuses everything.
class ShortStream : public MemoryStream
{
public:
    // room is the number of bytes still accepted; each accepted write lowers it.
    explicit ShortStream (int32 room) : room (room) {}

    int32 write (const void* buffer, int32 size) override
    {
        // A write larger than what remains is refused whole: with room 10 and a first write of 12
        // bytes the answer is -1 and nothing is stored.
        if (size > room)
            return -1;
        room -= size;
        return MemoryStream::write (buffer, size);
    }

private:
    int32 room;
};

TEST (XmlTreeWriter, FailedWritesAndMissingArgumentsAnswerFalse)
{
    AutoPtr<XmlNode> root (new XmlNode ("R"));
    // Each child line is over 40 bytes, so 2000 of them make a document far larger than any budget
    // below.
    for (int32 i = 0; i < 2000; i++)
        root->addChildNode ("child", "some text to fill the stream's buffer");
    // Every budget is smaller than the document, so each run must fail, and the size check shows
    // that no bytes beyond the budget were stored.
    for (int32 room : {0, 10, 4000})
    {
        AutoPtr<ShortStream> stream (new ShortStream (room));
        XmlTreeWriter writer;
        writer.setWriteText (true);
        EXPECT_FALSE (writer.writeStream (stream, root)) << room;
        EXPECT_LE (stream->getSize (), static_cast<uint32> (room)) << room;
    }

    XmlTreeWriter writer;
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // A null root or a null stream answers false instead of writing.
    EXPECT_FALSE (writer.writeStream (stream, nullptr));
    EXPECT_FALSE (writer.writeStream (nullptr, root));
    // a writer that failed still writes the next document
    AutoPtr<XmlNode> small (new XmlNode ("S"));
    // The same writer object, after refused calls, still writes the whole small document, so a
    // failure leaves no state behind.
    EXPECT_TRUE (writer.writeStream (stream, small));
    EXPECT_EQ (std::string (static_cast<const char*> (stream->getBuffer ()), stream->getSize ()), kPrologue + "<S/>\r");
}

} // namespace
} // namespace Tyx
