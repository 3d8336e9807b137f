/*
 * A meter component that publishes per-channel level readings as parameters for a meter display
 * and lets the user pick the meter's scale mode. build creates a "clip" counter, a "mode" list
 * and, per channel, a level plus optional RMS and hold parameters; levels and RMS values share one
 * curve and one formatter tied to the scale. Setting "clip", or a "meterActivate" message, resets
 * every reading to its minimum. Changing "mode" switches the scale and signals "modeChanged". The
 * mode is saved and loaded as an integer attribute and can also be chosen through commands or the
 * context menu.
 */
#include "controlpanel/mixer/meters/LevelMeterComponent.h"

#include "controlpanel/mixer/meters/LevelMeterDisplay.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/gui/IMenu.h"

#include <cstring>
#include <string_view>

namespace Devices {

using Tyx::int32;
using Tyx::IParameter;

TYX_DEFINE_CLASS (LevelMeterComponent, Tyx::Component);

// Each row binds one mode command to onMode, which finds the index by name; the row of nulls ends
// the table.
const LevelMeterComponent::Row LevelMeterComponent::commandTable[] = {
    {"LevelMeter", "Peak/RMS", &LevelMeterComponent::onMode, 0},
    {"LevelMeter", "K20", &LevelMeterComponent::onMode, 0},
    {"LevelMeter", "K14", &LevelMeterComponent::onMode, 0},
    {"LevelMeter", "K12", &LevelMeterComponent::onMode, 0},
    {nullptr, nullptr, nullptr, 0}};

namespace {
// The commands are registered during static initialization; build mentions the flag only so that
// it counts as used.
const bool registered = LevelMeterComponent::registerCommands ();
// Holds run from -144 to +24, unlike levels and RMS values, which run from 0 to the maximum.
constexpr float kHoldLow = -144.f;
constexpr float kHoldHigh = 24.f;
} // namespace

// The default component builds no channels: a count of zero, no RMS and a maximum of 10.
LevelMeterComponent::LevelMeterComponent () : LevelMeterComponent (Tyx::String ("Levels"), 0, false, 10.f) {}

// A negative count is clamped to zero, so build then makes only "clip" and "mode".
LevelMeterComponent::LevelMeterComponent (const Tyx::String& name, int32 count, bool rms, float maximumValue)
: Component (name),
  scale (MeterScale::kFullRange, 0),
  channelCount (count > 0 ? count : 0),
  withRms (rms),
  maximum (maximumValue)
{
    // The curve and the level formatter take the scale's address, so they follow the mode it is
    // later set to.
    curve = Tyx::makeAuto<MeterCurve> (&scale);
    levelFormatter = Tyx::makeAuto<LevelMeterFormatter> (&scale);
    holdFormatter = Tyx::makeAuto<LevelHoldFormatter> ();
    scale.setMode (MeterScale::kCustom);
    build (channelCount);
}

void LevelMeterComponent::build (int32 count)
{
    (void) registered;
    clip = parameters.addInteger (0, 99999, "clip", kClipTag);
    mode = parameters.addList ("mode", kModeTag);
    if (Tyx::UnknownPtr<Tyx::IListParameter> list {mode})
        for (const char* item : kModeNames)
            list->appendString (Tyx::String (item), -1);
    // The mode starts at the first entry and is set with notification.
    mode->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    auto named = [] (const char* pattern, int32 index) {
        Tyx::MutableCString name;
        // Names are 1-based: channel 0 becomes "level1" and channel 2 becomes "level3".
        name.appendFormat (pattern, int (index + 1));
        return name;
    };
    for (int32 i = 0; i < count; i++)
    {
        // Each tag is its kind's base tag plus the channel index; for example, channel 2's level
        // uses kLevelTag + 2.
        IParameter* level = parameters.addFloat (named ("level%d", i), kLevelTag + i, 0., maximum);
        level->setCurve (curve);
        level->setFormatter (levelFormatter);
        levels.push_back (level);
        if (withRms)
        {
            IParameter* rms = parameters.addFloat (named ("rms%d", i), kRmsTag + i, 0., maximum);
            rms->setCurve (curve);
            rms->setFormatter (levelFormatter);
            rmsValues.push_back (rms);
        }
        // Holds are made only when their flags are set, and RMS holds get no formatter.
        if (withLevelHolds)
        {
            IParameter* hold = parameters.addFloat (named ("levelHold%d", i), kLevelHoldTag + i, kHoldLow, kHoldHigh);
            hold->setFormatter (holdFormatter);
            levelHolds.push_back (hold);
        }
        if (withRmsHolds)
            rmsHolds.push_back (parameters.addFloat (named ("rmsHold%d", i), kRmsHoldTag + i, kHoldLow, kHoldHigh));
    }
}

IParameter* LevelMeterComponent::getLevel (int32 channel) const
{
    // Negative or out-of-range channels give null; with RMS off, every getRms call gives null
    // because rmsValues stays empty.
    return channel >= 0 && channel < int32 (levels.size ()) ? levels[channel] : nullptr;
}

IParameter* LevelMeterComponent::getRms (int32 channel) const
{
    return channel >= 0 && channel < int32 (rmsValues.size ()) ? rmsValues[channel] : nullptr;
}

void LevelMeterComponent::resetAll ()
{
    // Resetting sets "clip" too, which would reset again.
    if (resetting)
        return;
    resetting = true;
    // Every level, RMS and hold value goes back to its minimum without notification: levels to 0,
    // holds to -144.
    for (const std::vector<IParameter*>* list : {&levels, &rmsValues, &levelHolds, &rmsHolds})
        for (IParameter* parameter : *list)
            parameter->setValue (parameter->getMin (), false);
    clip->setValue (Tyx::Variant (Tyx::int64 (0)), false);
    resetting = false;
}

Tyx::tresult LevelMeterComponent::paramChanged (IParameter* parameter)
{
    if (parameter == clip)
    {
        resetAll ();
        return Tyx::kResultOk;
    }
    if (parameter == mode)
    {
        int32 index = 0;
        // A mode value that does not convert falls back to index 0.
        if (!mode->getValue ().toInt32 (index))
            index = 0;
        const int32 before = scale.getMode ();
        scale.setMode (index);
        // modeChanged is signalled only when the scale's mode actually differs afterwards, so
        // setting the same index again signals nothing.
        if (scale.getMode () != before)
        {
            Tyx::AutoPtr<Tyx::Message> changed = Tyx::makeAuto<Tyx::Message> (Tyx::CString ("modeChanged"));
            signal (*changed);
        }
        return Tyx::kResultOk;
    }
    return Component::paramChanged (parameter);
}

bool LevelMeterComponent::load (const Tyx::Storage& storage)
{
    Tyx::Variant value;
    int32 index = 0;
    // A missing or non-integer "mode" attribute leaves the mode as it is; load still returns true.
    if (storage.getAttributes ().getAttribute (value, "mode") && value.toInt32 (index))
        mode->setValue (Tyx::Variant (Tyx::int64 (index)), true);
    return true;
}

bool LevelMeterComponent::save (const Tyx::Storage& storage) const
{
    int32 index = 0;
    // An unreadable mode is saved as 0.
    if (!mode->getValue ().toInt32 (index))
        index = 0;
    storage.getAttributes ().setAttribute ("mode", Tyx::Variant (Tyx::int64 (index)), 0);
    return true;
}

bool LevelMeterComponent::getProperty (Tyx::Variant& value, const Tyx::MemberID& id)
{
    // Only "stereo" is answered here, as 1 or 0 from isStereo; every other id goes to the base.
    if (std::string_view (id.name) == "stereo")
    {
        value = Tyx::Variant (Tyx::int64 (isStereo () ? 1 : 0));
        return true;
    }
    return Component::getProperty (value, id);
}

void LevelMeterComponent::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    if (message.getID () == "meterActivate")
    {
        // Any nonzero first argument activates the meter; the readings are reset on both
        // activation and deactivation.
        active = message.getArg (0).asDouble () != 0.;
        resetAll ();
        return;
    }
    Component::notify (subject, message);
}

Tyx::IView* LevelMeterComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    // Both view names make a LevelMeterDisplay on this component and return its view.
    if (name == "meterDisplay" || name == "fsmeter")
        return (new LevelMeterDisplay (this, size))->getView ();
    return Component::createView (name, data, size);
}

bool LevelMeterComponent::checkCommandCategory (const Tyx::CString& category)
{
    return category == kCategory || Component::checkCommandCategory (category);
}

bool LevelMeterComponent::interpretCommand (const Tyx::CommandMsg& message)
{
    return dispatchCommand (message) || Component::interpretCommand (message);
}

bool LevelMeterComponent::onMode (const Tyx::CommandMsg& message)
{
    int32 index = 0;
    // A name matching none of the four mode names reaches index 4 and is not handled.
    while (index < 4 && message.name != kModeNames[index])
        index++;
    if (index == 4)
        return false;
    // A check-only request only ticks the menu item of the current mode; an unreadable mode stays
    // -1 and ticks none.
    if (message.isCheckOnly ())
    {
        int32 current = -1;
        if (!mode->getValue ().toInt32 (current))
            current = -1;
        if (Tyx::UnknownPtr<Tyx::IMenuItem> item {message.invoker})
            item->setChecked (current == index);
        return true;
    }
    // Otherwise the mode parameter is set to the found index, with notification.
    mode->setValue (Tyx::Variant (Tyx::int64 (index)), true);
    return true;
}

Tyx::tresult LevelMeterComponent::appendContextMenu (Tyx::IMenu& menu)
{
    // Each mode name becomes a command item in the category that checkCommandCategory accepts, so
    // choosing it reaches onMode.
    for (const char* name : kModeNames)
        menu.addCommandItem (Tyx::String (name), kCategory, name);
    return Tyx::kResultOk;
}

} // namespace Devices
