#pragma once

// The four-character text encodings live with the strings (Tyx::Encoding in tyx/strings/IString.h); this
// header keeps the name TextEncoding working for code that includes it from here.

#include "tyx/strings/IString.h"

namespace Tyx {

namespace TextEncoding = Encoding;

} // namespace Tyx
