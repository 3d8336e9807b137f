#pragma once

// UTF-8 conversion for URL texts. Paths must convert exactly (a path that changes names another file);
// escaped texts are lenient the way browsers are: what does not convert becomes U+FFFD.

#include "tyx/base/Types.h"

#include <string>

namespace Tyx {

class String;

namespace Utf8Text {

/// Appends the UTF-8 form of the text. Strict: false (with `out` cut back to its old length) at a lone
/// surrogate. Lenient: a lone surrogate becomes U+FFFD and the result is true.
bool append (std::string& out, const String& text, bool strict);

/// Appends the text of the UTF-8 bytes. Strict: false (with `out` unchanged) at any malformed sequence.
/// Lenient: each maximal malformed part becomes one U+FFFD and the result is true.
bool decode (String& out, const char* bytes, int64 count, bool strict);

} // namespace Utf8Text
} // namespace Tyx
