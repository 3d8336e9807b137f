/*
 * Checks how RemoteSettings turns text into IPv4 addresses and ports, and how fromEnvironment
 * builds the settings from environment variables. The first test runs table cases through
 * parseAddress and parsePort. Each call must report whether the text was valid and must leave its
 * output untouched when it was not. The fixture unsets every variable fromEnvironment reads before
 * each test, so both the defaults and the given values are checked from a known state.
 */
#include "controlpanel/app/remote/RemoteSettings.h"

#include "tests/support/FileTestFolder.h"

#include <gtest/gtest.h>

namespace Veltaron {
namespace {

TEST (RemoteSettings, ReadsDottedAddressesAndDecimalPorts)
{
    const struct
    {
        const char* text;
        bool valid;
        Tyx::uint32 address;
    } addresses[] = {
        {"127.0.0.1", true, 0x7F000001},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {"192.168.001.020", true, 0xC0A80114},
        {"256.0.0.1", false, 0},
        {"127.0.0", false, 0},
        {"127.0.0.1.5", false, 0},
        {"127.0.0.1 ", false, 0},
        {" 127.0.0.1", false, 0},
        {"localhost", false, 0},
        {"1..2.3", false, 0},
        {"1234.0.0.1", false, 0},
        {"", false, 0},
    };
    for (const auto& c : addresses)
    {
        SCOPED_TRACE (c.text);
        // Seeded with a sentinel, so a failing parse that writes anything to its output shows up.
        Tyx::uint32 address = 0xDEADBEEF;
        EXPECT_EQ (RemoteSettings::parseAddress (c.text, address), c.valid);
        // On success the parsed value must be stored; on failure the seed must survive.
        EXPECT_EQ (address, c.valid ? c.address : 0xDEADBEEF);
    }

    const struct
    {
        const char* text;
        bool valid;
        Tyx::uint16 port;
    } ports[] = {
        {"0", true, 0}, {"7069", true, 7069}, {"65535", true, 65535}, {"65536", false, 0},
        {"-1", false, 0}, {"70a", false, 0}, {"", false, 0}, {"123456", false, 0}, {" 80", false, 0},
    };
    for (const auto& c : ports)
    {
        SCOPED_TRACE (c.text);
        // Same role as the address sentinel: a refused port must not be written.
        Tyx::uint16 port = 4242;
        EXPECT_EQ (RemoteSettings::parsePort (c.text, port), c.valid);
        EXPECT_EQ (port, c.valid ? c.port : 4242);
    }
    // addressText is the reverse of parseAddress: the top byte is printed first.
    EXPECT_EQ (RemoteSettings::addressText (0x7F000001), "127.0.0.1");
}

// Starts every environment test with none of the five variables set, so values from the shell that
// runs the tests cannot leak into the expectations.
class RemoteSettingsEnvironment : public Tyx::Testing::FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        for (const char* name : {"VELTARON_REMOTE_ADDRESS", "VELTARON_REMOTE_PORT", "VELTARON_ANNOUNCE_ADDRESS",
                                 "VELTARON_ANNOUNCE_PORT", "VELTARON_DISCOVERY_PORT"})
            setVariable (name, std::nullopt);
    }
};

TEST_F (RemoteSettingsEnvironment, TheProductsValuesByDefault)
{
    const RemoteSettings settings = RemoteSettings::fromEnvironment ();
    EXPECT_EQ (settings.bindAddress, 0u);
    EXPECT_FALSE (settings.hasBindAddress);
    EXPECT_EQ (settings.port, 7069);
    EXPECT_EQ (settings.announceAddress, 0xFFFFFFFFu);
    EXPECT_EQ (settings.announcePort, 7070);
    EXPECT_EQ (settings.discoveryPort, 7071);
}

// Mixes accepted and refused values. Port 0 is at the low bound and is taken. An octet of 300 and
// the word "seven" are refused, so those two fields keep their defaults. The discovery port is
// taken as given.
TEST_F (RemoteSettingsEnvironment, GivenValuesAndMalformedOnesThatKeepTheDefault)
{
    setVariable ("VELTARON_REMOTE_ADDRESS", "127.0.0.1");
    setVariable ("VELTARON_REMOTE_PORT", "0");
    setVariable ("VELTARON_ANNOUNCE_ADDRESS", "127.0.0.300");
    setVariable ("VELTARON_ANNOUNCE_PORT", "seven");
    setVariable ("VELTARON_DISCOVERY_PORT", "17071");
    // Both streams are captured and joined, so the warnings may go to either one.
    testing::internal::CaptureStdout ();
    testing::internal::CaptureStderr ();
    const RemoteSettings settings = RemoteSettings::fromEnvironment ();
    const std::string printed = testing::internal::GetCapturedStdout () + testing::internal::GetCapturedStderr ();
    EXPECT_EQ (settings.bindAddress, 0x7F000001u);
    EXPECT_TRUE (settings.hasBindAddress);
    EXPECT_EQ (settings.port, 0);
    EXPECT_EQ (settings.announceAddress, 0xFFFFFFFFu);
    EXPECT_EQ (settings.announcePort, 7070);
    EXPECT_EQ (settings.discoveryPort, 17071);
    // The expected warning names the variable and quotes the refused text: ### Warning:
    // NAME="value".
    EXPECT_NE (printed.find ("### Warning: VELTARON_ANNOUNCE_ADDRESS=\"127.0.0.300\""), std::string::npos) << printed;
    EXPECT_NE (printed.find ("### Warning: VELTARON_ANNOUNCE_PORT=\"seven\""), std::string::npos) << printed;
}

} // namespace
} // namespace Veltaron
