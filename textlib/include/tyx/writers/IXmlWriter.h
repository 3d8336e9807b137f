#pragma once

#include "tyx/writers/ITextWriter.h"

namespace Tyx {

/// Writes XML documents: the declaration with the encoding's name, elements, text, comments and CDATA.
/// Text, attribute values and comments are escaped with named entities; names, raw text, writeElement
/// text and CDATA content are written as they come.
class IXmlWriter : public ISgmlWriter
{
public:
    /// A CDATA section of the UTF-16 units (little-endian) of the content stream, read from its start.
    /// Content holding "]]>" is split over two sections, so the document stays well-formed.
    virtual tresult writeCDATA (IStream* content) = 0;

    static constexpr UIDBytes iid = uidFromText ("{233f3a82-6682-4d4f-a8ef-3b3338941384}");
};

} // namespace Tyx
