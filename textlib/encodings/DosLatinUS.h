#pragma once

// Library-internal: code page 437 ("C437", DOS Latin US) as other tools read and write it: bytes 00-7F are
// ASCII itself, 80-FF the letters, box-drawing and Greek characters of the IBM PC. ICU's "ibm-437" table
// differs (it swaps 1A, 1C and 7F with other characters and reads E6 as U+03BC, so "µ" cannot be written),
// so this one is the library's own.

#include "tyx/base/Types.h"

namespace Tyx::DosLatinUS {

/// The character of a byte; every byte has one.
uchar toUnicode (uint8 byte);

/// The byte of a character, or false when the code page has none (the byte is then left as it was).
bool fromUnicode (uchar c, uint8& byte);

} // namespace Tyx::DosLatinUS
