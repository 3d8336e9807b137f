#pragma once

// Library-internal: the HTML writer that CreateTextWriter makes for IHtmlWriter.

#include "tyx/writers/IHtmlWriter.h"
#include "writers/SgmlWriter.h"

#include <vector>

namespace Tyx {

/// HTML 4.01 Transitional documents. The meta elements and the style sheet belong to the writer, not to a
/// document: a second document writes them again, with the content-type element updated to its charset.
class HtmlWriter : public SgmlWriterT<IHtmlWriter>
{
public:
    HtmlWriter ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;

    // ITextWriter
    /// Opens the document (encoding 0 is UTF-16 little-endian; encodings without an XML name are refused)
    /// and writes the document type.
    tresult beginDocument (IStream* stream, uint32 encoding) override;

    // IHtmlWriter
    ITextBuilder* createBuilder () override;
    tresult addMetaElement (const String& name, const String& content, bool httpEquiv) override;
    tresult setStyleSheet (const String& text) override;
    tresult writeHead (const String& title) override;

private:
    struct MetaElement
    {
        String name;
        String content;
        bool httpEquiv = false;
    };

    std::vector<MetaElement> metaElements;
    String styleSheet;

    /// Gives the content-type element the document's charset, adding the element when there is none yet.
    tresult setContentType (const String& content);
};

} // namespace Tyx
