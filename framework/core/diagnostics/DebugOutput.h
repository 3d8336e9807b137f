#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class String;

namespace Debug {

static constexpr int32 kTextBufferSize = 256;

/// Appends count characters of text (-1: all of it; null is empty; any other count below 1: nothing) to a
/// zero-terminated buffer of 256 bytes, as many as fit before its last byte, which is then set to 0.
void appendText (char* buffer, const char* text, int32 count);

void printCString (const char* text);               ///< to the system module's debug output
void printString (const String& text);              ///< to the system module's debug output
/// Prints the text and stops in the debugger (when one traces the process): the failed-assertion path.
void printStringAndBreak (const char* text);
/// Hands a warning to the system module as the program's.
void reportWarning (const char* text);
/// Seconds of the system module's profiling clock.
double getProfileTime ();

} // namespace Debug
} // namespace Tyx
