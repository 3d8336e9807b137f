#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class String;

void debugPrintf (const char* format, ...) __attribute__ ((format (printf, 1, 2)));   ///< at most 4095 characters
void debugPrintLine (const char* text);
void debugPrintLine (const String& text);
/// Prints "### Warning: " and the text, and hands the text without its trailing line ends to the warning report.
void debugWarning (const char* format, ...) __attribute__ ((format (printf, 1, 2)));
void debugAssertFailed (const char* expression, const char* file, int line);
bool debugCheckHeap ();

namespace Debug {

/// Indents the scope traces by a number of spaces for the life of the object.
class Indent
{
public:
    explicit Indent (int count = 2);
    ~Indent ();

private:
    int count;
};

void indent (int count);
void unindent (int count);
const char* getIndent ();

/// Prints "Begin name" now and "End   name" when the scope ends, indenting what happens in between.
class ScopeTrace
{
public:
    explicit ScopeTrace (const char* name);
    ~ScopeTrace ();

private:
    const char* name;
};

/// A short letter tag for a number, to tell objects apart in traces; at least 32 bytes of room.
void makeLetterTag (char* buffer, int bufferSize, int64 number);

/// Prints a text and then stops at the break point hook.
void printAndBreak (const char* text);

} // namespace Debug
} // namespace Tyx

#define TYX_ASSERT(e) ((e) ? (void) 0 : ::Tyx::debugAssertFailed (#e, __FILE__, __LINE__))
