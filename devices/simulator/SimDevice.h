#pragma once

#include "Profile.h"
#include "Settings.h"
#include "veltaron/DeviceInterface.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace Veltaron::Simulator {

class SimDeviceManager;

/// One simulated interface: answers every record the program reads from its model's profile, keeps what is
/// set so that a later get answers it, and logs the traffic. Calls may come from the program's thread and
/// from the plug-in's own thread (controls); the device's lock keeps its state whole.
class SimDevice final : public IDevice
{
public:
    SimDevice (SimDeviceManager& manager, const DeviceSetting& setting, int32_t position);
    ~SimDevice () = default;

    // IDevice
    void reset () override;
    int32_t getFirmwareVersion (uint32_t& version, int32_t selector) override;
    bool isFirmwareValid () override;
    int32_t upgradeFirmware (ProgressFunction progress, int32_t imageIndex) override;
    uint64_t getDeviceID () override { return deviceID; }
    int32_t getDeviceType () override { return profile.model; }
    bool isConnected () override;
    void idle (SleepFunction sleep) override;
    int32_t reserved1 () override { return 0; }
    int32_t reserved2 () override { return 0; }
    int32_t getProperty (void* record, int32_t size) override;
    int32_t setProperty (const void* record, int32_t size) override;
    const char* getName () override { return name; }      ///< the kept device name (record 119)
    const char* getModelName () override { return profile.modelName; }

    // Controls
    /// Which operations a forced record status applies to.
    enum Direction
    {
        kGet = 1,
        kSet = 2
    };

    void setConnected (bool state);                                         ///< isConnected answers it
    void setFirmwareValid (bool state);                                     ///< isFirmwareValid answers it
    [[nodiscard]] bool setMeter (int32_t triple, const MeterTriple& value); ///< -1: every triple; false outside 0..47
    void setRecordStatus (int32_t record, int32_t directions, int32_t status); ///< 0 ends a forced status
    void setDSPAnswer (int32_t answer);                                     ///< what record 0x1006 answers
    void setUpgrade (int32_t status, int32_t milliseconds, bool ownThread); ///< how the next upgrades go
    void setFirmwareVersion (uint32_t version);                             ///< what getFirmwareVersion answers
    /// Gets of the record answer these bytes (from offset 4, after the id; cut to the record) with 0 instead of
    /// the device's own answer; a direction of 0 or 1 limits it to records 122 and 127 of that direction, -1
    /// takes every get. Empty bytes end it.
    [[nodiscard]] bool setRecordAnswer (int32_t record, int32_t direction, const std::string& bytes);

private:
    struct ForcedStatus
    {
        int32_t get = 0;
        int32_t set = 0;
    };

    int32_t answer (int32_t record, unsigned char* buffer);            // lock held
    bool answerGiven (int32_t record, unsigned char* buffer, int32_t size);  // lock held; false: none given
    int32_t keep (int32_t record, const unsigned char* buffer);        // lock held
    bool hasStrip (int32_t channelType, int32_t number) const;
    void clearMixerState ();                                            // lock held
    void runUpgrade (ProgressFunction progress, int32_t milliseconds);

    SimDeviceManager& manager;
    const ModelProfile profile;
    const SetupLists lists;                                             // made once: answered on every setup read
    const uint64_t deviceID;
    const int32_t position;

    std::mutex lock;
    std::map<int32_t, ForcedStatus> forced;
    std::map<std::pair<int32_t, int32_t>, std::string> givenAnswers;  // (record, direction or -1): bytes from 4
    bool connected = true;
    bool firmwareValid = true;
    uint32_t firmwareVersion = 0x0105;
    char name[64] = {};
    int32_t streamingMode = 1;
    int32_t bufferSize = 256;
    int32_t clockID = 1;
    int32_t digitalMode[2] = {};                                        // by direction: 0 output, 1 input
    float sampleRate = 48000;
    int32_t updateBracket = 1;
    LockoutCodeRecord lockout;
    int32_t dspMixer = 0;
    int32_t mixToSpdif[2] = {};                                         // 155, 156
    int32_t dspAnswer = kDSPEngineInstalled;
    std::map<std::tuple<int32_t, int32_t, int32_t>, float> channelValues; // (type, number, id)
    float effectsValues[2][kEffectsParameterCount] = {};
    std::map<std::pair<int32_t, int32_t>, EQCoefficientsRecord> eqRecords; // (type, number)
    std::map<std::pair<int32_t, int32_t>, std::string> lastLoggedEQ;    // (type, number): bytes of the last logged 150
    MeterTriple meters[MeterBlockRecord::kTriples] = {};
    int32_t upgradeStatus = 0;
    int32_t upgradeMilliseconds = 1000;
    bool upgradeOnOwnThread = false;
};

} // namespace Veltaron::Simulator
