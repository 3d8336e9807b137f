#pragma once

// The contract between the control panel and a device plug-in bundle: the factory function, the two plain
// abstract classes the plug-in implements, the two observer classes the program implements, the status codes,
// the change bits and every property record that crosses the boundary.
//
// Plain declarations only: both sides compile this header, and neither side's libraries may leak into it.
// The classes have no virtual destructor and no base: their virtual slots, in the order declared here, are
// the binary contract. Records are packed little-endian structs; the static_asserts pin their layout.

#include <cstdint>

static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "device records are little-endian and read in place");
static_assert (sizeof (float) == 4 && sizeof (double) == 8, "device records carry IEEE single and double values");
static_assert (sizeof (void*) == 8, "record 110 carries an 8-byte text address");

namespace Veltaron {

//------------------------------------------------------------------------------------------------
// Status codes, change bits, model codes, channel types
//------------------------------------------------------------------------------------------------

/// Answers of the plug-in's operations; 0 is success, everything else a failure.
enum Status : int32_t
{
    kStatusOk = 0,
    kStatusFailed = -1,                 ///< a refused value, index or device (this plug-in family's general failure)
    kStatusBufferTooSmall = -2,         ///< the buffer is shorter than the record; nothing was written
    kStatusSyncNotAllowed = -979,       ///< set: not allowed with the present sync and sample-rate settings
    kStatusSoundDeviceInUse = -980,     ///< set: the sound device is in use by another application
    kStatusAsioDeviceInUse = -981,      ///< set: the ASIO device is in use by another application
    kStatusNoFieldUpgrade = -982,       ///< open: the device cannot be upgraded in the field
    kStatusNoDspPortion = -983,         ///< open: the DSP portion of the driver file is missing
    kStatusNotHighSpeed = -984,         ///< open: the device is not a high-speed device
    kStatusNotUsb2 = -985,              ///< open: the device is not on a USB 2.0 port
    kStatusSdkNotFound = -986,          ///< open: the maker's SDK library is missing
    kStatusIniFileError = -987,         ///< open: the driver's settings file is broken
    kStatusPowerCycle = -988,           ///< upgrade: done, and the device must be switched off and on again
    kStatusNotSupported = -989,         ///< get: the device does not know the record
    kStatusDriverError = -996,          ///< open: the driver failed
    kStatusNoManager = -998             ///< open of the program's null manager
};

/// Bits of the change mask handed to IMixerObserver::onMixerChanged and, debounced, to onBusChange.
enum ChangeBits : int32_t
{
    kChangeDevices = 0x1,               ///< a device arrived, left or changed state: connect, reload settings
    kChangeNotKept = 0x2,               ///< dropped by the program
    kChangeSampleRate = 0x8,            ///< the sample rate changed
    kChangeStreamingMode = 0x10,        ///< streaming mode and digital modes
    kChangeClockSources = 0x20,         ///< the clock source list
    kChangeUnused40 = 0x40,             ///< no reaction in the program; part of the first mask
    kChangeClockSources2 = 0x100,       ///< as kChangeClockSources
    kChangeStreamingMode2 = 0x200,      ///< as kChangeStreamingMode
    kChangeDeviceInfo = 0x400,          ///< record 117 changed
    kChangeUnused800 = 0x800,           ///< no reaction in the program; part of the first mask
    kChangeDevicesResend = 0x1000,      ///< as kChangeDevices, but mixers re-send their state instead of reloading
    kChangeFirstMask = 0x1F71,          ///< the mask the program hands itself once the plug-ins are open
    kChangeKeptMask = 0x1FFD            ///< the bits the program keeps of a plug-in's mask
};

/// Device model codes (IDevice::getDeviceType).
enum ModelCode : int32_t
{
    kModelConsole16 = 16,
    kModelConsole18 = 18,
    kModelConsole19 = 19,
    kModelOX2 = 256,
    kModelOX4 = 257,
    kModelOX8 = 258,
    kModelOXU = 259,
    kModelOXU2 = 260,
    kModelOXU2b = 261
};

/// True for the model codes that get a mixer.
constexpr bool hasMixer (int32_t model)
{
    return model >= kModelOX2 && model <= kModelOXU2b;
}

/// Channel types as the device numbers them.
enum ChannelType : int32_t
{
    kChannelAnalogIn = 2,
    kChannelSpdifIn = 3,
    kChannelAdatIn = 4,
    kChannelComputerReturn = 5,
    kChannelEffectsReturn = 6,
    kChannelOutput = 7,
    kChannelMain = 8
};

/// The two catalogue classes of record 110.
enum CatalogClass : int32_t
{
    kCatalogChannelStrip = 100,
    kCatalogEffectsUnit = 102
};

/// Record identifiers.
enum RecordID : int32_t
{
    kRecordChannelName = 101,
    kRecordParamInfo = 106,
    kRecordChannelParam = 109,
    kRecordParamCatalog = 110,
    kRecordDeviceInfo = 117,
    kRecordDeviceName = 119,
    kRecordSampleRateList = 120,
    kRecordClockSourceList = 121,
    kRecordDigitalModeList = 122,
    kRecordStreamingMode = 123,
    kRecordBufferSize = 124,
    kRecordClockSource = 126,
    kRecordDigitalMode = 127,
    kRecordSampleRate = 128,
    kRecordUpdateBracket = 129,
    kRecordLockoutCode = 134,
    kRecordHostInControl = 139,
    kRecordEQCoefficients = 150,
    kRecordDSPMixer = 152,
    kRecordMixToSpdifIn = 155,
    kRecordMixToSpdifOut = 156,
    kRecordEffectsParam = 157,
    kRecordMeterBlock = 0x1004,
    kRecordDSPEngineCheck = 0x1006
};

/// The interface version text the program hands the factory.
inline constexpr const char* kDeviceInterfaceVersion = "DeviceInterface/1.0.1";
/// The name under which every bundle exports its factory.
inline constexpr const char* kCreateDeviceManagerName = "OkuCreateDeviceManager";
/// What the DSP engine check answers when the software engine is installed.
inline constexpr int32_t kDSPEngineInstalled = 123;
/// The high 32 bits of a device identifier that is exempt from the DSP engine check.
inline constexpr uint32_t kDSPCheckExemptHigh = 5050;

//------------------------------------------------------------------------------------------------
// Interfaces
//------------------------------------------------------------------------------------------------

/// A plain function of the program the plug-in calls during an upgrade: a text to show (or null), milliseconds
/// the calling thread should sleep, and the fraction done (0..1; other values keep the shown fraction).
using ProgressFunction = void (*) (const char* text, int32_t sleepMilliseconds, double fraction);
/// A plain function of the program that sleeps the calling thread for the given milliseconds.
using SleepFunction = void (*) (int32_t milliseconds);

/// The program's observer of device changes; the plug-in may call it on any thread.
class IMixerObserver
{
public:
    virtual int32_t onMixerChanged (int32_t flags) = 0;  ///< a ChangeBits mask; the program answers 0
    virtual int32_t reserved () = 0;                     ///< answers 0

protected:
    ~IMixerObserver () = default;
};

/// A mixer or setup page of the program that takes the debounced change bits on the GUI thread.
class IGUIDeviceBusObserver
{
public:
    virtual void onBusChange (int32_t flags) = 0;        ///< a ChangeBits mask

protected:
    ~IGUIDeviceBusObserver () = default;
};

/// One interface of a device manager; owned by the manager, valid while the manager lives.
class IDevice
{
public:
    virtual void reset () = 0;                                                  ///< between the update bracket's 0 and the settings load
    virtual int32_t getFirmwareVersion (uint32_t& version, int32_t selector) = 0; ///< selector 1: major << 8 | minor
    virtual bool isFirmwareValid () = 0;                                        ///< false: the firmware must be upgraded
    virtual int32_t upgradeFirmware (ProgressFunction progress, int32_t imageIndex) = 0; ///< synchronous; 0, kStatusPowerCycle or a failure
    virtual uint64_t getDeviceID () = 0;                                        ///< the device's 64-bit identifier
    virtual int32_t getDeviceType () = 0;                                       ///< a ModelCode
    virtual bool isConnected () = 0;                                            ///< the device is present and usable
    virtual void idle (SleepFunction sleep) = 0;                                ///< periodic work, from the mixer's tick
    virtual int32_t reserved1 () = 0;                                           ///< not called by the program
    virtual int32_t reserved2 () = 0;                                           ///< not called by the program
    virtual int32_t getProperty (void* record, int32_t size) = 0;               ///< 0 answered, kStatusNotSupported, or a failure
    virtual int32_t setProperty (const void* record, int32_t size) = 0;         ///< 0 or a failure (-979, -980, -981 have a meaning)
    virtual const char* getName () = 0;                                         ///< the device's name; not called by the program
    virtual const char* getModelName () = 0;                                    ///< the model's name; not called by the program

protected:
    ~IDevice () = default;
};

/// The object a bundle's factory makes: its devices, opened once and released when the bundle unloads.
class IDeviceManager
{
public:
    virtual int32_t open () = 0;                                       ///< 0, or one of the open failures of Status
    virtual void release () = 0;                                       ///< frees the manager; its threads have ended when it returns
    virtual void getDriverVersion (uint32_t& version) = 0;             ///< 4, 8, 4 and 16 bits from the top
    virtual void addObserver (IMixerObserver* observer) = 0;           ///< repeats of one observer are kept once
    virtual IDevice* getDevice (uint64_t deviceID) = 0;                ///< null for an unknown identifier
    virtual uint64_t getDeviceID (int32_t index) = 0;                  ///< 0 outside 0..countDevices - 1
    virtual IDevice* getDeviceAt (int32_t index) = 0;                  ///< null outside 0..countDevices - 1
    virtual int32_t countDevices () = 0;                               ///< the number of devices
    virtual int32_t getProperty (void* record, int32_t size) = 0;      ///< manager records (139)
    virtual int32_t setProperty (const void* record, int32_t size) = 0; ///< manager records; not called by the program

protected:
    ~IDeviceManager () = default;
};

} // namespace Veltaron

/// The factory every bundle exports: stores a new manager in *manager for the version text it understands,
/// else stores nothing. The program takes a stored manager as success; the answer (0 or kStatusFailed) is advisory.
extern "C" __attribute__ ((visibility ("default"))) int32_t OkuCreateDeviceManager (Veltaron::IDeviceManager** manager, const char* interfaceVersion);

namespace Veltaron {

/// The factory's type, for a lookup by name.
using CreateDeviceManagerFunction = int32_t (*) (IDeviceManager** manager, const char* interfaceVersion);

//------------------------------------------------------------------------------------------------
// Text fields
//------------------------------------------------------------------------------------------------

/// The length of a fixed text field: up to its zero, never past its end.
template <uint32_t N>
constexpr uint32_t textLength (const char (&field)[N])
{
    uint32_t length = 0;
    while (length < N && field[length] != 0)
        length++;
    return length;
}

/// Copies a fixed text field into a zero-terminated buffer of outSize bytes (at most outSize - 1 characters);
/// answers the characters copied.
template <uint32_t N>
uint32_t readText (const char (&field)[N], char* out, uint32_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    uint32_t length = textLength (field);
    if (length > outSize - 1)
        length = outSize - 1;
    for (uint32_t i = 0; i < length; i++)
        out[i] = field[i];
    out[length] = 0;
    return length;
}

/// Writes a text into a fixed field: at most N - 1 characters, a zero, and zeros up to the field's end.
/// Null writes the empty text.
template <uint32_t N>
void writeText (char (&field)[N], const char* text)
{
    uint32_t i = 0;
    if (text)
        for (; i < N - 1 && text[i] != 0; i++)
            field[i] = text[i];
    for (; i < N; i++)
        field[i] = 0;
}

//------------------------------------------------------------------------------------------------
// Records
//------------------------------------------------------------------------------------------------

#pragma pack(push, 1)

/// Fields every record starts with.
struct RecordHeader
{
    int32_t id = 0;                     ///< the RecordID
};

/// 101, get: the name of one strip.
struct ChannelNameRecord
{
    static constexpr int32_t kID = kRecordChannelName;
    int32_t id = kID;
    int32_t number = 0;                 ///< the strip's number within its channel type
    int32_t channelType = 0;            ///< a ChannelType
    int32_t zero = 0;
    char name[256] = {};                ///< answer
};

/// 106, get: initial value, maximum and link behaviour of one catalogue entry.
struct ParamInfoRecord
{
    static constexpr int32_t kID = kRecordParamInfo;
    int32_t id = kID;
    int32_t index = 0;                  ///< catalogue index (equal to the parameter id on every device in use)
    float initialValue = 0;             ///< answer
    float maximum = 0;                  ///< answer; the minimum is 0
    int32_t stereoLinkable = 0;         ///< answer; non-zero: the parameter follows a stereo link
};

/// 109, set: one channel parameter's plain value.
struct ChannelParamRecord
{
    static constexpr int32_t kID = kRecordChannelParam;
    int32_t id = kID;
    int32_t number = 0;                 ///< the strip's number within its channel type
    int32_t channelType = 0;            ///< a ChannelType
    float value = 0;                    ///< 0 to the maximum of record 106
    int32_t paramID = 0;                ///< 0..80
};

/// 110, get: one entry of a parameter catalogue.
struct ParamCatalogRecord
{
    static constexpr int32_t kID = kRecordParamCatalog;
    int32_t id = kID;
    int32_t index = 0;                  ///< counted up from 0 until a get fails
    int32_t catalogClass = 0;           ///< a CatalogClass
    uint16_t paramID = 0;               ///< answer
    uint8_t unused14[2] = {};
    uint64_t nameAddress = 0;           ///< answer: address of the plug-in's name text, valid while it is loaded
    uint8_t unused24 = 0;
    uint8_t onInputs = 0;               ///< present on types 2, 3, 4 and types not named here
    uint8_t onOutputs = 0;              ///< present on type 7
    uint8_t unused27 = 0;
    uint8_t onComputerReturns = 0;      ///< present on type 5
    uint8_t onEffectsReturns = 0;       ///< present on type 6
    uint8_t onMain = 0;                 ///< present on type 8
};

/// 117, get: the device's name, model and strip counts, and the suffixes of its form names.
struct DeviceInfoRecord
{
    static constexpr int32_t kID = kRecordDeviceInfo;
    int32_t id = kID;
    char name[64] = {};
    int32_t value68 = 0;                ///< the plug-in's own; not read by the program
    int32_t value72 = 0;                ///< the plug-in's own; not read by the program
    uint8_t unused76[8] = {};
    int32_t modelCode = 0;              ///< as IDevice::getDeviceType
    uint8_t unused88[8] = {};
    int32_t stripsBeforeReturns = 0;    ///< physical inputs and computer returns; also the remote input meters
    uint8_t unused100[12] = {};
    int32_t outputCount = 0;            ///< stereo outputs including the main output (the last)
    int32_t effectsUnitCount = 0;       ///< effects units, one return strip and two meter triples each
    int32_t totalStrips = 0;            ///< 0: no strips, no detail page, no library
    int32_t sceneStrips = 0;            ///< strips a scene holds and the selection reaches
    int32_t analogInputs = 0;           ///< also the number of computer returns
    int32_t adatInputs = 0;
    int32_t spdifInputs = 0;
    int32_t eqBandCount = 0;            ///< 3: three-band EQs; any other value four bands
    uint8_t unused144[4] = {};
    char alternateSuffix[64] = {};      ///< suffix of the alternate form names
    char formSuffix[64] = {};           ///< suffix of the form names, icon base name, last library folder
};

/// 119, set: a new device name (at most 63 characters).
struct DeviceNameRecord
{
    static constexpr int32_t kID = kRecordDeviceName;
    int32_t id = kID;
    char name[64] = {};
};

/// 120, get: the sample rates the device offers.
struct SampleRateListRecord
{
    static constexpr int32_t kID = kRecordSampleRateList;
    static constexpr int32_t kCapacity = 10;
    int32_t id = kID;
    int32_t count = 0;                  ///< answer; used only up to kCapacity
    int32_t rates[kCapacity] = {};      ///< answer, in Hz
};

/// One entry of record 121.
struct ClockSourceEntry
{
    int32_t clockID = 0;
    char name[128] = {};
};

/// 121, get: the clock sources the device offers.
struct ClockSourceListRecord
{
    static constexpr int32_t kID = kRecordClockSourceList;
    static constexpr int32_t kCapacity = 10;
    int32_t id = kID;
    int32_t count = 0;                  ///< answer; used only up to kCapacity
    ClockSourceEntry entries[kCapacity] = {};
};

/// One entry of record 122.
struct DigitalModeEntry
{
    int32_t modeID = 0;
    char name[136] = {};
};

/// 122, get: the digital (ADAT) modes of one direction.
struct DigitalModeListRecord
{
    static constexpr int32_t kID = kRecordDigitalModeList;
    static constexpr int32_t kCapacity = 5;
    int32_t id = kID;
    int32_t direction = 0;              ///< 1 input, 0 output
    int32_t count = 0;                  ///< answer; used only up to kCapacity
    DigitalModeEntry entries[kCapacity] = {};
};

/// The shape of 123 (streaming mode), 124 (buffer size), 129 (update bracket), 139 (host in control), 152 (DSP
/// mixer), 155 and 156 (mix to S/PDIF): the identifier and one 32-bit value.
struct ValueRecord
{
    int32_t id = 0;
    int32_t value = 0;
};

/// 126, get and set: the current clock source.
struct ClockSourceRecord
{
    static constexpr int32_t kID = kRecordClockSource;
    int32_t id = kID;
    int32_t clockID = 0;
    char name[128] = {};
};

/// 127, get and set: the current digital mode of one direction.
struct DigitalModeRecord
{
    static constexpr int32_t kID = kRecordDigitalMode;
    int32_t id = kID;
    int32_t direction = 0;              ///< 1 input, 0 output
    int32_t modeID = 0;                 ///< matched against record 122's entries of the same direction
};

/// 128, get and set: the sample rate.
struct SampleRateRecord
{
    static constexpr int32_t kID = kRecordSampleRate;
    int32_t id = kID;
    float rate = 0;                     ///< in Hz
};

/// 134, set: lock or unlock the device's panel.
struct LockoutCodeRecord
{
    static constexpr int32_t kID = kRecordLockoutCode;
    int32_t id = kID;
    int32_t lock = 0;                   ///< 1 lock, 0 unlock
    int32_t digits[5] = {};             ///< the code's digits from the most significant, each minus 1
};

/// One band's biquad inside record 150, normalised so that b0 is 1.
struct EQBandRecord
{
    float a0 = 0;                       ///< denominator terms first
    float a1 = 0;
    float a2 = 0;
    float b0 = 0;                       ///< numerator terms; b0 is 1.0 after normalisation
    float b1 = 0;
    float b2 = 0;
    uint8_t zero[16] = {};
    uint8_t active = 0;                 ///< 1 when the band and the strip's EQ are on
    uint8_t zero41 = 0;
};

/// 150, set: the EQ coefficients of one strip, four bands.
struct EQCoefficientsRecord
{
    static constexpr int32_t kID = kRecordEQCoefficients;
    int32_t id = kID;
    int32_t number = 0;                 ///< the strip's number within its channel type
    int32_t channelType = 0;
    EQBandRecord bands[4] = {};
    uint8_t zero[42] = {};
};

/// 157, set: one effects parameter's value.
struct EffectsParamRecord
{
    static constexpr int32_t kID = kRecordEffectsParam;
    int32_t id = kID;
    int32_t unit = 0;                   ///< 0 = A, 1 = B
    float value = 0;                    ///< 0..1, quantised by the program
    int32_t paramID = 0;                ///< 0..14
};

/// One meter triple of record 0x1004: linear levels, 1.0 full scale.
struct MeterTriple
{
    float level = 0;
    float gateReduction = 0;
    float compReduction = 0;
};

/// 0x1004, get: every meter of the device.
struct MeterBlockRecord
{
    static constexpr int32_t kID = kRecordMeterBlock;
    static constexpr int32_t kTriples = 48;
    static constexpr int32_t kFirstComputerReturn = 18;    ///< triple index of byte 220
    static constexpr int32_t kFirstEffectsReturn = 26;     ///< triple index of byte 316
    static constexpr int32_t kFirstOutput = 30;            ///< triple index of byte 364
    int32_t id = kID;
    MeterTriple triples[kTriples] = {};  ///< physical inputs (analog, S/PDIF, ADAT), returns, effects, outputs
};

/// 0x1006, get: whether the software DSP engine is installed.
struct DSPEngineCheckRecord
{
    static constexpr int32_t kID = kRecordDSPEngineCheck;
    int32_t id = kID;
    int32_t answer = 0;                 ///< kDSPEngineInstalled when it is
    uint8_t zero[8] = {};
};

#pragma pack(pop)

/// A zero-filled record of a given identifier in one of the shared shapes (123, 124, 129, 139, 152, 155, 156).
inline ValueRecord makeValueRecord (int32_t id, int32_t value = 0)
{
    ValueRecord record;
    record.id = id;
    record.value = value;
    return record;
}

/// The name of a catalogue entry copied into out (at most outSize - 1 and at most 255 characters); a null
/// address gives the empty text. Only call it while the plug-in that answered the record is loaded.
inline uint32_t copyCatalogName (const ParamCatalogRecord& record, char* out, uint32_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    const char* name = reinterpret_cast<const char*> (static_cast<uintptr_t> (record.nameAddress));
    uint32_t limit = outSize - 1 < 255 ? outSize - 1 : 255;
    uint32_t length = 0;
    if (name)
        for (; length < limit && name[length] != 0; length++)
            out[length] = name[length];
    out[length] = 0;
    return length;
}

/// Whether a catalogue entry is present on strips of a channel type.
inline bool isPresentOn (const ParamCatalogRecord& record, int32_t channelType)
{
    switch (channelType)
    {
        case kChannelOutput: return record.onOutputs != 0;
        case kChannelComputerReturn: return record.onComputerReturns != 0;
        case kChannelEffectsReturn: return record.onEffectsReturns != 0;
        case kChannelMain: return record.onMain != 0;
        default: return record.onInputs != 0;
    }
}

//------------------------------------------------------------------------------------------------
// Layout checks: sizes and offsets as the device expects them
//------------------------------------------------------------------------------------------------

#define VELTARON_RECORD_AT(type, field, offset) static_assert (__builtin_offsetof (type, field) == offset, #type "::" #field)

static_assert (sizeof (RecordHeader) == 4);
static_assert (sizeof (ChannelNameRecord) == 272);
VELTARON_RECORD_AT (ChannelNameRecord, number, 4);
VELTARON_RECORD_AT (ChannelNameRecord, channelType, 8);
VELTARON_RECORD_AT (ChannelNameRecord, name, 16);

static_assert (sizeof (ParamInfoRecord) == 20);
VELTARON_RECORD_AT (ParamInfoRecord, index, 4);
VELTARON_RECORD_AT (ParamInfoRecord, initialValue, 8);
VELTARON_RECORD_AT (ParamInfoRecord, maximum, 12);
VELTARON_RECORD_AT (ParamInfoRecord, stereoLinkable, 16);

static_assert (sizeof (ChannelParamRecord) == 20);
VELTARON_RECORD_AT (ChannelParamRecord, number, 4);
VELTARON_RECORD_AT (ChannelParamRecord, channelType, 8);
VELTARON_RECORD_AT (ChannelParamRecord, value, 12);
VELTARON_RECORD_AT (ChannelParamRecord, paramID, 16);

static_assert (sizeof (ParamCatalogRecord) == 31);
VELTARON_RECORD_AT (ParamCatalogRecord, index, 4);
VELTARON_RECORD_AT (ParamCatalogRecord, catalogClass, 8);
VELTARON_RECORD_AT (ParamCatalogRecord, paramID, 12);
VELTARON_RECORD_AT (ParamCatalogRecord, nameAddress, 16);
VELTARON_RECORD_AT (ParamCatalogRecord, onInputs, 25);
VELTARON_RECORD_AT (ParamCatalogRecord, onOutputs, 26);
VELTARON_RECORD_AT (ParamCatalogRecord, onComputerReturns, 28);
VELTARON_RECORD_AT (ParamCatalogRecord, onEffectsReturns, 29);
VELTARON_RECORD_AT (ParamCatalogRecord, onMain, 30);

static_assert (sizeof (DeviceInfoRecord) == 276);
VELTARON_RECORD_AT (DeviceInfoRecord, name, 4);
VELTARON_RECORD_AT (DeviceInfoRecord, value68, 68);
VELTARON_RECORD_AT (DeviceInfoRecord, value72, 72);
VELTARON_RECORD_AT (DeviceInfoRecord, modelCode, 84);
VELTARON_RECORD_AT (DeviceInfoRecord, stripsBeforeReturns, 96);
VELTARON_RECORD_AT (DeviceInfoRecord, outputCount, 112);
VELTARON_RECORD_AT (DeviceInfoRecord, effectsUnitCount, 116);
VELTARON_RECORD_AT (DeviceInfoRecord, totalStrips, 120);
VELTARON_RECORD_AT (DeviceInfoRecord, sceneStrips, 124);
VELTARON_RECORD_AT (DeviceInfoRecord, analogInputs, 128);
VELTARON_RECORD_AT (DeviceInfoRecord, adatInputs, 132);
VELTARON_RECORD_AT (DeviceInfoRecord, spdifInputs, 136);
VELTARON_RECORD_AT (DeviceInfoRecord, eqBandCount, 140);
VELTARON_RECORD_AT (DeviceInfoRecord, alternateSuffix, 148);
VELTARON_RECORD_AT (DeviceInfoRecord, formSuffix, 212);

static_assert (sizeof (DeviceNameRecord) == 68);
VELTARON_RECORD_AT (DeviceNameRecord, name, 4);

static_assert (sizeof (SampleRateListRecord) == 48);
VELTARON_RECORD_AT (SampleRateListRecord, count, 4);
VELTARON_RECORD_AT (SampleRateListRecord, rates, 8);

static_assert (sizeof (ClockSourceEntry) == 132);
static_assert (sizeof (ClockSourceListRecord) == 1328);
VELTARON_RECORD_AT (ClockSourceListRecord, count, 4);
VELTARON_RECORD_AT (ClockSourceListRecord, entries, 8);

static_assert (sizeof (DigitalModeEntry) == 140);
static_assert (sizeof (DigitalModeListRecord) == 712);
VELTARON_RECORD_AT (DigitalModeListRecord, direction, 4);
VELTARON_RECORD_AT (DigitalModeListRecord, count, 8);
VELTARON_RECORD_AT (DigitalModeListRecord, entries, 12);

static_assert (sizeof (ValueRecord) == 8);
VELTARON_RECORD_AT (ValueRecord, value, 4);

static_assert (sizeof (ClockSourceRecord) == 136);
VELTARON_RECORD_AT (ClockSourceRecord, clockID, 4);
VELTARON_RECORD_AT (ClockSourceRecord, name, 8);

static_assert (sizeof (DigitalModeRecord) == 12);
VELTARON_RECORD_AT (DigitalModeRecord, direction, 4);
VELTARON_RECORD_AT (DigitalModeRecord, modeID, 8);

static_assert (sizeof (SampleRateRecord) == 8);
VELTARON_RECORD_AT (SampleRateRecord, rate, 4);

static_assert (sizeof (LockoutCodeRecord) == 28);
VELTARON_RECORD_AT (LockoutCodeRecord, lock, 4);
VELTARON_RECORD_AT (LockoutCodeRecord, digits, 8);

static_assert (sizeof (EQBandRecord) == 42);
VELTARON_RECORD_AT (EQBandRecord, b0, 12);
VELTARON_RECORD_AT (EQBandRecord, zero, 24);
VELTARON_RECORD_AT (EQBandRecord, active, 40);

static_assert (sizeof (EQCoefficientsRecord) == 222);
VELTARON_RECORD_AT (EQCoefficientsRecord, number, 4);
VELTARON_RECORD_AT (EQCoefficientsRecord, channelType, 8);
VELTARON_RECORD_AT (EQCoefficientsRecord, bands, 12);
VELTARON_RECORD_AT (EQCoefficientsRecord, zero, 180);

static_assert (sizeof (EffectsParamRecord) == 16);
VELTARON_RECORD_AT (EffectsParamRecord, unit, 4);
VELTARON_RECORD_AT (EffectsParamRecord, value, 8);
VELTARON_RECORD_AT (EffectsParamRecord, paramID, 12);

static_assert (sizeof (MeterTriple) == 12);
static_assert (sizeof (MeterBlockRecord) == 580);
VELTARON_RECORD_AT (MeterBlockRecord, triples, 4);
static_assert (4 + 12 * MeterBlockRecord::kFirstComputerReturn == 220);
static_assert (4 + 12 * MeterBlockRecord::kFirstEffectsReturn == 316);
static_assert (4 + 12 * MeterBlockRecord::kFirstOutput == 364);

static_assert (sizeof (DSPEngineCheckRecord) == 16);
VELTARON_RECORD_AT (DSPEngineCheckRecord, answer, 4);

#undef VELTARON_RECORD_AT

} // namespace Veltaron
