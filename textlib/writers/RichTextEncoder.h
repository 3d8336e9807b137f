#pragma once

// Library-internal: the markup encoder of the rich-text writer and builder.

#include "xml/MarkupEncoder.h"

namespace Tyx {

/// Escapes text for RTF in 7-bit ASCII: every unit above 127 becomes "\uN" (N its unsigned value, each
/// surrogate half on its own) followed by the character for readers without Unicode: "\'xx", its byte in
/// code page 1252 (the one the header declares), or "?" where that code page has none. A backslash or a
/// brace gets a backslash before it; a line end (LF, CR or CR LF) becomes "\line ", since RTF ignores raw
/// ones. Decoding keeps the text as it is.
class RichTextEncoder : public MarkupEncoder
{
public:
    String encode (const String& text) const override;
    MutableCString encodeToCString (const String& text) const override;
    String decode (const String& text) const override;
};

} // namespace Tyx
