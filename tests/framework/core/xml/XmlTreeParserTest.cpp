/*
 * Exercises XmlTreeParser on in-memory documents. parse reads a stream and builds one XmlNode per
 * element, with attributes in document order and the line of each start tag; the result sits at
 * getRoot, or an error message is left on failure. Text collection and trimming are switched per
 * parser, and createNode can be overridden to make other node classes or to stop the parse by
 * returning null. XmlTreeParserWithPI also honours platform processing instructions, leaving out a
 * section they guard. Other cases cover the depth limit, one document per parser, and a root kept
 * alive past its parser.
 */
#include "core/xml/XmlTreeParser.h"

#include "core/streams/MemoryStream.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

using Testing::utf8;

bool parseText (XmlTreeParser& parser, const std::string& document)
{
    // The stream reads the string's bytes directly; the cast only satisfies the constructor's
    // char* parameter, and the string outlives the parse because parse finishes before returning.
    AutoPtr<MemoryStream> stream (new MemoryStream (const_cast<char*> (document.data ()),
                                                    static_cast<uint32> (document.size ())));
    return parser.parse (*stream);
}

/// A tree parser as the program makes them: element texts collected.
struct TextParser : XmlTreeParser
{
    TextParser () { setCollectText (true); }
};

XmlNode* childAt (XmlNode* node, int32 index)
{
    // A null node gives null without calling getChild.
    return node ? unknownCast<XmlNode> (node->getChild (index)) : nullptr;
}

TEST (XmlTreeParser, BuildsTheTreeWithAttributesAndLines)
{
    TextParser parser;
    EXPECT_EQ (parser.getRoot (), nullptr);
    ASSERT_TRUE (parseText (parser, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<Preset version=\"2\" name=\"Main &amp; more\">\n"
                                    "  <PARAM id=\"gain\" value=\"0.5\"/>\n"
                                    "  <Group name=\"eq\">\n"
                                    "    <PARAM id=\"low\"/>\n"
                                    "  </Group>\n"
                                    "</Preset>\n"))
        << utf8 (parser.getErrorMessage ());

    XmlNode* root = parser.getRoot ();
    ASSERT_TRUE (root);
    EXPECT_EQ (utf8 (root->getName ()), "Preset");
    EXPECT_EQ (root->getLine (), 2u);
    ASSERT_EQ (root->countAttributes (), 2);
    EXPECT_EQ (utf8 (root->peekAttributes ()->keyAt (0)), "version");     // document order
    // "&amp;" in the attribute comes out as a plain "&".
    EXPECT_EQ (utf8 (root->getAttribute ("name")), "Main & more");
    EXPECT_EQ (root->getParentNode (), nullptr);

    ASSERT_EQ (root->countChildren (), 2);
    XmlNode* param = childAt (root, 0);
    XmlNode* group = childAt (root, 1);
    ASSERT_TRUE (param && group);
    EXPECT_EQ (utf8 (param->getAttribute ("value")), "0.5");
    EXPECT_EQ (param->getLine (), 3u);
    EXPECT_EQ (param->getParentNode (), root);
    EXPECT_EQ (group->getLine (), 4u);
    XmlNode* low = group->findChildNode ("PARAM");
    ASSERT_TRUE (low);
    EXPECT_EQ (utf8 (low->getAttribute ("id")), "low");
    EXPECT_EQ (low->getLine (), 5u);
    EXPECT_EQ (low->countChildren (), 0);
}

TEST (XmlTreeParser, PrefixedNamesStayAsTheyAreWritten)
{
    // namespace processing is off: prefixes and declarations are part of the names and attributes
    TextParser parser;
    ASSERT_TRUE (parseText (parser, "<x:R xmlns:x=\"urn:tyx\" x:id=\"1\"><x:a/><a/></x:R>"));
    XmlNode* root = parser.getRoot ();
    EXPECT_EQ (utf8 (root->getName ()), "x:R");
    EXPECT_EQ (utf8 (root->getAttribute ("xmlns:x")), "urn:tyx");
    EXPECT_EQ (utf8 (root->getAttribute ("x:id")), "1");
    // "x:a" and "a" are distinct children, so the prefix is not stripped for lookup.
    EXPECT_EQ (root->findChildNode ("x:a"), childAt (root, 0));
    EXPECT_EQ (root->findChildNode ("a"), childAt (root, 1));
}

TEST (XmlTreeParser, TextsJoinAllCharacterDataOfTheirElement)
{
    struct Case { bool collect; bool trim; const char* document; const char* rootText; const char* childText; };
    // Root text joins the character data outside its children in order. In the first case, "\n "
    // before a, "hello" after it and "\n" after b give "\n hello\n". Entities, character
    // references and CDATA come out as UTF-8 bytes. With trimming, each piece is trimmed and empty
    // pieces drop out, leaving "hello"; with collection off, both texts stay empty.
    const Case cases[] = {
        // white space between the children belongs to the text when nothing trims it
        {true, false, "<R>\n <a>x</a>hello<b/>\n</R>", "\n hello\n", "x"},
        {true, false, "<R>a &lt;b&gt; &#233;&euro;<![CDATA[<raw>]]></R>", "a <b> \xc3\xa9\xe2\x82\xac<raw>", ""},
        {true, false, "<R>one\r\ntwo\rthree</R>", "one\ntwo\nthree", ""},           // XML line-end handling
        {true, true, "<R>\n <a> x </a> hello <b/>\n</R>", "hello", "x"},             // each piece trimmed
        {false, false, "<R>hello<a>x</a></R>", "", ""},
    };
    for (const auto& c : cases)
    {
        XmlTreeParser parser;
        // Each case gets a fresh parser with its own settings.
        parser.setCollectText (c.collect);
        parser.setTrimText (c.trim);
        ASSERT_TRUE (parseText (parser, c.document)) << c.document;
        ASSERT_TRUE (parser.getRoot ()) << c.document;
        EXPECT_EQ (utf8 (parser.getRoot ()->getText ()), c.rootText) << c.document;
        EXPECT_EQ (utf8 (parser.getRoot ()->getChildText ("a")), c.childText) << c.document;
    }
}

TEST (XmlTreeParser, BrokenDocumentsFailWithTheParsersError)
{
    struct Case { const char* document; const char* reason; };
    const Case cases[] = {
        {"", ""},
        {"plain text", ""},
        {"<R>", ""},
        {"<R></r>", ""},                                    // letter case of names counts
        {"<R a=\"1\" a=\"2\"/>", ""},
        {"<R>&unknown;</R>", ""},
        {"<R>\x01</R>", ""},
        {"<R/><S/>", ""},                                   // expat refuses junk after the document element
        {"<R><a></R>", ""},
        {"<?xml version=\"1.0\"?>\n<R>\n<a b=c/></R>", "Line 3"},
    };
    for (const auto& c : cases)
    {
        TextParser parser;
        EXPECT_FALSE (parseText (parser, c.document)) << c.document;
        const std::string message = utf8 (parser.getErrorMessage ());
        EXPECT_FALSE (message.empty ()) << c.document;
        EXPECT_NE (message.find (c.reason), std::string::npos) << c.document << ": " << message;
    }
}

TEST (XmlTreeParser, ReadsOneDocumentOnly)
{
    TextParser parser;
    ASSERT_TRUE (parseText (parser, "<R><a/></R>"));
    XmlNode* root = parser.getRoot ();
    // A second parse on the same parser fails and leaves the first root and its child in place.
    EXPECT_FALSE (parseText (parser, "<S/>"));
    EXPECT_FALSE (parser.getErrorMessage ().isEmpty ());
    EXPECT_EQ (parser.getRoot (), root);                 // the first tree stays as it was
    EXPECT_EQ (root->countChildren (), 1);
}

TEST (XmlTreeParser, RefusesDocumentsNestedTooDeeply)
{
    // Builds depth nested "a" elements, opened and then closed in order.
    auto nested = [] (int32 depth) {
        std::string document;
        for (int32 i = 0; i < depth; i++)
            document += "<a>";
        for (int32 i = 0; i < depth; i++)
            document += "</a>";
        return document;
    };
    {
        XmlTreeParser parser;
        // Exactly kMaxDepth levels are accepted; one level more is refused.
        EXPECT_TRUE (parseText (parser, nested (XmlTreeParser::kMaxDepth)));
    }
    for (int32 depth : {XmlTreeParser::kMaxDepth + 1, 100000})
    {
        XmlTreeParser parser;
        EXPECT_FALSE (parseText (parser, nested (depth))) << depth;
        // Even 100000 levels must fail with the depth error rather than some other failure.
        EXPECT_NE (utf8 (parser.getErrorMessage ()).find ("nested too deeply"), std::string::npos) << depth;
    }
}

TEST (XmlTreeParser, RootOutlivesTheParserWhenRetained)
{
    AutoPtr<XmlNode> kept;
    {
        TextParser parser;
        ASSERT_TRUE (parseText (parser, "<R><a>x</a></R>"));
        // share adds a reference to the root, so the tree stays usable after the parser goes out
        // of scope at the closing brace.
        kept.share (parser.getRoot ());
    }
    ASSERT_TRUE (kept);
    EXPECT_EQ (utf8 (kept->getChildText ("a")), "x");
}

/// A node kind of its own, as readers of a richer format make them.
class Marked : public XmlNode
{
    // Together with the define below, this gives Marked the metaClass that the isClass checks use.
    TYX_DECLARE_CLASS (Marked, XmlNode)
public:
    explicit Marked (const String& name = String ()) : XmlNode (name) {}
};
TYX_DEFINE_CLASS (Marked, XmlNode);

struct MarkingParser : TextParser
{
    // Counts createNode calls, including the one that fails.
    int32 made = 0;
    int32 failAt = -1;      ///< the element whose node cannot be made

    XmlNode* createNode (const String& name) override
    {
        // made is compared before it is incremented, so with failAt = 2 the calls for R and a
        // succeed and the one for b returns null.
        if (made++ == failAt)
            return nullptr;
        return new Marked (name);
    }
};

TEST (XmlTreeParser, NodesComeFromTheFactory)
{
    MarkingParser parser;
    ASSERT_TRUE (parseText (parser, "<R><a/><b/></R>"));
    // One call each for R, a and b.
    EXPECT_EQ (parser.made, 3);
    EXPECT_TRUE (parser.getRoot ()->isClass (Marked::metaClass));
    EXPECT_TRUE (parser.getRoot ()->findChildNode ("b")->isClass (Marked::metaClass));

    MarkingParser failing;
    failing.failAt = 2;
    EXPECT_FALSE (parseText (failing, "<R><a/><b/><c/></R>"));
    EXPECT_FALSE (failing.getErrorMessage ().isEmpty ());
    // The call for b fails, so c is never requested, and the root keeps only a.
    EXPECT_EQ (failing.made, 3);                         // nothing after the failure
    ASSERT_TRUE (failing.getRoot ());
    EXPECT_EQ (failing.getRoot ()->countChildren (), 1);
}

struct PIParser : XmlTreeParserWithPI
{
    PIParser () { setCollectText (true); }
};

TEST (XmlTreeParser, ConditionalSectionsAreLeftOutByThePIParserOnly)
{
    // The text "text" lies inside the mac section, so it is left out along with the mac element.
    const char* document = "<R>a<?platform mac?><mac>m</mac>text<?platform?>"
                           "<?platform linux?><linux/><?platform?>b</R>";
    PIParser conditional;
    ASSERT_TRUE (parseText (conditional, document)) << utf8 (conditional.getErrorMessage ());
    XmlNode* root = conditional.getRoot ();
    EXPECT_EQ (root->findChildNode ("mac"), nullptr);
    EXPECT_TRUE (root->findChildNode ("linux"));
    EXPECT_EQ (utf8 (root->getText ()), "ab");

    TextParser plain;
    ASSERT_TRUE (parseText (plain, document));
    EXPECT_TRUE (plain.getRoot ()->findChildNode ("mac"));
    // The plain parser ignores the instructions and keeps every element and all the text.
    EXPECT_EQ (utf8 (plain.getRoot ()->getText ()), "atextb");
}

TEST (XmlTreeParser, ASkippedRootLeavesNoTree)
{
    PIParser parser;
    // The root itself lies inside the guarded section, so the parse succeeds but builds no tree.
    ASSERT_TRUE (parseText (parser, "<?platform mac?><R/><?platform?>"));
    EXPECT_EQ (parser.getRoot (), nullptr);
}

} // namespace
} // namespace Tyx
