#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veltaron::Simulator {

/// One simulated device as configured.
struct DeviceSetting
{
    int32_t model = 0;
    uint64_t deviceID = 0;
};

/// What the environment asks of the simulator; read once when a manager is made.
struct Settings
{
    std::vector<DeviceSetting> devices;     ///< VELTARON_SIM_DEVICES; one model 256 when unset or empty
    int32_t openStatus = 0;                 ///< VELTARON_SIM_OPEN_STATUS
    std::string controlPath;                ///< VELTARON_SIM_CONTROL: the FIFO of control commands, or empty
    std::string logPath;                    ///< VELTARON_SIM_LOG: the record log, or empty

    /// Reads the environment; malformed parts are reported on stderr and skipped.
    static Settings fromEnvironment ();

    /// Parses a device list: entries "<model code>[:<hex ID>]" separated by commas or white space. Malformed
    /// entries and repeated IDs are reported and skipped.
    static std::vector<DeviceSetting> parseDevices (const std::string& text);
};

/// The identifier a device gets when its entry names none: unique per position, never DSP-check exempt.
uint64_t defaultDeviceID (int32_t model, int32_t position);

/// Reads a whole 32-bit integer, decimal or with a 0x prefix hexadecimal, optionally signed; false for
/// anything else (trailing characters included).
bool parseInteger (const std::string& text, int64_t& value);

/// Reads a whole hexadecimal 64-bit number (an optional 0x prefix); false for anything else.
bool parseHex64 (const std::string& text, uint64_t& value);

/// Writes a line to stderr, prefixed with the plug-in's name.
void report (const std::string& text);

} // namespace Veltaron::Simulator
