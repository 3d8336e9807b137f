/*
 * Thin forwarders from the Debug namespace to the system module's debug output, warnings and
 * profiling clock, plus appendText, a bounded append into a fixed 256-byte buffer.
 */
#include "core/diagnostics/DebugOutput.h"

#include "core/objects/MetaClass.h"
#include "tyx/strings/String.h"
#include "tyx/system/SystemModule.h"

#include <cstring>

namespace Tyx::Debug {

void appendText (char* buffer, const char* text, int32 count)
{
    if (!buffer)
        return;
    if (!text)
        text = "";
    // limit is 255: text may fill indexes 0..254 and index 255 is kept for the terminator.
    const int32 limit = kTextBufferSize - 1;
    // An explicit count never reads past the text's end.
    const int32 available = static_cast<int32> (strnlen (text, count == -1 ? limit : (count > 0 ? count : 0)));
    if (count == -1)
        count = available;
    if (count <= 0)
        return;
    const int32 length = static_cast<int32> (strnlen (buffer, limit));
    const int32 copied = count < available ? count : available;
    // Example: length 250 and copied 10 give fits 5, so bytes 250..254 are written and the
    // terminator lands at 255.
    const int32 fits = copied < limit - length ? copied : limit - length;
    std::memcpy (buffer + length, text, static_cast<size_t> (fits));
    buffer[length + fits] = 0;
    // A buffer with no zero in its first 255 bytes measures 255, takes nothing, and is still ended
    // here.
    buffer[limit] = 0;
}

void printCString (const char* text)
{
    // A null text prints as empty text.
    DebugPrintCString (text ? text : "");
}

void printString (const String& text)
{
    DebugPrintString (text);
}

void printStringAndBreak (const char* text)
{
    DebugPrintString (String (text));
    DebugBreakPoint ();
}

void reportWarning (const char* text)
{
    DebugReportWarning (GetCurrentModuleRef (), text ? text : "");
}

double getProfileTime ()
{
    return GetProfileTime ();
}

} // namespace Tyx::Debug
