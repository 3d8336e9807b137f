/*
 * Makes the interface mixer's channel strip: a creator registered with ChannelItem builds each
 * strip and fills its parameters right after construction. createParameters builds on the base
 * strip's catalogue parameters, then adds the show switches, the OX8 mixer aliases, either the
 * effects-return bindings or the bus-switch defaults, the short name and a snapshot of the values
 * the device holds. paramChanged is the path of every change: it adjusts dependent switches, sends
 * the channel record and puts the held value back when the device refuses. An accepted value is
 * remembered, reported to the mixer for mute and solo and mirrored to a linked partner. Positions
 * worked out from the device information's counts give the remote address and the name watcher's
 * position.
 */
#include "controlpanel/mixer/strips/OXChannelComponent.h"

#include "controlpanel/mixer/strips/ChannelParamTable.h"

#include "controlpanel/app/components/DeviceWrite.h"
#include "controlpanel/app/mixer/ChannelList.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/remote/NetworkChannelNameWatcher.h"

#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/ITheme.h"

namespace Veltaron {

using Tyx::int32;
using Tyx::IParameter;

TYX_DEFINE_CLASS (OXChannelComponent, YVMChannelComponent);

namespace {
// Creates the strip and then fills its parameters, so a strip from this creator is complete before
// the list receives it.
ChannelComponent* createInterfaceStrip (int32_t number, int32_t channelType, uint64_t deviceID, MixerComponent* mixer)
{
    auto* strip = new OXChannelComponent (number, channelType, deviceID, mixer);
    strip->createParameters ();
    return strip;
}
// The creator is registered during static initialisation of this file; the bool exists only so the
// call runs.
const bool interfaceStripRegistered = ChannelItem::registerStripCreator (createInterfaceStrip);
} // namespace

// The base receives kCacheBuckets (70) as the size of its parameter cache.
OXChannelComponent::OXChannelComponent (int32_t number, int32_t channelType, uint64_t deviceID, MixerComponent* mixer)
: YVMChannelComponent (number, channelType, deviceID, kCacheBuckets, mixer)
{}

OXChannelComponent::~OXChannelComponent () = default;

//------------------------------------------------------------------------------------------------
// Parameters
//------------------------------------------------------------------------------------------------

void OXChannelComponent::createParameters ()
{
    // The base must run first: it creates the catalogue parameters that getCachedParam reads
    // below, and it sets the form name that adaptFormName then extends or replaces.
    YVMChannelComponent::createParameters ();
    adaptFormName ();

    Tyx::ParamList& list = getParameters ();
    list.addParam ("showCompKeshArea", kShowCompKeshArea);
    list.addParam ("showGateKeshArea", kShowGateKeshArea);
    list.addParam ("showEQKeshArea", kShowEQKeshArea);

    // Only on the OX8 are the DAW, ADAT and SPDIF visibility switches bound to the mixer's
    // parameters of the same tags.
    if (device->getDeviceType () == kModelOX8)
    {
        addMixerAlias ("showdawchannels", kMixerShowDawChannels, kMixerShowDawChannels);
        addMixerAlias ("showadatchannels", kMixerShowAdatChannels, kMixerShowAdatChannels);
        addMixerAlias ("showspdifchannels", kMixerShowSpdifChannels, kMixerShowSpdifChannels);
    }

    if (isOutput ())
    {
        // Output strips bind the first alias to effects-return unit 0 and the second alias to unit
        // 1.
        bindFXReturnSwitch (list.addAlias ("fxaret2bus", kFXAReturnToBus), 0);
        bindFXReturnSwitch (list.addAlias ("fxbret2bus", kFXBReturnToBus), 1);
    }
    else
    {
        // Input strips turn every bus switch in the table's range on, and also make 1 the default
        // so that a reset keeps the bus routed.
        for (int32 tag = ChannelParamTable::kBusSwitchMain; tag <= ChannelParamTable::kBusSwitchLast; tag++)
            if (IParameter* bus = getCachedParam (tag))
            {
                bus->setValue (Tyx::Variant (1.0), false);
                bus->setDefault (Tyx::Variant (1.0));
            }
    }

    // The saved mute is cached as a 0 to 1 float so that getSavedMuteParam can find it.
    cacheParam (list.addFloat ("savedmute", kSavedMute, 0.0, 1.0));

    Tyx::MutableCString shortName;
    // For example, SPDIF number 0 gives "SPDIF L" and number 1 gives "SPDIF R", ADAT number 2
    // gives "ADAT 3", and DAW number 0 gives "DAW 1"; any other type builds nothing.
    switch (channelType)
    {
    case kChannelSpdifIn:
        shortName.appendFormat ("SPDIF %s", (number & 1) == 0 ? "L" : "R");
        break;
    case kChannelAdatIn:
        shortName.appendFormat ("ADAT %d", int (number + 1));
        break;
    case kChannelComputerReturn:
        shortName.appendFormat ("DAW %d", int (number + 1));
        break;
    default:
        break;
    }
    // Only a built name replaces the short name, so other types keep the device channel name the
    // base put there.
    if (!shortName.isEmpty ())
        if (IParameter* parameter = getCachedParam (kShortName))
            parameter->setValue (Tyx::Variant (Tyx::String (shortName.str ()), true), false);

    // Made from the device's own initial values: what it holds until it takes another.
    for (int32 tag = ChannelParamTable::kFirstID; tag <= ChannelParamTable::kLastID; tag++)
        deviceValues.remember (getCachedParam (tag));
}

// On the OX8, ADAT and SPDIF inputs append a marker to the base form name. The main channel
// discards the base name and uses "MainChannel" followed by the device's form suffix.
void OXChannelComponent::adaptFormName ()
{
    const DeviceInfoRecord& info = getDeviceInfo ();
    if (info.modelCode == kModelOX8)
    {
        if (channelType == kChannelAdatIn)
            formName.append (Tyx::String ("adat"));
        else if (channelType == kChannelSpdifIn)
            formName.append (Tyx::String ("spdif"));
    }
    if (channelType == kChannelMain)
    {
        // The buffer is one byte longer than the field and zero-filled, leaving room for a
        // terminator when the suffix fills the whole field.
        char suffix[sizeof (info.formSuffix) + 1] = {};
        readText (info.formSuffix, suffix, sizeof (suffix));
        formName = Tyx::String ("MainChannel");
        formName.append (Tyx::String (suffix));
    }
}

// The alias stays unbound when there is no alias, no mixer, no return strip for the unit or no
// matching switch on that strip.
void OXChannelComponent::bindFXReturnSwitch (Tyx::IAliasParameter* alias, int32 unit)
{
    if (!alias || !mixer)
        return;
    ChannelComponent* effectsReturn = mixer->findChannel (kChannelEffectsReturn, unit);
    if (!effectsReturn)
        return;
    // The main channel uses the first bus switch, and output n uses the one n+1 after it; for
    // example, output 0 gets kBusSwitchMain + 1.
    const int32 tag = channelType == kChannelMain ? ChannelParamTable::kBusSwitchMain
                                                  : ChannelParamTable::kBusSwitchMain + 1 + number;
    if (IParameter* target = effectsReturn->getCachedParam (tag))
        alias->setTarget (target);
}

IParameter* OXChannelComponent::getChannelNameParam ()
{
    return getCachedParam (kChannelName);
}

IParameter* OXChannelComponent::getSavedMuteParam ()
{
    return getCachedParam (kSavedMute);
}

//------------------------------------------------------------------------------------------------
// Positions, addresses and names
//------------------------------------------------------------------------------------------------

int32 OXChannelComponent::getChannelPosition ()
{
    // A strip without a mixer has no place in any list.
    if (!mixer)
        return 0;
    // The order is analog, SPDIF, ADAT, DAW, effects returns, outputs, main. With 8 analog and 2
    // SPDIF inputs, ADAT number 0 sits at position 10, and main number 0 sits at totalStrips - 1,
    // the last place.
    const DeviceInfoRecord& info = mixer->getDeviceInfo ();
    switch (channelType)
    {
    case kChannelSpdifIn:
        return number + info.analogInputs;
    case kChannelAdatIn:
        return number + info.analogInputs + info.spdifInputs;
    case kChannelComputerReturn:
        return number + info.analogInputs + info.spdifInputs + info.adatInputs;
    case kChannelEffectsReturn:
        return number + info.stripsBeforeReturns;
    case kChannelOutput:
        return number + info.stripsBeforeReturns + info.effectsUnitCount;
    case kChannelMain:
        return number + info.totalStrips - 1;
    default:
        return number;
    }
}

Tyx::MutableCString OXChannelComponent::getNetworkAddress ()
{
    Tyx::MutableCString address;
    // Types from analog in through computer return also carry their type, as in "in10,0,<type>";
    // every other strip gets only "in<position>,0".
    if (channelType >= kChannelAnalogIn && channelType <= kChannelComputerReturn)
        address.appendFormat ("in%d,0,%d", int (getChannelPosition ()), int (channelType));
    else
        address.appendFormat ("in%d,0", int (getChannelPosition ()));
    return address;
}

void OXChannelComponent::updateNames ()
{
    // The default and channel names are both reset to the name the device reports now.
    const Tyx::String name = getDeviceChannelName ();
    for (int32 tag : {int32 (kDefaultName), int32 (kChannelName)})
        if (IParameter* parameter = getCachedParam (tag))
            parameter->setValue (Tyx::Variant (name, true), false);

    // The watcher is made at most once and only with a mixer; it follows the channel name
    // parameter at this strip's position.
    if (nameWatcher || !mixer)
        return;
    nameWatcher = new NetworkChannelNameWatcher (deviceID, getChannelNameParam (), getChannelPosition ());
    mixer->addNetworkWatcher (nameWatcher);
}

Tyx::IView* OXChannelComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    // Effects return 0 uses "BigLabelFXA" and return 1 uses "BigLabelFXB", output 0 uses
    // "BigLabelOut2", and the main channel has its own form. Other types are drawn by the base.
    if (name == "BigLabel")
    {
        Tyx::MutableCString form;
        switch (channelType)
        {
        case kChannelEffectsReturn:
            form.appendFormat ("BigLabelFX%c", char ('A' + number));
            break;
        case kChannelOutput:
            form.appendFormat ("BigLabelOut%d", int (number + 2));
            break;
        case kChannelMain:
            form.append ("BigLabelOutMain");
            break;
        default:
            return YVMChannelComponent::createView (name, data, size);
        }
        Tyx::ITheme* theme = getTheme ();
        return theme ? theme->createView (form.str (), static_cast<Tyx::IController*> (this), 0) : nullptr;
    }
    return YVMChannelComponent::createView (name, data, size);
}

//------------------------------------------------------------------------------------------------
// Changes
//------------------------------------------------------------------------------------------------

bool OXChannelComponent::sendParam (IParameter* parameter)
{
    // The record carries the channel number, the type, the value narrowed to float and the
    // parameter's tag as the device identifier; the result is whether the device write succeeded.
    ChannelParamRecord record;
    record.number = number;
    record.channelType = channelType;
    record.value = float (parameter->getValue ().asDouble ());
    record.paramID = parameter->getTag ();
    return writeDeviceRecord (*device, record);
}

Tyx::tresult OXChannelComponent::paramChanged (IParameter* parameter)
{
    if (!parameter)
        return Tyx::kResultFalse;
    // A change may run the partner's and the mixer's reactions, which may in turn drop the strip.
    const auto keepAlive = Tyx::retained (this);

    const int32 tag = parameter->getTag ();
    // Channel parameters go to the device; everything else is either a show switch or base
    // behaviour.
    if (ChannelParamTable::isChannelParam (tag))
    {
        if (tag == ChannelParamTable::kHighPass)
        {
            // Moving the frequency switches the filter on; bringing the device up to date must not.
            IParameter* on = getCachedParam (ChannelParamTable::kHighPassOn);
            // The filter is only switched on when it is not on already, and the setValue with true
            // then sends that switch as its own change.
            if (on && !isResending () && on->getValue ().asDouble () != 1.0)
                on->setValue (Tyx::Variant (1.0), true);
        }
        else if (tag == ChannelParamTable::kCompAuto)
        {
            // Attack and release can only be edited while the automatic mode is off (value 0).
            const bool manual = parameter->getValue ().asDouble () == 0.0;
            for (int32 timing : {int32 (ChannelParamTable::kCompAttack), int32 (ChannelParamTable::kCompRelease)})
                if (IParameter* dependent = getCachedParam (timing))
                    dependent->enable (manual);
        }
        else if (tag == ChannelParamTable::kLink)
        {
            // The link lives in the program only: the device never hears of it.
            onLinkSwitched (parameter->getValue ().asDouble () > 0);
            return Tyx::kResultTrue;
        }

        // The record is sent only after the dependent switches, so the value sent for them already
        // reflects this change.
        if (!sendParam (parameter))
        {
            // Shown and echoed is what the device does, not what it was asked.
            deviceValues.putBack (parameter, kRecordChannelParam, getNetworkAddress ().str ());
            return Tyx::kResultTrue;
        }
        // An accepted value becomes the held device value, which a later refusal restores.
        deviceValues.remember (parameter);
        // Output strips stop here: they report no mute or solo and mirror nothing.
        if (isOutput ())
            return Tyx::kResultTrue;
        // The mixer hears true for a mute change and false for a solo change.
        if ((tag == ChannelParamTable::kMute || tag == ChannelParamTable::kSolo) && mixer)
            mixer->stripSoloChanged (tag == ChannelParamTable::kMute);
        mirrorToPartner (parameter);
        return Tyx::kResultTrue;
    }
    // Gate (2008), comp (2009) and EQ (2010) give the mixer detail index 0, 1 or 2.
    if (tag >= kShowGateKeshArea && tag <= kShowEQKeshArea)
    {
        if (mixer)
            mixer->showStripDetail (this, tag - kShowGateKeshArea);
        return Tyx::kResultTrue;
    }
    // The item's own selection toggle keeps its list behaviour.
    YVMChannelComponent::paramChanged (parameter);
    return Tyx::kResultTrue;
}

// A repeated state does nothing. While loading, only the state is recorded, and the pans and
// partner are left as they are.
void OXChannelComponent::onLinkSwitched (bool on)
{
    if (on == linkState)
        return;
    linkState = on;
    if (loading)
        return;

    if (on)
    {
        // Even-numbered strips set the listed pan parameters to 0.0 and odd-numbered strips set
        // them to 1.0.
        const double hardSide = (number & 1) == 0 ? 0.0 : 1.0;
        for (int32 tag : {1, 15, 16, 17, 18})
            if (IParameter* pan = getCachedParam (tag))
                pan->setValue (Tyx::Variant (hardSide), true);
    }

    YVMChannelComponent* partner = getPartner ();
    if (!partner)
        return;
    // The partner is retained for the loop, because each takeValue with update can run reactions
    // that release it.
    Tyx::AutoPtr<YVMChannelComponent> keepPartner;
    keepPartner.share (partner);
    // Every linkable parameter present on both strips is copied to the partner, and the partner's
    // update sends it to the device.
    for (int32 id = ChannelParamTable::kFirstID; id <= ChannelParamTable::kLastID; id++)
    {
        IParameter* mine = getParam (id);
        IParameter* theirs = partner->getParam (id);
        if (mine && theirs && isLinkable (id))
            theirs->takeValue (mine, true);
    }
}

void OXChannelComponent::mirrorToPartner (IParameter* parameter)
{
    const int32 tag = parameter->getTag ();
    const ChannelParamTable::Entry* entry = ChannelParamTable::find (tag);
    // Parameters not in the table are mirrored only when linkable.
    const ChannelParamTable::Mirror mirror = entry ? entry->mirror : ChannelParamTable::Mirror::kIfLinkable;
    if (mirror == ChannelParamTable::Mirror::kIfLinkable && !isLinkable (tag))
        return;

    YVMChannelComponent* partner = getPartner ();
    if (!partner || !isLinked ())
        return;
    double value = parameter->getValue ().asDouble ();
    // An inverted mirror reflects the value, so 0.25 on this strip becomes 0.75 on the partner.
    if (mirror == ChannelParamTable::Mirror::kInverted)
        value = 1.0 - value;
    // The value is narrowed through float, matching the precision that sendParam sends.
    if (IParameter* theirs = partner->getParam (tag))
        theirs->setValue (Tyx::Variant (double (float (value))), true);
}

} // namespace Veltaron
