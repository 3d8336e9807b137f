#pragma once

#include "tyx/writers/IXmlWriter.h"

namespace Tyx {

class CString;
class ITextBuilder;
struct TextChunk;

/// Writes DocBook XML 4.2 books: an XML document whose document type names the DocBook DTD and declares the
/// library's named entities, with sections and reference entries, and a builder of DocBook markup.
class IDocBookWriter : public IXmlWriter
{
public:
    /// The writer's one builder, with a new reference for the caller (null when out of memory).
    virtual ITextBuilder* getBuilder () = 0;
    /// Opens a section element and writes its title chunk (a kTitle chunk) when the chunk has text.
    virtual tresult beginSection (CString elementName, const TextChunk& title) = 0;
    /// Closes the section element.
    virtual tresult endSection (CString elementName) = 0;
    /// Opens a reference entry: "refentry", a "refmeta" with the title (not escaped), then "refsect1".
    virtual tresult beginReferenceEntry (const String& title) = 0;
    /// Closes "refsect1" and "refentry".
    virtual tresult endReferenceEntry () = 0;

    static constexpr UIDBytes iid = uidFromText ("{ee838aea-062b-4ff4-89c6-abc50832a25b}");
};

} // namespace Tyx
