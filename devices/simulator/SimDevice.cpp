/*
 * Simulates one device behind the plug-in interface. getProperty and setProperty take a record
 * whose first four bytes are its id, check it against the record table, and then let a forced
 * status, then a stored raw answer (reads only), and last the device's own state decide the
 * result. answer fills read records from the model profile and from the values keep has stored,
 * and keep validates each write before storing it. All state sits behind one mutex, which is
 * released before anything goes to the manager's log; the control methods let tests change
 * connection, firmware, meters, forced statuses, raw answers and upgrade behaviour at any time.
 */
#include "SimDevice.h"

#include "EventLog.h"
#include "Records.h"
#include "SimDeviceManager.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace Veltaron::Simulator {

namespace {

constexpr uint32_t kUpgradedFirmwareVersion = 0x0106;
constexpr int32_t kUpgradeSteps = 10;

// Copies exactly sizeof (R) bytes, so the caller must already have checked the buffer against the
// record table; going through a copy avoids reading the caller's bytes in place as a record.
template <class R>
R readRecord (const unsigned char* buffer)
{
    R record;
    std::memcpy (&record, buffer, sizeof (R));
    return record;
}

template <class R>
void writeRecord (unsigned char* buffer, const R& record)
{
    std::memcpy (buffer, &record, sizeof (R));
}

/// A digital-mode record names the input (0) or the output (1) side; anything else is refused.
bool isDirection (int32_t direction)
{
    return direction == 0 || direction == 1;
}

/// Copies a model's list into a list record's fixed entries; `idOf` picks the entry's id member.
template <class Entry, size_t N>
int32_t fillEntries (Entry (&entries)[N], const std::vector<ListEntry>& list, int32_t Entry::*idOf)
{
    // Only the first N entries fit, but the returned count is the list's full length.
    for (size_t i = 0; i < list.size () && i < N; i++)
    {
        entries[i].*idOf = list[i].id;
        writeText (entries[i].name, list[i].name);
    }
    return static_cast<int32_t> (list.size ());
}

/// The entry of a model's list with this id, or null when the model does not offer it.
const ListEntry* findEntry (const std::vector<ListEntry>& list, int32_t id)
{
    for (const ListEntry& entry : list)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// A power of two has one bit set, so clearing its lowest bit gives zero: 64 & 63 is 0, while 48 &
// 47 is 32.
bool isPowerOfTwo (int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace

SimDevice::SimDevice (SimDeviceManager& manager, const DeviceSetting& setting, int32_t position)
: manager (manager), profile (profileFor (setting.model)), lists (setupListsFor (profile)), deviceID (setting.deviceID),
  position (position)
{
    writeText (name, profile.modelName);
    // Both directions start on the first offered digital mode, so a read before any write names a
    // mode the model lists.
    if (!lists.digitalModes.empty ())
        digitalMode[0] = digitalMode[1] = lists.digitalModes.front ().id;
}

//------------------------------------------------------------------------------------------------
// Records
//------------------------------------------------------------------------------------------------

int32_t SimDevice::getProperty (void* record, int32_t size)
{
    // The id stays 0 when the buffer is too short to hold one, and that 0 is what gets logged.
    int32_t id = 0;
    int32_t status;
    if (!record || size < 4)
        status = kStatusBufferTooSmall;
    else
    {
        std::memcpy (&id, record, 4);
        const RecordSpec* spec = findRecordSpec (id);
        // The lock covers the forced-status lookup and the answer, and is released at the end of
        // this block, before the log call.
        std::lock_guard<std::mutex> guard (lock);
        auto found = forced.find (id);
        // Checked in this order: an unknown id, a short buffer, a forced status, a stored raw
        // answer, and only then the device's own answer; a forced status of 0 means none is
        // forced.
        if (!spec)
            status = kStatusNotSupported;
        else if (size < spec->size)
            status = kStatusBufferTooSmall;
        else if (found != forced.end () && found->second.get != 0)
            status = found->second.get;
        else if (answerGiven (id, static_cast<unsigned char*> (record), spec->size))
            status = kStatusOk;
        else
            status = answer (id, static_cast<unsigned char*> (record));
    }
    // The meter block is read every tick; logging it would bury everything else.
    if (id != kRecordMeterBlock)
        manager.getLog ().get (deviceID, id, status);
    return status;
}

int32_t SimDevice::setProperty (const void* record, int32_t size)
{
    int32_t id = 0;
    int32_t status;
    bool logged = true;
    if (!record || size < 4)
        status = kStatusBufferTooSmall;
    else
    {
        std::memcpy (&id, record, 4);
        const RecordSpec* spec = findRecordSpec (id);
        std::lock_guard<std::mutex> guard (lock);
        auto found = forced.find (id);
        // Runs before the settable and status checks, so even a refused write updates the copy
        // that decides logging; size >= 12 makes sure the two strip values at bytes 4 to 11 are
        // there.
        if (spec && id == kRecordEQCoefficients && size >= 12)
        {
            // The coefficients go out on every metering tick: only a change is worth a line.
            int32_t strip[2];
            std::memcpy (strip, static_cast<const char*> (record) + 4, sizeof (strip));
            const auto* bytes = static_cast<const char*> (record);
            const auto count = static_cast<size_t> (size < spec->size ? size : spec->size);
            // Keyed per strip by those two values; the first write finds an empty string, differs
            // from it, and is logged.
            std::string& last = lastLoggedEQ[{strip[1], strip[0]}];
            logged = last.compare (0, std::string::npos, bytes, count) != 0;
            if (logged)
                last.assign (bytes, count);
        }
        // A record only the device fills answers a write with not supported, the same as an
        // unknown id.
        if (!spec || !spec->settable)
            status = kStatusNotSupported;
        else if (size < spec->size)
            status = kStatusBufferTooSmall;
        else if (found != forced.end () && found->second.set != 0)
            status = found->second.set;
        else
            status = keep (id, static_cast<const unsigned char*> (record));
    }
    // The caller's whole buffer is logged with its given size, whether or not the write was
    // accepted.
    if (logged)
        manager.getLog ().set (deviceID, id, record, size);
    return status;
}

bool SimDevice::answerGiven (int32_t record, unsigned char* buffer, int32_t size)
{
    // Only the two digital-mode records carry a direction, at bytes 4 to 7; every other record is
    // looked up under -1, the catch-all key.
    int32_t direction = -1;
    if (record == kRecordDigitalModeList || record == kRecordDigitalMode)
        std::memcpy (&direction, buffer + 4, sizeof (direction));
    auto found = givenAnswers.find ({record, direction});
    // An answer given for this direction wins over one given for both directions.
    if (found == givenAnswers.end ())
        found = givenAnswers.find ({record, -1});
    if (found == givenAnswers.end ())
        return false;
    // The stored bytes replace what follows the id; longer ones are cut to the record's size and
    // shorter ones leave the rest of the buffer as the caller sent it. A 16-byte record with 20
    // stored bytes gets 12 of them.
    const size_t room = static_cast<size_t> (size) - 4;
    std::memcpy (buffer + 4, found->second.data (), found->second.size () < room ? found->second.size () : room);
    return true;
}

// Called with the lock held and a buffer already checked to hold the whole record.
int32_t SimDevice::answer (int32_t record, unsigned char* buffer)
{
    switch (record)
    {
        case kRecordChannelName:
        {
            auto r = readRecord<ChannelNameRecord> (buffer);
            char text[256];
            // Fails when the profile has no strip of this type and number.
            if (!channelName (profile, r.channelType, r.number, text))
                return kStatusFailed;
            writeText (r.name, text);
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordParamInfo:
        {
            auto r = readRecord<ParamInfoRecord> (buffer);
            if (r.index < 0 || r.index >= kStripParameterCount)
                return kStatusFailed;
            const StripParameter& parameter = stripParameter (r.index);
            r.initialValue = parameter.initialValue;
            r.maximum = parameter.maximum;
            r.stereoLinkable = parameter.stereoLinkable ? 1 : 0;
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordChannelParam:
        {
            auto r = readRecord<ChannelParamRecord> (buffer);
            if (!hasStrip (r.channelType, r.number) || r.paramID < 0 || r.paramID >= kStripParameterCount)
                return kStatusFailed;
            auto found = channelValues.find ({r.channelType, r.number, r.paramID});
            // A parameter never written reads back as its catalogue initial value.
            r.value = found != channelValues.end () ? found->second : stripParameter (r.paramID).initialValue;
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordParamCatalog:
        {
            auto r = readRecord<ParamCatalogRecord> (buffer);
            // Effects entries exist only on a model with at least one effects unit; their name
            // goes back as the address of the returned string, not as text.
            if (r.catalogClass == kCatalogChannelStrip && r.index >= 0 && r.index < kStripParameterCount)
                describeStripParameter (r.index, r);
            else if (r.catalogClass == kCatalogEffectsUnit && r.index >= 0 && r.index < kEffectsParameterCount
                     && profile.effectsUnits > 0)
            {
                r.paramID = static_cast<uint16_t> (r.index);
                r.nameAddress = reinterpret_cast<uintptr_t> (effectsParameterName (r.index));
            }
            else
                return kStatusFailed;
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordDeviceInfo:
        {
            // Built fresh rather than read from the buffer, so nothing the caller put after the id
            // comes back.
            DeviceInfoRecord r;
            std::memcpy (r.name, name, sizeof (name));
            r.value68 = position;
            // Only the low 31 bits of the device ID, so the value is never negative.
            r.value72 = static_cast<int32_t> (deviceID & 0x7fffffff);
            r.modelCode = profile.model;
            r.stripsBeforeReturns = profile.stripsBeforeReturns ();
            r.outputCount = profile.outputs;
            r.effectsUnitCount = profile.effectsUnits;
            r.totalStrips = profile.totalStrips ();
            // The scene strip count reported equals the device's total strip count.
            r.sceneStrips = profile.totalStrips ();
            r.analogInputs = profile.analogInputs;
            r.adatInputs = profile.adatInputs;
            r.spdifInputs = profile.spdifInputs;
            r.eqBandCount = profile.eqBands;
            writeText (r.alternateSuffix, profile.alternateSuffix);
            writeText (r.formSuffix, profile.formSuffix);
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordDeviceName:
        {
            auto r = readRecord<DeviceNameRecord> (buffer);
            std::memcpy (r.name, name, sizeof (name));
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordSampleRateList:
        {
            auto r = readRecord<SampleRateListRecord> (buffer);
            const std::vector<int32_t>& rates = lists.sampleRates;
            r.count = static_cast<int32_t> (rates.size ());
            for (size_t i = 0; i < rates.size (); i++)
                r.rates[i] = rates[i];
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordClockSourceList:
        {
            auto r = readRecord<ClockSourceListRecord> (buffer);
            r.count = fillEntries (r.entries, lists.clockSources, &ClockSourceEntry::clockID);
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordDigitalModeList:
        {
            auto r = readRecord<DigitalModeListRecord> (buffer);
            if (!isDirection (r.direction))
                return kStatusFailed;
            // The same list answers both directions; the direction is only checked.
            r.count = fillEntries (r.entries, lists.digitalModes, &DigitalModeEntry::modeID);
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordStreamingMode:
        case kRecordBufferSize:
        case kRecordUpdateBracket:
        case kRecordDSPMixer:
        case kRecordMixToSpdifIn:
        case kRecordMixToSpdifOut:
        {
            auto r = readRecord<ValueRecord> (buffer);
            switch (record)
            {
                case kRecordStreamingMode: r.value = streamingMode; break;
                case kRecordBufferSize: r.value = bufferSize; break;
                case kRecordUpdateBracket: r.value = updateBracket; break;
                case kRecordDSPMixer: r.value = dspMixer; break;
                case kRecordMixToSpdifIn: r.value = mixToSpdif[0]; break;
                default: r.value = mixToSpdif[1]; break;
            }
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordClockSource:
        {
            auto r = readRecord<ClockSourceRecord> (buffer);
            // When the current clock id is not on the model's list, the record goes back as the
            // caller sent it.
            if (const ListEntry* source = findEntry (lists.clockSources, clockID))
            {
                r.clockID = source->id;
                writeText (r.name, source->name);
            }
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordDigitalMode:
        {
            auto r = readRecord<DigitalModeRecord> (buffer);
            if (!isDirection (r.direction))
                return kStatusFailed;
            // direction is 0 or 1 here, so it indexes the two stored modes.
            r.modeID = digitalMode[r.direction];
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordSampleRate:
        {
            auto r = readRecord<SampleRateRecord> (buffer);
            r.rate = sampleRate;
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordLockoutCode:
        {
            // The whole stored record, as the last accepted write left it.
            LockoutCodeRecord r = lockout;
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordEQCoefficients:
        {
            auto r = readRecord<EQCoefficientsRecord> (buffer);
            if (!hasStrip (r.channelType, r.number))
                return kStatusFailed;
            // A strip never written gets a fresh record with only its number and type set.
            auto found = eqRecords.find ({r.channelType, r.number});
            EQCoefficientsRecord kept;
            kept.number = r.number;
            kept.channelType = r.channelType;
            writeRecord (buffer, found != eqRecords.end () ? found->second : kept);
            return kStatusOk;
        }
        case kRecordEffectsParam:
        {
            auto r = readRecord<EffectsParamRecord> (buffer);
            // Any model with effects units takes unit 0 or 1, whatever its unit count.
            if (profile.effectsUnits == 0 || r.unit < 0 || r.unit > 1 || r.paramID < 0 || r.paramID >= kEffectsParameterCount)
                return kStatusFailed;
            r.value = effectsValues[r.unit][r.paramID];
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordMeterBlock:
        {
            MeterBlockRecord r;
            for (int32_t i = 0; i < MeterBlockRecord::kTriples; i++)
                r.triples[i] = meters[i];
            writeRecord (buffer, r);
            return kStatusOk;
        }
        case kRecordDSPEngineCheck:
        {
            auto r = readRecord<DSPEngineCheckRecord> (buffer);
            r.answer = dspAnswer;
            writeRecord (buffer, r);
            return kStatusOk;
        }
        default: return kStatusNotSupported;
    }
}

// Validates each write against the model's profile and lists; a refused write changes nothing.
int32_t SimDevice::keep (int32_t record, const unsigned char* buffer)
{
    switch (record)
    {
        case kRecordChannelParam:
        {
            // A missing strip, an id outside 0 to 80, or a NaN or infinite value is refused before
            // the catalogue is consulted.
            auto r = readRecord<ChannelParamRecord> (buffer);
            if (!hasStrip (r.channelType, r.number) || r.paramID < 0 || r.paramID >= kStripParameterCount
                || !std::isfinite (r.value))
                return kStatusFailed;
            // The device refuses a parameter its catalogue does not put on the strip's type.
            ParamCatalogRecord entry;
            describeStripParameter (r.paramID, entry);
            if (!isPresentOn (entry, r.channelType))
                return kStatusFailed;
            channelValues[{r.channelType, r.number, r.paramID}] = r.value;
            return kStatusOk;
        }
        case kRecordDeviceName:
        {
            auto r = readRecord<DeviceNameRecord> (buffer);
            char text[64];
            // The name passes through a 64-byte buffer before it is stored.
            readText (r.name, text, sizeof (text));
            writeText (name, text);
            return kStatusOk;
        }
        case kRecordStreamingMode:
        {
            auto r = readRecord<ValueRecord> (buffer);
            // Accepts 1, 2, 4, 8, 16 or 32.
            if (!isPowerOfTwo (r.value) || r.value > 32)
                return kStatusFailed;
            streamingMode = r.value;
            return kStatusOk;
        }
        case kRecordBufferSize:
        {
            auto r = readRecord<ValueRecord> (buffer);
            // Accepts the powers of two from 16 to 8192: 256 passes, 300 and 8 do not.
            if (!isPowerOfTwo (r.value) || r.value < 16 || r.value > 8192)
                return kStatusFailed;
            bufferSize = r.value;
            return kStatusOk;
        }
        case kRecordClockSource:
        {
            auto r = readRecord<ClockSourceRecord> (buffer);
            if (!findEntry (lists.clockSources, r.clockID))
                return kStatusFailed;
            clockID = r.clockID;
            return kStatusOk;
        }
        case kRecordDigitalMode:
        {
            auto r = readRecord<DigitalModeRecord> (buffer);
            if (!isDirection (r.direction))
                return kStatusFailed;
            if (!findEntry (lists.digitalModes, r.modeID))
                return kStatusFailed;
            digitalMode[r.direction] = r.modeID;
            return kStatusOk;
        }
        case kRecordSampleRate:
        {
            auto r = readRecord<SampleRateRecord> (buffer);
            // The rate must equal an offered rate exactly as a float: 48000.0 matches 48000, while
            // 47999.5 is refused.
            for (int32_t rate : lists.sampleRates)
                if (static_cast<float> (rate) == r.rate)
                {
                    sampleRate = r.rate;
                    return kStatusOk;
                }
            return kStatusFailed;
        }
        case kRecordUpdateBracket:
        case kRecordDSPMixer:
        case kRecordMixToSpdifIn:
        case kRecordMixToSpdifOut:
        {
            auto r = readRecord<ValueRecord> (buffer);
            // These four records are switches: only 0 and 1 are kept.
            if (r.value != 0 && r.value != 1)
                return kStatusFailed;
            if (record == kRecordUpdateBracket)
                updateBracket = r.value;
            else if (record == kRecordDSPMixer)
                dspMixer = r.value;
            else
                mixToSpdif[record == kRecordMixToSpdifIn ? 0 : 1] = r.value;
            return kStatusOk;
        }
        case kRecordLockoutCode:
        {
            auto r = readRecord<LockoutCodeRecord> (buffer);
            if (r.lock != 0 && r.lock != 1)
                return kStatusFailed;
            // Every digit must lie in -1 to 8; one bad digit refuses the whole record and keeps
            // the previous one.
            for (int32_t digit : r.digits)
                if (digit < -1 || digit > 8)
                    return kStatusFailed;
            lockout = r;
            return kStatusOk;
        }
        case kRecordEQCoefficients:
        {
            auto r = readRecord<EQCoefficientsRecord> (buffer);
            if (!hasStrip (r.channelType, r.number))
                return kStatusFailed;
            // Kept whole and returned unchanged by the next read of the same strip.
            eqRecords[{r.channelType, r.number}] = r;
            return kStatusOk;
        }
        case kRecordEffectsParam:
        {
            auto r = readRecord<EffectsParamRecord> (buffer);
            if (profile.effectsUnits == 0 || r.unit < 0 || r.unit > 1 || r.paramID < 0
                || r.paramID >= kEffectsParameterCount || !std::isfinite (r.value))
                return kStatusFailed;
            effectsValues[r.unit][r.paramID] = r.value;
            return kStatusOk;
        }
        default: return kStatusNotSupported;
    }
}

bool SimDevice::hasStrip (int32_t channelType, int32_t number) const
{
    // A strip exists when its number lies from 0 up to the profile's count for the type, e.g. 0 to
    // 3 for a type with four strips.
    return number >= 0 && number < profile.countOf (channelType);
}

//------------------------------------------------------------------------------------------------
// Operations
//------------------------------------------------------------------------------------------------

void SimDevice::reset ()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        // The log call waits until the lock is released.
        clearMixerState ();
    }
    manager.getLog ().reset (deviceID);
}

void SimDevice::clearMixerState ()
{
    // Clears mixer state only: sample rate, clock, name, lockout and the other settings stay.
    // Cleared channel values read back as catalogue initial values again, while effects values
    // become 0.
    channelValues.clear ();
    eqRecords.clear ();
    for (auto& unit : effectsValues)
        for (float& value : unit)
            value = 0;
}

int32_t SimDevice::getFirmwareVersion (uint32_t& version, int32_t selector)
{
    int32_t status = kStatusNotSupported;
    // Only selector 1 is answered; for any other, version is left untouched and the log gets 0.
    if (selector == 1)
    {
        std::lock_guard<std::mutex> guard (lock);
        version = firmwareVersion;
        status = kStatusOk;
    }
    manager.getLog ().firmware (deviceID, selector, status, status == kStatusOk ? version : 0);
    return status;
}

bool SimDevice::isFirmwareValid ()
{
    std::lock_guard<std::mutex> guard (lock);
    return firmwareValid;
}

bool SimDevice::isConnected ()
{
    std::lock_guard<std::mutex> guard (lock);
    return connected;
}

void SimDevice::idle (SleepFunction)
{
    // The simulated hardware needs no periodic service.
}

int32_t SimDevice::upgradeFirmware (ProgressFunction progress, int32_t imageIndex)
{
    int32_t status;
    int32_t milliseconds;
    bool ownThread;
    {
        // The settings are copied and the lock dropped because the upgrade sleeps for its whole
        // length; holding the lock would stall every other call on this device.
        std::lock_guard<std::mutex> guard (lock);
        status = upgradeStatus;
        milliseconds = upgradeMilliseconds;
        ownThread = upgradeOnOwnThread;
    }
    // Only image indexes 100 to 103 are accepted; a refused index runs no upgrade.
    if (imageIndex < 100 || imageIndex > 103)
        status = kStatusFailed;
    else if (ownThread)
    {
        // An upgrade that never ran (the plug-in's thread is gone) must not leave the firmware marked written.
        int32_t ran = manager.runOnThread ([this, progress, milliseconds] {
            runUpgrade (progress, milliseconds);
            return kStatusOk;
        });
        // A failure to run on the plug-in's thread replaces the configured status.
        if (ran != kStatusOk)
            status = ran;
    }
    else
        runUpgrade (progress, milliseconds);

    // The configured status decides the outcome: a configured failure still runs the progress
    // steps but leaves firmware validity and version as they were, while power cycle counts as
    // written.
    if (status == kStatusOk || status == kStatusPowerCycle)
    {
        std::lock_guard<std::mutex> guard (lock);
        firmwareValid = true;
        firmwareVersion = kUpgradedFirmwareVersion;
    }
    manager.getLog ().upgrade (deviceID, imageIndex, status);
    return status;
}

void SimDevice::runUpgrade (ProgressFunction progress, int32_t milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // With 2000 ms each of the ten steps takes 200 ms; below 10 ms every step takes no time.
    int32_t step = milliseconds / kUpgradeSteps;
    for (int32_t i = 0; i < kUpgradeSteps; i++)
    {
        const char* text = nullptr;
        // Steps 0, 3 and 8 carry a message; the others pass null text with the same step time.
        if (i == 0)
            text = "Erasing the firmware...";
        else if (i == kUpgradeSteps * 3 / 10)
            text = "Writing the firmware...";
        else if (i == kUpgradeSteps * 8 / 10)
            text = "Verifying the firmware...";
        // The program's callback sleeps as asked; one that does not still sees the upgrade take its time.
        Clock::time_point until = Clock::now () + std::chrono::milliseconds (step);
        // Progress runs from 0 to 0.9 over the steps; the final call below reports 1.0.
        if (progress)
            progress (text, step, static_cast<double> (i) / kUpgradeSteps);
        // Sleeps only what the callback left of the step, since the deadline was taken before the
        // callback ran; a passed deadline returns at once.
        std::this_thread::sleep_until (until);
    }
    if (progress)
        progress ("Firmware written.", 0, 1.0);
}

//------------------------------------------------------------------------------------------------
// Controls
//------------------------------------------------------------------------------------------------

void SimDevice::setConnected (bool state)
{
    std::lock_guard<std::mutex> guard (lock);
    connected = state;
}

void SimDevice::setFirmwareValid (bool state)
{
    std::lock_guard<std::mutex> guard (lock);
    firmwareValid = state;
}

bool SimDevice::setMeter (int32_t triple, const MeterTriple& value)
{
    // -1 sets every triple; any other value must name one of them.
    if (triple < -1 || triple >= MeterBlockRecord::kTriples)
        return false;
    std::lock_guard<std::mutex> guard (lock);
    for (int32_t i = 0; i < MeterBlockRecord::kTriples; i++)
        if (triple == -1 || triple == i)
            meters[i] = value;
    return true;
}

void SimDevice::setRecordStatus (int32_t record, int32_t directions, int32_t status)
{
    std::lock_guard<std::mutex> guard (lock);
    // The entry is made on first use and never removed; a status of 0 returns that direction to
    // the normal answer.
    ForcedStatus& entry = forced[record];
    if (directions & kGet)
        entry.get = status;
    if (directions & kSet)
        entry.set = status;
}

void SimDevice::setDSPAnswer (int32_t answer)
{
    std::lock_guard<std::mutex> guard (lock);
    dspAnswer = answer;
}

void SimDevice::setFirmwareVersion (uint32_t version)
{
    std::lock_guard<std::mutex> guard (lock);
    firmwareVersion = version;
}

bool SimDevice::setRecordAnswer (int32_t record, int32_t direction, const std::string& bytes)
{
    const RecordSpec* spec = findRecordSpec (record);
    const bool directed = record == kRecordDigitalModeList || record == kRecordDigitalMode;
    // A direction other than -1 is allowed only for the two digital-mode records, and the record
    // must be one the table knows.
    if (!spec || direction < -1 || direction > 1 || (direction != -1 && !directed))
        return false;
    std::lock_guard<std::mutex> guard (lock);
    // Empty bytes remove the answer for this exact key only; the catch-all -1 entry is a separate
    // key.
    if (bytes.empty ())
        givenAnswers.erase ({record, direction});
    else
        givenAnswers[{record, direction}] = bytes;
    return true;
}

void SimDevice::setUpgrade (int32_t status, int32_t milliseconds, bool ownThread)
{
    // Takes effect on the next upgradeFirmware call, which copies these under the lock.
    std::lock_guard<std::mutex> guard (lock);
    upgradeStatus = status;
    upgradeMilliseconds = milliseconds;
    upgradeOnOwnThread = ownThread;
}

} // namespace Veltaron::Simulator
