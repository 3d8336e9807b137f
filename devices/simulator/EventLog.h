#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace Veltaron::Simulator {

/// The record log of VELTARON_SIM_LOG: one line per get, set, reset and upgrade, appended with one write each,
/// so lines of several managers or processes never interleave.
class EventLog
{
public:
    explicit EventLog (const std::string& path);    ///< an empty path logs nothing; an unopenable one is reported
    ~EventLog ();
    EventLog (const EventLog&) = delete;
    EventLog& operator= (const EventLog&) = delete;

    /// "get <device ID> <record> <status>"
    void get (uint64_t deviceID, int32_t record, int32_t status);
    /// "set <device ID> <record> <size> <hex bytes>"; "-" stands for no bytes
    void set (uint64_t deviceID, int32_t record, const void* bytes, int32_t size);
    /// "reset <device ID>"
    void reset (uint64_t deviceID);
    /// "upgrade <device ID> <image> <status>"
    void upgrade (uint64_t deviceID, int32_t image, int32_t status);
    /// "firmware <device ID> <selector> <status> <version>": a firmware-version read and what it answered
    void firmware (uint64_t deviceID, int32_t selector, int32_t status, uint32_t version);

    bool isOpen () const { return fd >= 0; }        ///< lines are written

    /// The device ID as the log writes it: 16 lower-case hexadecimal digits.
    static std::string formatID (uint64_t deviceID);

private:
    void write (const std::string& line);

    std::mutex lock;
    int fd = -1;
};

} // namespace Veltaron::Simulator
