/*
 * Formats debug text and hands it to the back end's printText, and keeps one process-wide indent
 * string that the printing helpers read as a line prefix. indent, unindent and the Indent and
 * ScopeTrace objects all grow and cut that same buffer, so each removal must match an earlier
 * addition of the same count. Assertion and heap-check failures print their message and then call
 * the back end's breakPoint.
 */
#include "tyx/base/Debug.h"
#include "tyx/TextLib.h"
#include "tyx/base/Backend.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace Tyx {

namespace {

// Formatted debug text longer than 4095 characters is cut off by vsnprintf.
constexpr int kFormatBufferSize = 4096;
constexpr int kIndentCapacity = 255;

// Always NUL-terminated and never longer than kIndentCapacity characters; getIndent hands out this
// buffer itself.
char indentBuffer[kIndentCapacity + 1] = {};

// Appends up to count characters of text, or all of it when count is negative, and silently drops
// whatever would pass the capacity.
void appendIndent (const char* text, int count)
{
    size_t length = std::strlen (indentBuffer);
    size_t wanted = count < 0 ? std::strlen (text) : static_cast<size_t> (count);
    size_t room = kIndentCapacity - length;
    size_t n = wanted < room ? wanted : room;
    std::memcpy (indentBuffer + length, text, n);
    indentBuffer[length + n] = 0;
}

// Spaces beyond 255 are dropped before appending, and appendIndent may drop more when the buffer
// is already partly filled.
void appendSpaces (int count)
{
    if (count <= 0)
        return;
    char spaces[kIndentCapacity + 1];
    int n = count < kIndentCapacity ? count : kIndentCapacity;
    std::memset (spaces, ' ', static_cast<size_t> (n));
    spaces[n] = 0;
    appendIndent (spaces, n);
}

// A count larger than the current indent leaves it unchanged rather than emptying it, so a cut
// that does not match an earlier addition is ignored.
void cutIndent (int count)
{
    size_t length = std::strlen (indentBuffer);
    if (count > 0 && static_cast<size_t> (count) <= length)
        indentBuffer[length - static_cast<size_t> (count)] = 0;
}

} // namespace

void debugPrintf (const char* format, ...)
{
    char text[kFormatBufferSize];
    va_list args;
    va_start (args, format);
    vsnprintf (text, sizeof (text), format, args);
    va_end (args);
    Backend::printText (text);
}

void debugPrintLine (const char* text)
{
    // One whole line per print, so lines of several threads never interleave.
    std::string line (text ? text : "");
    line += '\n';
    Backend::printText (line.c_str ());
}

// The console gets the prefixed text with its newlines, while reportWarning gets the bare text
// with trailing newlines stripped.
void debugWarning (const char* format, ...)
{
    char text[kFormatBufferSize];
    va_list args;
    va_start (args, format);
    vsnprintf (text, sizeof (text), format, args);
    va_end (args);

    std::string printed = "### Warning: ";
    printed += text;
    Backend::printText (printed.c_str ());

    // For example, "disk full\n\n" becomes "disk full".
    size_t length = std::strlen (text);
    while (length > 0 && text[length - 1] == '\n')
        text[--length] = 0;
    Backend::reportWarning (text);
}

void debugAssertFailed (const char* expression, const char* file, int line)
{
    debugPrintf ("\n ### ASSERT FAILED: %s\n%s(%d)\n", expression ? expression : "", file ? file : "", line);
    Debug::printAndBreak ("");
}

// True when tyx_check_heap passes; on failure it prints, breaks and then returns false.
bool debugCheckHeap ()
{
    if (tyx_check_heap ())
        return true;
    Debug::printAndBreak ("Heap check failed!");
    return false;
}

namespace Debug {

void printAndBreak (const char* text)
{
    Backend::printText (text);
    Backend::breakPoint ();
}

// Adds count spaces now and cuts count again in the destructor, so the indent lasts exactly as
// long as this object's scope.
Indent::Indent (int count) : count (count)
{
    appendSpaces (count);
}

Indent::~Indent ()
{
    cutIndent (count);
}

void indent (int count)
{
    appendSpaces (count);
}

void unindent (int count)
{
    cutIndent (count);
}

const char* getIndent ()
{
    return indentBuffer;
}

// Prints "Begin" at the current indent and then indents by two, so anything printed inside the
// scope is nested beneath it.
ScopeTrace::ScopeTrace (const char* name) : name (name ? name : "")
{
    debugPrintf ("%sBegin %s\n", indentBuffer, this->name);
    appendSpaces (2);
}

// Cuts the two spaces first, so "End" lines up with its "Begin".
ScopeTrace::~ScopeTrace ()
{
    cutIndent (2);
    debugPrintf ("%sEnd   %s\n", indentBuffer, name);
}

// Writes a tag of alternating upper- and lower-case letters drawn from number, at most bufferSize
// - 1 characters plus the NUL; nothing is written for a null buffer or a size of zero.
void makeLetterTag (char* buffer, int bufferSize, int64 number)
{
    if (!buffer || bufferSize <= 0)
        return;
    // Zero and negative numbers are written as hexadecimal instead of letters.
    if (number <= 0)
    {
        snprintf (buffer, static_cast<size_t> (bufferSize), "%x", static_cast<unsigned> (number));
        return;
    }
    int position = 0;
    for (;;)
    {
        if (position >= bufferSize - 1)
            break;
        char letter = static_cast<char> ('A' + number % 25);
        buffer[position] = (position % 2 == 0) ? letter : static_cast<char> (letter - 'A' + 'a');
        position++;
        bool last = number <= 15;
        number /= 16;
        if (last)
            break;
    }
    buffer[position] = 0;
}

} // namespace Debug
} // namespace Tyx
