#pragma once

#include "tyx/writers/ITextWriter.h"

namespace Tyx {

class ITextBuilder;

/// Writes HTML 4.01 Transitional documents: the document type, a head with title, meta elements and a style
/// sheet, and body content built with the writer's builder. Text is escaped with HTML's references.
class IHtmlWriter : public ISgmlWriter
{
public:
    /// A new builder of HTML markup with its own encoder; the caller owns it (null when out of memory).
    virtual ITextBuilder* createBuilder () = 0;
    /// Adds a meta element for the head: http-equiv = name when the flag is set, else name = name.
    virtual tresult addMetaElement (const String& name, const String& content, bool httpEquiv) = 0;
    /// The inline style sheet of the head, written as it stands (replaces an earlier one).
    virtual tresult setStyleSheet (const String& text) = 0;
    /// The head element: the escaped title, the meta elements in the order added and the style sheet.
    virtual tresult writeHead (const String& title) = 0;

    static constexpr UIDBytes iid = uidFromText ("{42dd4092-ac3b-4ff5-9c8b-205c6ebcf418}");
};

} // namespace Tyx
