/*
 * Appends one text line per device event to the file named at construction, or does nothing when
 * that path is empty or could not be opened, since the descriptor then stays -1 and every public
 * method checks isOpen first. Each method builds its line with the device ID as 16 hex digits and
 * hands it to write, which adds the newline and pushes the whole line out under the mutex.
 */
#include "EventLog.h"

#include "Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Veltaron::Simulator {

namespace {

// A set line shows at most this many bytes of a record; no record of the interface comes near it.
constexpr int32_t kMaxLoggedBytes = 65536;

} // namespace

EventLog::EventLog (const std::string& path)
{
    if (path.empty ())
        return;
    // O_APPEND places every write at the current end of the file; O_CLOEXEC keeps the descriptor
    // out of programs started by exec.
    fd = ::open (path.c_str (), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        report ("VELTARON_SIM_LOG: cannot open '" + path + "': " + std::strerror (errno) + "; nothing is logged");
}

EventLog::~EventLog ()
{
    if (fd >= 0)
        ::close (fd);
}

std::string EventLog::formatID (uint64_t deviceID)
{
    char text[17];
    // Seventeen bytes hold the 16 zero-padded digits plus the terminator, so an ID of 0x2a prints
    // as "000000000000002a".
    std::snprintf (text, sizeof (text), "%016llx", static_cast<unsigned long long> (deviceID));
    return text;
}

void EventLog::get (uint64_t deviceID, int32_t record, int32_t status)
{
    if (isOpen ())
        write ("get " + formatID (deviceID) + " " + std::to_string (record) + " " + std::to_string (status));
}

void EventLog::set (uint64_t deviceID, int32_t record, const void* bytes, int32_t size)
{
    if (!isOpen ())
        return;
    static const char kDigits[] = "0123456789abcdef";
    // At most kMaxLoggedBytes bytes become hex, but the logged size stays the caller's full size;
    // null bytes or a size of zero or less shows nothing, and the line ends in "-".
    int32_t shown = bytes && size > 0 ? (size < kMaxLoggedBytes ? size : kMaxLoggedBytes) : 0;
    std::string hex;
    hex.reserve (static_cast<size_t> (shown) * 2);
    const auto* data = static_cast<const unsigned char*> (bytes);
    for (int32_t i = 0; i < shown; i++)
    {
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 15];
    }
    write ("set " + formatID (deviceID) + " " + std::to_string (record) + " " + std::to_string (size) + " "
           + (hex.empty () ? "-" : hex));
}

void EventLog::reset (uint64_t deviceID)
{
    if (isOpen ())
        write ("reset " + formatID (deviceID));
}

void EventLog::upgrade (uint64_t deviceID, int32_t image, int32_t status)
{
    if (isOpen ())
        write ("upgrade " + formatID (deviceID) + " " + std::to_string (image) + " " + std::to_string (status));
}

void EventLog::firmware (uint64_t deviceID, int32_t selector, int32_t status, uint32_t version)
{
    if (isOpen ())
        write ("firmware " + formatID (deviceID) + " " + std::to_string (selector) + " " + std::to_string (status) + " "
               + std::to_string (version));
}

void EventLog::write (const std::string& line)
{
    std::string text = line + "\n";
    std::lock_guard<std::mutex> guard (lock);
    const char* at = text.data ();
    size_t left = text.size ();
    // A partial write advances past what was written and loops for the rest; a signal interruption
    // retries the same call.
    while (left > 0)
    {
        ssize_t written = ::write (fd, at, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return;     // a full disk loses log lines, never the device's answers
        }
        at += written;
        left -= static_cast<size_t> (written);
    }
}

} // namespace Veltaron::Simulator
