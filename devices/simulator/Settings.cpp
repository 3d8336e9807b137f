/*
 * Turns the simulator's environment variables into a Settings value. fromEnvironment reads each
 * variable once, hands the device list to parseDevices and checks the open status with
 * parseInteger. parseDevices splits the list into entries, reads each model with parseInteger and
 * each explicit ID with parseHex64, and otherwise gives the entry defaultDeviceID. Each refused
 * entry or value is written to stderr through report and dropped, so one bad part never stops the
 * rest from being read.
 */
#include "Settings.h"

#include "veltaron/DeviceInterface.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Veltaron::Simulator {

namespace {

// An unset variable and an empty one both come back as the empty string, so callers treat them
// alike.
std::string environment (const char* name)
{
    const char* value = std::getenv (name);
    return value ? value : "";
}

// The same characters fromEnvironment looks past when it decides whether the device list is blank.
bool isSeparator (char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void report (const std::string& text)
{
    std::fprintf (stderr, "orvantix-simulator: %s\n", text.c_str ());
}

bool parseInteger (const std::string& text, int64_t& value)
{
    if (text.empty ())
        return false;
    // The sign is skipped only to look for a 0x prefix; strtoll still reads the sign itself, so
    // "-0x10" gives -16.
    size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    int base = 10;
    // The prefix needs at least one digit after it: "0x" alone stays base 10, strtoll stops at the
    // x, and the end check below refuses it.
    if (text.size () > start + 2 && text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X'))
        base = 16;
    if (start == text.size ())
        return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll (text.c_str (), &end, base);
    if (errno != 0 || end != text.c_str () + text.size () || end == text.c_str () + start)
        return false;
    // Accepts INT32_MIN up to UINT32_MAX, so 0xFFFFFFFF passes as 4294967295; a caller that needs
    // a signed value must check the range again.
    if (parsed < std::numeric_limits<int32_t>::min () || parsed > std::numeric_limits<uint32_t>::max ())
        return false;
    value = parsed;
    return true;
}

bool parseHex64 (const std::string& text, uint64_t& value)
{
    std::string digits = text;
    if (digits.size () > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr (2);
    // At most 16 digits, so the shifts below never push out a set bit; "0x1F" leaves "1F" and
    // gives 31.
    if (digits.empty () || digits.size () > 16)
        return false;
    uint64_t result = 0;
    for (char c : digits)
    {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result << 4 | static_cast<uint64_t> (digit);
    }
    value = result;
    return true;
}

// The model fills bits 16 to 47 and position + 1 the low bits: model 256 at position 0 gives
// 0x4F58000001000001.
uint64_t defaultDeviceID (int32_t model, int32_t position)
{
    // "OX" in the top bytes keeps the high half far from the DSP-check exemption.
    return 0x4F58000000000000ull | (static_cast<uint64_t> (static_cast<uint32_t> (model)) << 16)
           | static_cast<uint64_t> (position + 1);
}

std::vector<DeviceSetting> Settings::parseDevices (const std::string& text)
{
    std::vector<DeviceSetting> devices;
    size_t at = 0;
    while (at < text.size ())
    {
        if (isSeparator (text[at]))
        {
            at++;
            continue;
        }
        size_t end = at;
        while (end < text.size () && !isSeparator (text[end]))
            end++;
        std::string entry = text.substr (at, end - at);
        at = end;

        // Without a colon, colon is npos and the substring below is the whole entry.
        size_t colon = entry.find (':');
        int64_t model = 0;
        DeviceSetting device;
        // A model code must be 0 to 0xffff.
        if (!parseInteger (entry.substr (0, colon), model) || model < 0 || model > 0xffff)
        {
            report ("VELTARON_SIM_DEVICES: '" + entry + "' is no model code; skipped");
            continue;
        }
        device.model = static_cast<int32_t> (model);
        // The position is the count of entries already accepted, so a skipped entry does not shift
        // later defaults: "256 x 256" gives positions 0 and 1.
        if (colon == std::string::npos)
            device.deviceID = defaultDeviceID (device.model, static_cast<int32_t> (devices.size ()));
        else if (!parseHex64 (entry.substr (colon + 1), device.deviceID) || device.deviceID == 0)
        {
            report ("VELTARON_SIM_DEVICES: '" + entry + "' has no usable hexadecimal ID; skipped");
            continue;
        }

        // A default ID can also repeat an explicit one given earlier; the later entry is the one
        // dropped.
        bool repeated = false;
        for (const auto& other : devices)
            repeated = repeated || other.deviceID == device.deviceID;
        if (repeated)
        {
            report ("VELTARON_SIM_DEVICES: '" + entry + "' repeats a device ID; skipped");
            continue;
        }
        devices.push_back (device);
    }
    return devices;
}

Settings Settings::fromEnvironment ()
{
    Settings settings;
    std::string devices = environment ("VELTARON_SIM_DEVICES");
    // Only a blank list falls back to the single default device; a list whose entries are all
    // refused leaves devices empty.
    if (devices.find_first_not_of (", \t\r\n") == std::string::npos)
        settings.devices.push_back ({kModelOX2, defaultDeviceID (kModelOX2, 0)});
    else
        settings.devices = parseDevices (devices);

    std::string status = environment ("VELTARON_SIM_OPEN_STATUS");
    int64_t value = 0;
    if (!status.empty ())
    {
        // parseInteger allows up to UINT32_MAX, so the int32 bounds are checked here; a refused or
        // unset value leaves openStatus at 0.
        if (parseInteger (status, value) && value >= std::numeric_limits<int32_t>::min ()
            && value <= std::numeric_limits<int32_t>::max ())
            settings.openStatus = static_cast<int32_t> (value);
        else
            report ("VELTARON_SIM_OPEN_STATUS: '" + status + "' is no status code; open answers 0");
    }

    settings.controlPath = environment ("VELTARON_SIM_CONTROL");
    settings.logPath = environment ("VELTARON_SIM_LOG");
    return settings;
}

} // namespace Veltaron::Simulator
