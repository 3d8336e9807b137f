/*
 * Filters entries against a level threshold and writes each accepted one to standard error as one
 * prefixed line. log converts the text to UTF-8 and hands it to logCString, which builds the whole
 * line before taking the mutex, then writes and flushes. The threshold starts at info, may come
 * from TYX_LOG_LEVEL at construction, and setLevel can change it at any time.
 */
#include "logging/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace Tyx {

namespace {

const char* prefixOf (int32 level)
{
    switch (level)
    {
    case kLogDebug:
        return "[debug] ";
    case kLogInfo:
        return "[info] ";
    case kLogWarning:
        return "[warning] ";
    default:
        // Levels below debug are tagged as debug; any other level not matched above is tagged as
        // error.
        return level < kLogDebug ? "[debug] " : "[error] ";
    }
}

} // namespace

Logger::Logger ()
{
    if (const char* setting = std::getenv ("TYX_LOG_LEVEL"))
        if (setting[0] >= '0' && setting[0] <= '3' && setting[1] == 0)
            level.store (setting[0] - '0');
}

tresult Logger::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ILogger> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult Logger::log (int32 entryLevel, const String& text)
{
    if (entryLevel < level.load ())
        return kResultOk;
    // Room for the longest UTF-8 form: three bytes for each UTF-16 unit (a pair makes four from two).
    int64 size = static_cast<int64> (text.length ()) * 3 + 1;
    // Keeps the size within the int32 that toCString takes.
    if (size > 0x7fffffff)
        return kInvalidArgument;
    try
    {
        std::vector<char> buffer (static_cast<size_t> (size));
        text.getText ()->toCString (Encoding::kUTF8, buffer.data (), static_cast<int32> (size));
        return logCString (entryLevel, buffer.data ());
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
}

tresult Logger::logCString (int32 entryLevel, const char* text)
{
    if (entryLevel < level.load ())
        return kResultOk;
    try
    {
        std::string line (prefixOf (entryLevel));
        line += text ? text : "";
        line += '\n';
        std::lock_guard<std::mutex> guard (lock);
        std::fwrite (line.data (), 1, line.size (), stderr);
        std::fflush (stderr);
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

} // namespace Tyx
