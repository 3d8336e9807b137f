#pragma once

#include "app/commands/CommandDispatcher.h"
#include "app/components/Component.h"
#include "controlpanel/app/shared/MeterScale.h"
#include "controlpanel/mixer/numerics/MeterCurve.h"
#include "controlpanel/mixer/numerics/MeterFormatters.h"

#include <vector>

namespace Devices {

/// A general meter component: per-channel level, RMS and hold parameters over a meter scale the user picks
/// ("Peak/RMS", "K20", "K14", "K12"). Forms and scripts create it by name; nothing in the program feeds it
/// levels, so its parameters keep the values they were given.
class LevelMeterComponent : public Tyx::Component, public Tyx::CommandDispatcher<LevelMeterComponent>
{
    TYX_DECLARE_CLASS (LevelMeterComponent, Tyx::Component)

public:
    enum Tags
    {
        kLevelTag = 40000,          ///< + channel index
        kRmsTag = 40100,            ///< + channel index
        kLevelHoldTag = 40200,      ///< + channel index
        kRmsHoldTag = 40300,        ///< + channel index
        kClipTag = 40400,
        kModeTag = 40500
    };
    static constexpr const char* kCategory = "LevelMeter";      ///< the commands' category
    static constexpr const char* kModeNames[4] = {"Peak/RMS", "K20", "K14", "K12"};   ///< also the command names
    static const Row commandTable[];

    /// Created by name: "Levels", no channels, maximum 10.
    LevelMeterComponent ();
    LevelMeterComponent (const Tyx::String& name, Tyx::int32 channelCount, bool withRms, float maximum);

    // Object
    bool load (const Tyx::Storage& storage) override;           ///< the integer attribute "mode"
    bool save (const Tyx::Storage& storage) const override;     ///< the integer attribute "mode"
    bool getProperty (Tyx::Variant& value, const Tyx::MemberID& id) override;  ///< "stereo"
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;     ///< "meterActivate"
    // IParamObserver
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;   ///< "clip" resets, "mode" rescales
    // IViewFactory
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    // ICommandHandler
    bool checkCommandCategory (const Tyx::CString& category) override;
    bool interpretCommand (const Tyx::CommandMsg& message) override;
    // IContextMenuHandler
    Tyx::tresult appendContextMenu (Tyx::IMenu& menu) override;       ///< the four mode commands

    Tyx::int32 getChannelCount () const { return channelCount; }
    bool isActive () const { return active; }
    bool isStereo () const { return false; }        ///< without a data source it never shows two channels
    const MeterScale& getScale () const { return scale; }
    Tyx::IParameter* getLevel (Tyx::int32 channel) const;          ///< or null
    Tyx::IParameter* getRms (Tyx::int32 channel) const;            ///< or null
    /// Every level, RMS and hold parameter back to its start, and the clip count to 0.
    void resetAll ();

private:
    MeterScale scale;
    Tyx::AutoPtr<MeterCurve> curve;
    Tyx::AutoPtr<LevelMeterFormatter> levelFormatter;
    Tyx::AutoPtr<LevelHoldFormatter> holdFormatter;
    Tyx::int32 channelCount = 0;
    bool withRms = false;
    bool withLevelHolds = false;
    bool withRmsHolds = false;
    float maximum = 10.f;
    bool active = true;
    bool resetting = false;
    Tyx::IParameter* clip = nullptr;
    Tyx::IParameter* mode = nullptr;
    std::vector<Tyx::IParameter*> levels;
    std::vector<Tyx::IParameter*> rmsValues;
    std::vector<Tyx::IParameter*> levelHolds;
    std::vector<Tyx::IParameter*> rmsHolds;

    void build (Tyx::int32 count);
    bool onMode (const Tyx::CommandMsg& message);
};

} // namespace Devices
