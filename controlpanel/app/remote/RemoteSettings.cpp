/*
 * Builds the remote-control settings from environment variables and keeps each default when a
 * variable is absent or malformed; a malformed one is named in a warning. The parsers are strict:
 * parseNumber takes only digits up to a limit, parseAddress needs exactly four dot-separated parts
 * of 0..255 with nothing after them, and parsePort needs one number up to 65535. addressText
 * writes back the dotted form that parseAddress reads.
 */
#include "controlpanel/app/remote/RemoteSettings.h"

#include "tyx/base/Debug.h"

#include <cstdio>
#include <cstdlib>

namespace Veltaron {

namespace {

/// Reads a decimal number of at most `digits` digits with nothing around it; false otherwise.
bool parseNumber (const char*& text, int digits, Tyx::uint32& value)
{
    value = 0;
    int count = 0;
    while (*text >= '0' && *text <= '9')
    {
        // Fails as soon as a digit beyond the limit appears, so "0255" fails with three digits,
        // and five digits reach at most 99999, well within uint32.
        if (++count > digits)
            return false;
        value = value * 10 + Tyx::uint32 (*text - '0');
        text++;
    }
    return count > 0;
}

void readAddress (const char* name, Tyx::uint32& address, bool* given)
{
    const char* text = std::getenv (name);
    if (!text)
        return;
    Tyx::uint32 value = 0;
    if (!RemoteSettings::parseAddress (text, value))
    {
        Tyx::debugWarning ("%s=\"%s\" is not an IPv4 address; using %s\n", name, text,
                           RemoteSettings::addressText (address).c_str ());
        return;
    }
    address = value;
    // Only the bind address records that it was given; the announce address passes null here.
    if (given)
        *given = true;
}

void readPort (const char* name, Tyx::uint16& port)
{
    const char* text = std::getenv (name);
    if (!text)
        return;
    Tyx::uint16 value = 0;
    if (!RemoteSettings::parsePort (text, value))
    {
        Tyx::debugWarning ("%s=\"%s\" is not a port number; using %u\n", name, text, unsigned (port));
        return;
    }
    port = value;
}

} // namespace

RemoteSettings RemoteSettings::fromEnvironment ()
{
    RemoteSettings settings;
    readAddress ("VELTARON_REMOTE_ADDRESS", settings.bindAddress, &settings.hasBindAddress);
    readPort ("VELTARON_REMOTE_PORT", settings.port);
    readAddress ("VELTARON_ANNOUNCE_ADDRESS", settings.announceAddress, nullptr);
    readPort ("VELTARON_ANNOUNCE_PORT", settings.announcePort);
    readPort ("VELTARON_DISCOVERY_PORT", settings.discoveryPort);
    return settings;
}

bool RemoteSettings::parseAddress (const char* text, Tyx::uint32& address)
{
    if (!text)
        return false;
    Tyx::uint32 result = 0;
    for (int part = 0; part < 4; part++)
    {
        if (part > 0 && *text++ != '.')
            return false;
        Tyx::uint32 value = 0;
        if (!parseNumber (text, 3, value) || value > 255)
            return false;
        result = (result << 8) | value;
    }
    if (*text != 0)
        return false;
    address = result;
    return true;
}

bool RemoteSettings::parsePort (const char* text, Tyx::uint16& port)
{
    if (!text)
        return false;
    Tyx::uint32 value = 0;
    // A trailing character fails the *text check, so "80x" is rejected; 65536 passes the
    // five-digit limit but not the range.
    if (!parseNumber (text, 5, value) || *text != 0 || value > 65535)
        return false;
    port = Tyx::uint16 (value);
    return true;
}

std::string RemoteSettings::addressText (Tyx::uint32 address)
{
    char text[16];
    std::snprintf (text, sizeof (text), "%u.%u.%u.%u", unsigned (address >> 24), unsigned ((address >> 16) & 255),
                   unsigned ((address >> 8) & 255), unsigned (address & 255));
    return text;
}

} // namespace Veltaron
