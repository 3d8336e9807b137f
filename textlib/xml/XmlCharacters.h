#pragma once

// Library-internal: what XML 1.0 lets a document hold, as the library's own parser reads it. The XML writers
// use it so that nothing they write is refused when it is read back.

#include "tyx/strings/String.h"

namespace Tyx {

namespace XmlCharacters {

/// The character that stands in for a noncharacter (U+FFFE, U+FFFF), which XML does not allow.
inline constexpr uchar kReplacement = 0xFFFD;

/// False for the units XML 1.0 never allows: zero and the other C0 controls but tab, line feed and carriage
/// return. The noncharacters U+FFFE and U+FFFF are not allowed either; `allowedForm` replaces them.
constexpr bool isKept (uchar c)
{
    return c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

/// The unit as it may stand in a document: U+FFFE and U+FFFF become U+FFFD, everything else stays (units
/// that `isKept` refuses are to be dropped by the caller).
constexpr uchar allowedForm (uchar c)
{
    return c == 0xFFFE || c == 0xFFFF ? kReplacement : c;
}

/// The text with the C0 controls but tab, line feed and carriage return dropped and the noncharacters
/// replaced; the text itself (shared, not copied) when it holds none of them.
String allowedText (const String& text);

/// True when the text is a name that the parser takes in a document of any encoding the writers write:
/// XML 1.0's name rules, without "ª", "µ" and "º", which the parser takes as letters only in 8-bit and
/// UTF-16 documents, never in UTF-8 ones.
bool isName (const String& name);

} // namespace XmlCharacters
} // namespace Tyx
