#pragma once

#include "controlpanel/app/components/DeviceComponent.h"

#include "app/commands/CommandDispatcher.h"
#include "core/objects/ObservedPtr.h"
#include "veltaron/DeviceInterface.h"

namespace Tyx {
class IListParameter;
}

namespace Veltaron {

class MixerComponent;

/// The setup page of an interface mixer: the device's sample rate, clock source, streaming mode, buffer size
/// and digital modes, its firmware version and a forced firmware update, the five-digit panel lock, the
/// meter options every meter reads, the two mix-to-S/PDIF paths and the DSP load readouts. Changes go to the
/// device as property records; the persisted settings travel in the "SETUP_PREFS" group of the per-model
/// settings. Registered by class name; made by name it has no device.
class SetupComponent : public DeviceComponent,
                       public Tyx::CommandDispatcher<SetupComponent>,
                       public IGUIDeviceBusObserver
{
    TYX_DECLARE_CLASS (SetupComponent, DeviceComponent)

public:
    /// Parameter tags.
    enum Tags : Tyx::int32
    {
        kSampleRate = 5000,
        kActionsMenu = 5001,
        kClockSource = 5002,
        kStreamingMode = 5003,
        kStreamingModeText = 5004,
        kBufferSize = 5005,
        kBufferSizeText = 5006,
        kDigitalModeIn = 5007,
        kDigitalModeInText = 5008,
        kDigitalModeOut = 5009,
        kDigitalModeOutText = 5010,
        kFirmwareVersion = 5011,
        kAddPermission = 5012,
        kClearPermList = 5013,
        kLockout = 5014,
        kLockoutText = 5015,
        kLockable = 5016,
        kApplyLock = 5017,
        kCloseSetup = 5018,
        kMeterDecay = 5019,
        kMeterPostFader = 5020,
        kMeterPeakHold = 5021,
        kMixToSpdifIn = 5022,
        kMixToSpdifOut = 5023,
        kFirstLoadReadout = 5024,
        kLastLoadReadout = 5036
    };
    /// Directions of the digital-mode records.
    enum Direction : int32_t
    {
        kOutput = 0,
        kInput = 1
    };
    static constexpr int32_t kLockDialogStyle = 66;           ///< OK, Cancel, centred
    static constexpr int32_t kLockDialogFlags = 0x40000;

    /// The setup page of the mixer's device (no mixer: closing and the firmware command reach none).
    explicit SetupComponent (uint64_t deviceID = 0, MixerComponent* mixer = nullptr);
    ~SetupComponent () override;   ///< clears the meter options it still publishes; leaves the bus observers

    Tyx::Object* clone () const override;           ///< a new page on the same device and mixer
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;   ///< "extendMenu" of "actionsmenu"
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;
    /// "BACKGROUND" a background control, "GridHoverView" a grid hover control; other names the base's.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    bool checkCommandCategory (const Tyx::CString& category) override;      ///< "setupactionsmenu" too
    bool interpretCommand (const Tyx::CommandMsg& message) override;        ///< the page's table, then the base
    /// Applies the persisted parameters of every "SETUP_PREFS" child of the node, each like a user's change.
    void loadParams (const Tyx::XmlNode& node) override;
    /// Appends one "SETUP_PREFS" with a "PARAM" per persisted parameter, in creation order.
    void saveParams (Tyx::XmlNode& node) override;
    /// Fills an existing "SETUP_PREFS" group: a "PARAM" per persisted parameter, in creation order.
    void writePrefs (Tyx::XmlNode& prefs);
    /// Applies the "PARAM" children of one "SETUP_PREFS" group to the persisted parameters.
    void readPrefs (const Tyx::XmlNode& prefs);
    bool shouldSaveParam (Tyx::IParameter* parameter) override;             ///< the persisted ones
    bool shouldLoadParam (Tyx::IParameter* parameter) override;             ///< the persisted ones

    // IGUIDeviceBusObserver
    void onBusChange (int32_t flags) override;

    /// "Check Firmware": the mixer of the device updates its firmware; handled in every case.
    bool checkFirmware (const Tyx::CommandMsg& message);

    void updateSampleRates ();                      ///< records 128 and 120
    void updateClockSources ();                     ///< records 126 and 121
    void updateStreamingMode ();                    ///< record 123
    void updateDigitalModes (int32_t direction);    ///< records 127 and 122 of the direction
    void updateFirmwareVersion ();                  ///< the device's firmware version as "%d.%02d"
    /// Alerts for the three refusals that have a meaning of their own; true for 0.
    bool checkSetResult (int32_t status);

    /// The device's streaming mode shown by a menu index: 1 and unknown modes 0, 2 1, 4 2, 8 3, 16 and 32 4.
    static Tyx::int32 modeToIndex (int32_t mode);
    /// The streaming mode a menu index asks for: 0 1, 1 2, 3 8, any other 4.
    static int32_t indexToMode (Tyx::int64 index);
    /// The lock record of a typed code: locked only when lockable and the code is exactly five ASCII digits.
    static LockoutCodeRecord makeLockRecord (bool lockable, const Tyx::String& code);

    bool isLockDialogOpen () const { return lockDialog != nullptr; }   ///< "lockout" runs its dialog now
    Tyx::IView* getLockDialog () const { return lockDialog; }         ///< borrowed; null while none is open

    static const Tyx::CommandDispatcher<SetupComponent>::Row commandTable[];  ///< "actionsmenu" / "Check Firmware"

private:
    Tyx::ObservedPtr<MixerComponent> mixer;     ///< the mixer holds the page, not back
    Tyx::AutoPtr<Tyx::IView> lockDialog;

    Tyx::IParameter* param (Tyx::int32 tag) const { return getCachedParam (tag); }   ///< or null
    Tyx::int64 intValue (Tyx::int32 tag) const;                                      ///< 0 without it
    void setQuietly (Tyx::int32 tag, const Tyx::Variant& value);                     ///< without notification
    [[nodiscard]] int32_t readRecord (void* record, int32_t size);
    [[nodiscard]] int32_t writeRecord (const void* record, int32_t size);

    void changeSampleRate ();
    void changeClockSource ();
    void changeStreamingMode ();
    void changeDigitalMode (int32_t direction);
    void changeBufferSize ();
    void runLockDialog ();
    void focusLockCode ();
    void applyLock ();
    void closeSetup ();
    void sendMixToSpdif (int32_t record, Tyx::IParameter& parameter);
};

} // namespace Veltaron
