/*
 * Builds an XmlNode tree from the content callbacks of XmlContentParser. startElement makes a node
 * through createNode, adds it under the current node or keeps it as root, and makes it current.
 * endElement steps back to the parent, and characterData appends text to the current node.
 * beginParse resets current and depth before each parse, while root stays. Each refusal goes
 * through fail, which leaves a message with the line number and answers kResultFailed to abort.
 * The PI variant ignores element and text callbacks while it is skipping.
 */
#include "core/xml/XmlTreeParser.h"

#include "tyx/base/Debug.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

//************************************************************************************************
// XmlTreeParser
//************************************************************************************************

XmlTreeParser::XmlTreeParser ()
: XmlContentParser (false)
{}

XmlTreeParser::~XmlTreeParser () = default;

bool XmlTreeParser::parse (IStream& stream)
{
    // Must come first, so that a current pointer left by an aborted parse is not used.
    beginParse ();
    return XmlContentParser::parse (stream);
}

bool XmlTreeParser::parseFile (const IUrl& url)
{
    IFileSystem* fileSystem = GetFileSystem ();
    // Without a file system the stream stays null and the error path is taken.
    AutoPtr<IStream> stream (fileSystem ? fileSystem->openStream (url, IFileSystem::kOpenToParse) : nullptr);
    if (!stream)
    {
        if (parser)
        {
            String message ("The file could not be opened: ");
            String reason;
            // Without a file system the message ends after its prefix, with no reason.
            if (fileSystem)
                fileSystem->getErrorText (reason, fileSystem->getLastError ());
            parser->setErrorMessage (message.append (reason));
        }
        return false;
    }
    return parse (*stream);
}

void XmlTreeParser::beginParse ()
{
    current = nullptr;
    depth = 0;
}

tresult XmlTreeParser::fail (const char* reason)
{
    if (parser)
    {
        String message (reason);
        message.append (String (" (line ")).appendIntValue (static_cast<int64> (parser->currentLine ()));
        message.append (String (")"));
        parser->setErrorMessage (message);
    }
    return kResultFailed;
}

XmlNode* XmlTreeParser::createNode (const String& name)
{
    return new XmlNode (name);
}

tresult XmlTreeParser::startElement (const String& name, const IStringDictionary& attributes)
{
    // No open element but a root means the top-level element has closed, so a second one, or any
    // element of a second parse, is refused.
    if (!current && root)
        return fail ("The document has more than one top-level element");
    if (depth >= kMaxDepth)
        return fail ("The elements of the document are nested too deeply");

    AutoPtr<XmlNode> node (createNode (name));
    if (!node)
        return fail ("No node could be made for an element");
    if (parser)
    {
        const uint64 line = parser->currentLine ();
        // Line numbers beyond the uint32 range are clamped to 0xFFFFFFFF instead of wrapping.
        node->setLine (line > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32> (line));
    }
    if (!node->copyAttributes (attributes))
        return fail ("Out of memory while keeping the attributes of an element");

    // The plain pointer survives the detach or move below, both of which leave node null.
    XmlNode* added = node;
    if (current)
    {
        if (!current->addChild (added))
            return fail ("A node could not be added to the tree");
        // The tree now holds the reference node held, so node gives it up without a release.
        XmlNode* ownedByTree = node.detach ();      // addChild took over the reference
        TYX_ASSERT (ownedByTree == added);
    }
    else
        root = std::move (node);
    current = added;
    depth++;
    return kResultOk;
}

tresult XmlTreeParser::endElement (const String&)
{
    if (current)
    {
        // Closing the root gives null, because the root has no parent; startElement then sees a
        // second top-level element. An end without an open element leaves depth unchanged.
        current = current->getParentNode ();
        depth--;
    }
    return kResultOk;
}

tresult XmlTreeParser::characterData (const uchar* chars, int32 count)
{
    if (!collectText || !current || !chars || count <= 0)
        return kResultOk;
    String piece;
    piece.appendChars (chars, count);
    // A shorter length means appendChars could not keep every character.
    if (piece.length () != count)
        return fail ("Out of memory while keeping the text of an element");
    // Each callback's piece is trimmed by itself, so text split over several callbacks loses white
    // space at every split.
    if (trimText)
        piece.trimWhitespace ();
    current->appendText (piece);
    return kResultOk;
}

tresult XmlTreeParser::processingInstruction (const String&, const String&)
{
    // The plain tree parser ignores processing instructions and namespace events.
    return kResultOk;
}

tresult XmlTreeParser::startNamespace (const String&, const String&)
{
    return kResultOk;
}

tresult XmlTreeParser::endNamespace (const String&)
{
    return kResultOk;
}

//************************************************************************************************
// XmlTreeParserWithPI
//************************************************************************************************

void XmlTreeParserWithPI::beginParse ()
{
    XmlTreeParser::beginParse ();
    // Skipping is reset, so that a section left open by an earlier document does not hide this
    // one.
    setSkipping (false);
}

tresult XmlTreeParserWithPI::startElement (const String& name, const IStringDictionary& attributes)
{
    return isSkipping () ? kResultOk : XmlTreeParser::startElement (name, attributes);
}

tresult XmlTreeParserWithPI::endElement (const String& name)
{
    return isSkipping () ? kResultOk : XmlTreeParser::endElement (name);
}

tresult XmlTreeParserWithPI::characterData (const uchar* chars, int32 count)
{
    return isSkipping () ? kResultOk : XmlTreeParser::characterData (chars, count);
}

tresult XmlTreeParserWithPI::processingInstruction (const String& target, const String& data)
{
    // Each instruction goes to evaluate, and none of them aborts the parse.
    evaluate (target, data);
    return kResultOk;
}

} // namespace Tyx
