#pragma once

#include "core/diagnostics/XmlProcessingInstructionHandler.h"
#include "core/xml/XmlNode.h"
#include "tyx/xml/XmlContentParser.h"

namespace Tyx {

class IUrl;

/// Reads one XML document into a tree of XmlNodes (namespace processing off). The parser owns the tree it
/// built until it is destroyed; a caller that keeps the root retains it first. After a failed parse the root
/// holds what was read before the failure, and getErrorMessage says why it failed.
class XmlTreeParser : public XmlContentParser
{
public:
    /// Deeper documents are refused: every level costs a dozen stack frames when the tree is released or
    /// written, and 4096 levels overflowed an 8 MB stack in a sanitizer build. No document of ours nests
    /// beyond a few dozen levels.
    static constexpr int32 kMaxDepth = 1024;

    XmlTreeParser ();
    ~XmlTreeParser () override;

    /// Reads the document into the tree: true when it was well-formed and nothing aborted it. A parser reads
    /// one document; a second one fails at its first element, because a root exists already.
    bool parse (IStream& stream);
    /// Reads the document from the file through the system's file system; false, with the reason left for
    /// getErrorMessage, when it cannot be opened.
    bool parseFile (const IUrl& url);
    XmlNode* getRoot () const { return root; }             ///< borrowed; null until the first element

    bool isCollectingText () const { return collectText; } ///< whether character data reaches the nodes
    void setCollectText (bool state) { collectText = state; }  ///< off at construction
    bool isTrimmingText () const { return trimText; }       ///< whether each piece of text is trimmed
    void setTrimText (bool state) { trimText = state; }    ///< off at construction

    // IXmlContentHandler
    tresult startElement (const String& name, const IStringDictionary& attributes) override;
    tresult endElement (const String& name) override;
    tresult characterData (const uchar* chars, int32 count) override;
    tresult processingInstruction (const String& target, const String& data) override;
    tresult startNamespace (const String& prefix, const String& uri) override;
    tresult endNamespace (const String& prefix) override;

    /// The factory of the tree's nodes: a new node (count 1) with the name, or null to abort the parse.
    virtual XmlNode* createNode (const String& name);

protected:
    /// Called before each document: forgets the open elements of an earlier, broken one.
    virtual void beginParse ();
    /// Leaves the reason with the parser and answers the result that aborts the parse.
    tresult fail (const char* reason);

private:
    bool collectText = false;
    bool trimText = false;
    AutoPtr<XmlNode> root;
    XmlNode* current = nullptr;     ///< the innermost open element; borrowed from the tree
    int32 depth = 0;                ///< the number of open elements
};

/// A tree parser that honours conditional sections: elements and text between a processing instruction
/// whose condition fails and the instruction that ends it are left out of the tree.
class XmlTreeParserWithPI : public XmlTreeParser, public XmlProcessingInstructionHandler
{
public:
    // IXmlContentHandler
    tresult startElement (const String& name, const IStringDictionary& attributes) override;
    tresult endElement (const String& name) override;
    tresult characterData (const uchar* chars, int32 count) override;
    tresult processingInstruction (const String& target, const String& data) override;

protected:
    void beginParse () override;
};

} // namespace Tyx
