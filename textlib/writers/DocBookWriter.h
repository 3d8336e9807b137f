#pragma once

// Library-internal: the DocBook writer that CreateTextWriter makes for IDocBookWriter.

#include "tyx/writers/IDocBookWriter.h"
#include "tyx/writers/ITextBuilder.h"
#include "writers/XmlWriter.h"

namespace Tyx {

/// DocBook XML 4.2 books: the XML writer with the DocBook document type, sections, reference entries and
/// one shared builder.
class DocBookWriter : public XmlWriterT<IDocBookWriter>
{
public:
    static constexpr const char* kPublicId = "-//OASIS//DTD DocBook XML V4.2//EN";    ///< of DocBook XML 4.2
    static constexpr const char* kSystemId = "http://www.oasis-open.org/docbook/xml/4.2/docbookx.dtd";

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;

    // ITextWriter
    /// The XML declaration, then the DocBook document type with the library's entity declarations.
    tresult beginDocument (IStream* stream, uint32 encoding) override;

    // IDocBookWriter
    ITextBuilder* getBuilder () override;
    tresult beginSection (CString elementName, const TextChunk& title) override;
    tresult endSection (CString elementName) override;
    tresult beginReferenceEntry (const String& title) override;
    tresult endReferenceEntry () override;

private:
    AutoPtr<ITextBuilder> builder;      ///< made on first use
};

} // namespace Tyx
