/*
 * Makes the mixer strip base: builds a strip's parameters from the device's catalogue, with
 * aliases for stereo-linkable entries, form names from the device's suffixes and network watchers.
 * It also creates the strip's views, finds the paired strip of the same type, and saves and loads
 * parameter sets. Dropped preset files are read through loadParams. The loading flag is raised
 * during loads and the resending flag during a resend, so that subclasses can tell those changes
 * apart from user edits. Device information comes from the mixer, or is asked once by a strip
 * without one.
 */
#include "controlpanel/mixer/strips/YVMChannelComponent.h"

#include "controlpanel/app/shared/BackgroundControl.h"
#include "controlpanel/mixer/displays/CompDisplay.h"
#include "controlpanel/mixer/displays/GateDisplay.h"
#include "controlpanel/mixer/strips/LinkButton.h"
#include "controlpanel/mixer/strips/LinkedPanner.h"
#include "controlpanel/mixer/strips/MonoStereoButton.h"
#include "controlpanel/mixer/strips/SelectButton.h"

#include "controlpanel/app/shared/DeviceMeter.h"
#include "controlpanel/mixer/numerics/FaderCurve.h"
#include "controlpanel/mixer/strips/ChannelDragHandler.h"
#include "controlpanel/mixer/strips/ChannelParamTable.h"
#include "controlpanel/mixer/strips/ParamCatalog.h"

#include "controlpanel/app/components/ParamDocument.h"
#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/remote/NetworkWatcher.h"

#include "core/diagnostics/IFormatter.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"

#include <cmath>
#include <utility>

namespace Veltaron {

using Tyx::AutoPtr;
using Tyx::int32;
using Tyx::IParameter;

TYX_DEFINE_CLASS (YVMChannelComponent, ChannelComponent);

namespace {

/// A device value that is no finite number, or a negative maximum, counts as 0.
double finiteOrZero (float value, bool allowNegative)
{
    // For example, NaN gives 0, a maximum of -1 gives 0, and an initial value of -6 stays -6
    // because negatives are allowed for initial values.
    if (!std::isfinite (value) || (!allowNegative && value < 0))
        return 0.0;
    return double (value);
}

} // namespace

YVMChannelComponent::YVMChannelComponent (int32_t number, int32_t channelType, uint64_t deviceID, int32 cacheSize,
                                          MixerComponent* mixer)
: ChannelComponent (number, channelType, deviceID, Tyx::String (), cacheSize, mixer)
{}

YVMChannelComponent::~YVMChannelComponent ()
{
    hideDropTarget ();
}

const char* YVMChannelComponent::getTypeFormName (int32_t channelType)
{
    switch (channelType)
    {
    // Channel type 1 uses the blank form.
    case 1:
        return "BlankChannel";
    case kChannelEffectsReturn:
        return "StereoFXReturnChannel";
    case kChannelOutput:
    case kChannelMain:
        return "MasterChannel";
    default:
        return "FullChannel";
    }
}

const DeviceInfoRecord& YVMChannelComponent::getDeviceInfo ()
{
    if (mixer)
        return mixer->getDeviceInfo ();
    // The flag is set before asking, so a refused read is not repeated; the strip keeps the zeroed
    // record.
    if (!ownInfoRead)
    {
        ownInfoRead = true;
        if (device->getProperty (&ownInfo, int32 (sizeof (ownInfo))) != kStatusOk)
            ownInfo = DeviceInfoRecord ();
    }
    return ownInfo;
}

IParameter* YVMChannelComponent::addMixerAlias (const char* name, int32 tag, int32 mixerTag)
{
    // The result is null when the list refuses the alias; otherwise the alias is returned as a
    // parameter.
    Tyx::IAliasParameter* alias = getParameters ().addAlias (name, tag);
    if (!alias)
        return nullptr;
    // A strip without a mixer keeps its aliases unbound: there is nothing for them to stand for.
    if (mixer)
        if (IParameter* target = mixer->findParameterByTag (mixerTag))
            alias->setTarget (target);
    return Tyx::UnknownPtr<IParameter> (alias).get ();
}

void YVMChannelComponent::watchParameter (IParameter* parameter)
{
    if (!mixer || !parameter)
        return;
    // Each watcher uses the address at the time of the call, so a subclass's position-based
    // address applies.
    const Tyx::MutableCString address = getNetworkAddress ();
    mixer->addNetworkWatcher (new NetworkWatcher (deviceID, parameter, address.str ()));
}

void YVMChannelComponent::createParameters ()
{
    ChannelComponent::createParameters ();

    // Form names by channel type and the device's form suffixes.
    {
        // For example, a computer return gets "FullChannel" + "PlayBack" + form suffix, while its
        // alternate form name is "FullChannel" + alternate suffix, without "PlayBack".
        const DeviceInfoRecord& info = getDeviceInfo ();
        char suffix[sizeof (info.formSuffix) + 1] = {};
        char alternate[sizeof (info.alternateSuffix) + 1] = {};
        readText (info.formSuffix, suffix, sizeof (suffix));
        readText (info.alternateSuffix, alternate, sizeof (alternate));
        const char* typeForm = getTypeFormName (channelType);
        formName = Tyx::String (typeForm);
        if (channelType == kChannelComputerReturn)
            formName.append (Tyx::String ("PlayBack"));
        formName.append (Tyx::String (suffix));
        alternateFormName = Tyx::String (typeForm);
        alternateFormName.append (Tyx::String (alternate));
    }

    addMixerAlias ("select", kSelect, kMixerSelect);
    // The mixer's own select parameter is kept directly for getSelectParam.
    selectParam = mixer ? mixer->findParameterByTag (kMixerSelect) : nullptr;
    addMixerAlias ("metermode", kMixerMeterMode, kMixerMeterMode);
    addMixerAlias ("showKeshAreaView", kMixerShowKeshAreaView, kMixerShowKeshAreaView);
    addMixerAlias ("showAux", kMixerShowAux, kMixerShowAux);
    addMixerAlias ("showAuxMasters", kMixerShowAuxMasters, kMixerShowAuxMasters);
    static const char* const kStereoAuxNames[] = {"staux12", "staux34", "staux56", "staux78", "staux910"};
    // The five stereo aux aliases use the consecutive tags kMixerStAux12 to kMixerStAux12 + 4.
    for (int32 i = 0; i < 5; i++)
        addMixerAlias (kStereoAuxNames[i], kMixerStAux12 + i, kMixerStAux12 + i);

    // The device's own information decides the EQ band count of the frequency formatters.
    DeviceInfoRecord deviceInfo;
    // This is asked from the strip's own device even when a mixer exists; a refusal gives zero EQ
    // bands.
    if (device->getProperty (&deviceInfo, int32 (sizeof (deviceInfo))) != kStatusOk)
        deviceInfo = DeviceInfoRecord ();
    const int32 eqBands = deviceInfo.eqBandCount;
    const int32 model = device->getDeviceType ();

    Tyx::ParamList& list = getParameters ();
    ParamCatalog::forEachStripParam (device, channelType, [&] (const ParamCatalogEntry& entry) {
        const int32 id = entry.paramID;
        const double maximum = finiteOrZero (entry.info.maximum, false);
        const double initial = finiteOrZero (entry.info.initialValue, true);
        Tyx::IAliasParameter* alias = nullptr;
        // A linkable entry gets an alias under the catalogue name, at kAliasTagOffset + id, while
        // its value parameter stays unnamed. A lookup by name then finds the alias, and the value
        // is found by its id.
        if (entry.isStereoLinkable ())
            alias = list.addAlias (entry.name, kAliasTagOffset + id);
        IParameter* value = list.addFloat (alias ? Tyx::CString () : Tyx::CString (entry.name), id, 0.0, maximum);
        if (!value)
            return;
        if (alias)
            alias->setTarget (value);

        value->setState (IParameter::kPersisted, true);
        // Default and current value both start at the device's initial value, set with false.
        value->setDefault (Tyx::Variant (initial));
        value->setValue (Tyx::Variant (initial), false);
        value->setPrecision (ChannelParamTable::precisionOf (id));
        cacheParam (value);

        const ChannelParamTable::Entry* known = ChannelParamTable::find (id);
        if (known && known->faderCurve)
            value->setCurve (Tyx::makeAuto<Devices::FaderCurve> ());

        // Linkable entries are watched through their alias, and the others through the value
        // itself.
        watchParameter (alias ? Tyx::UnknownPtr<IParameter> (alias).get () : value);

        if (known && known->centered)
            value->setState (IParameter::kCentered, true);
        if (AutoPtr<Tyx::IFormatter> formatter = ChannelParamTable::createFormatter (id, model, eqBands))
            value->setFormatter (formatter);
    });

    cacheParam (list.addParam ("showStPan", kShowStPan));
    struct NameParam
    {
        const char* name;
        int32 tag;
    };
    // All three names start as the device channel name; only the channel name is persisted.
    for (const NameParam& name : {NameParam {"shortname", kShortName}, NameParam {"defaultname", kDefaultName},
                                  NameParam {"channelname", kChannelName}})
    {
        IParameter* text = cacheParam (list.addString (name.name, name.tag));
        if (text)
            text->setValue (Tyx::Variant (getDeviceChannelName (), true), false);
        if (text && name.tag == kChannelName)
            text->setState (IParameter::kPersisted, true);
    }
}

Tyx::IUnknown* YVMChannelComponent::getObject (const Tyx::CString& name)
{
    // "auxdropTarget" is served by the same drop target object.
    if (name == "auxdropTarget")
        return ChannelComponent::getObject ("dropTarget");
    return ChannelComponent::getObject (name);
}

Tyx::IView* YVMChannelComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    auto* controller = static_cast<Tyx::IController*> (this);
    // The window owns the displays; the strip watches its EQ display for the coefficients of the tick.
    if (name == "EQ")
    {
        auto* display = new EQDisplay (controller, deviceID, size);
        // The EQ display is kept for getEQBand and setSampleRate.
        eqDisplay = display;
        return display->getView ();
    }
    if (name == "GATE")
        return (new GateDisplay (controller, deviceID, size))->getView ();
    if (name == "COMP")
        return (new CompDisplay (controller, deviceID, size))->getView ();

    if (name == "SELECT")
        return (new Devices::SelectButton (size, this))->getView ();
    if (name == "MSButton")
        return (new Devices::MonoStereoButton (size, findParameter ("link")))->getView ();
    // Each panner view name maps to the strip parameter it drives, and the strip number goes along
    // with it.
    static constexpr const char* kPanners[][2] = {{"PAN2", "pan2"}, {"AUXPAN12", "auxpan12"}, {"AUXPAN34", "auxpan34"}};
    for (const auto& panner : kPanners)
        if (name == panner[0])
            return (new Devices::LinkedPanner (getMixer (), size, findParameter (panner[1]), number))->getView ();
    if (name == "BACKGROUND")
        return (new Devices::BackgroundControl (size))->getView ();

    if (name == "OVERLAY")
    {
        Tyx::ITheme* theme = getTheme ();
        if (!theme)
            return nullptr;
        char suffix[sizeof (DeviceInfoRecord::formSuffix) + 1] = {};
        readText (getDeviceInfo ().formSuffix, suffix, sizeof (suffix));
        // For example, "FullChannel" + form suffix + "OverlayCh_3" for strip 3.
        Tyx::MutableCString form (getTypeFormName (channelType));
        form.append (suffix);
        form.appendFormat ("OverlayCh_%d", int (number));
        return theme->createView (form.str (), controller, 0);
    }
    if (name == "LINK")
        return isReturnOrOutput () ? nullptr : (new Devices::LinkButton (size, this))->getView ();
    if (name == "MONOSTEREO")
    {
        if (!isReturnOrOutput ())
            return nullptr;
        Tyx::ITheme* theme = getTheme ();
        return theme ? theme->createView ("MonoStereoButton", controller, 0) : nullptr;
    }
    // The strip's own form is built by the base.
    if (name == Tyx::MutableCString (formName))
        return ChannelComponent::createView (name, data, size);
    if (name == "FXPANEL")
    {
        if (!mixer)
            return nullptr;
        // A strip whose device name is "FX B" shows unit 1; every other strip shows unit 0.
        DeviceComponent* unit = mixer->getFXComponent (getDeviceChannelName () == "FX B" ? 1 : 0);
        return unit ? unit->createView (name, data, size) : nullptr;
    }
    return ChannelComponent::createView (name, data, size);
}

YVMChannelComponent* YVMChannelComponent::getPartner () const
{
    if (!mixer)
        return nullptr;
    // The partner must have the same type and the number with its lowest bit flipped, must not be
    // this strip and must be a YVMChannelComponent.
    ChannelComponent* partner = mixer->findChannel (channelType, number ^ 1);
    if (!partner || partner == this || !partner->canCast (YVMChannelComponent::metaClass))
        return nullptr;
    return static_cast<YVMChannelComponent*> (partner);
}

bool YVMChannelComponent::isLinked ()
{
    YVMChannelComponent* partner = getPartner ();
    if (!partner)
        return false;
    IParameter* link = getLinkParam ();
    IParameter* partnerLink = partner->getLinkParam ();
    if (!link || !partnerLink)
        return false;
    // Both strips need a link parameter; then a link on either one counts.
    if (link->getValue ().asDouble () > 0)
        return true;
    return partnerLink->getValue ().asDouble () > 0;
}

IParameter* YVMChannelComponent::getMuteParam ()
{
    return getCachedParam (ChannelParamTable::kMute);
}

IParameter* YVMChannelComponent::getSoloParam ()
{
    return getCachedParam (ChannelParamTable::kSolo);
}

IParameter* YVMChannelComponent::getLinkParam ()
{
    return getCachedParam (ChannelParamTable::kLink);
}

IParameter* YVMChannelComponent::getSelectParam ()
{
    return selectParam;
}

IParameter* YVMChannelComponent::getParam (int32 tag)
{
    // The cache is tried first, then any parameter with that tag, which includes aliases.
    if (IParameter* cached = getCachedParam (tag))
        return cached;
    return findParameterByTag (tag);
}

bool YVMChannelComponent::isLinkable (int32 tag)
{
    // Only the low 16 bits of the id are used, and ids above 81 are never linkable. Every call
    // asks the device again, and a refusal reads as not linkable.
    const int32 id = int32 (uint16_t (channelParamId (tag)));
    if (id > 81)
        return false;
    ParamInfoRecord info;
    ParamCatalog::readParamInfo (device, id, info);
    return info.stereoLinkable != 0;
}

bool YVMChannelComponent::isKeshParam (IParameter* parameter)
{
    // A null parameter is never a Kesh parameter.
    return parameter && ChannelParamTable::isKesh (channelParamId (parameter->getTag ()));
}

Tyx::String YVMChannelComponent::getDeviceChannelName ()
{
    ChannelNameRecord record;
    record.number = number;
    record.channelType = channelType;
    // A refused read gives an empty name.
    if (device->getProperty (&record, int32 (sizeof (record))) != kStatusOk)
        return Tyx::String ();
    char name[sizeof (record.name) + 1] = {};
    readText (record.name, name, sizeof (name));
    return Tyx::String (name);
}

Tyx::MutableCString YVMChannelComponent::getNetworkAddress ()
{
    Tyx::MutableCString address;
    // The base address uses the raw strip number, not a position.
    address.appendFormat ("in%d,0", int (number));
    return address;
}

void YVMChannelComponent::resendParams ()
{
    // Every persisted parameter is set again to its own value, narrowed to float, with update on,
    // so each one is sent again.
    for (int32 i = 0; i < countParameters (); i++)
        if (IParameter* parameter = getParameterAt (i))
            if (parameter->getState (IParameter::kPersisted))
                parameter->setValue (Tyx::Variant (double (float (parameter->getValue ().asDouble ()))), true);
}

Devices::DeviceMeter* YVMChannelComponent::createMeter (const Tyx::Rect&)
{
    // Returns and outputs meter two channels, and others one; the fader's value scales the
    // display.
    auto* meter = new Devices::DeviceMeter (isReturnOrOutput () ? 2 : 1);
    if (IParameter* fader = getCachedParam (ChannelParamTable::kLevel))
        meter->setGainSource (fader, Devices::DeviceMeter::kStripGainFactor);
    return meter;
}

//------------------------------------------------------------------------------------------------
// Presets and scenes
//------------------------------------------------------------------------------------------------

void YVMChannelComponent::saveParams (Tyx::XmlNode& node)
{
    // An alias answers its target's state, so a linkable entry is written once, under its name.
    ParamDocument::writeParams (node, *this, ParamDocument::isPersistedAndNamed, {.textForStrings = true});
}

// While loading is true, onLinkSwitched records the link without panning or copying to the
// partner. Scene loads go through shouldLoadParam, while preset loads accept only Kesh parameters.
void YVMChannelComponent::loadParams (const Tyx::XmlNode& node, int32_t, bool sceneMode)
{
    // A parameter change may call back into the strip (and its partner) while the children are walked.
    const auto keepAlive = retained (this);
    loading = true;
    const auto find = [this, sceneMode] (const Tyx::CString& name) -> IParameter* {
        IParameter* parameter = findParameter (name);
        // In scene mode a found parameter, such as an alias, is replaced by the parameter carrying
        // its channel parameter id.
        if (parameter && sceneMode)
            parameter = getParam (channelParamId (parameter->getTag ()));
        if (!parameter || (sceneMode ? !shouldLoadParam (parameter) : !isKeshParam (parameter)))
            return nullptr;
        return parameter;
    };
    // "nan" or "inf" is a number no strip parameter can hold.
    ParamDocument::readParams (node, find, {.finiteOnly = true, .textForStrings = true});
    loading = false;
}

//------------------------------------------------------------------------------------------------
// Dropped channel-strip presets
//------------------------------------------------------------------------------------------------

Tyx::IDragSession* YVMChannelComponent::draggedItems (Tyx::IUnknown* data, Tyx::IDragSession* session)
{
    // A session wins over the data, and data that is no session gives null.
    return session ? session : Tyx::UnknownPtr<Tyx::IDragSession> (data).get ();
}

void YVMChannelComponent::getEQBand (int32_t band, EQBandRecord& entry)
{
    EQDisplay* display = eqDisplay;
    // Falls back to the base when there is no display, no coefficients yet, or a band outside 0 to
    // kSlots - 1.
    if (!display || !display->hasCoefficients () || band < 0 || band >= EQDisplay::kSlots)
        return ChannelComponent::getEQBand (band, entry);
    entry = display->getBandSlot (band);
    // A band counts as active only while both the band and the EQ as a whole are on.
    entry.active = display->isBandOn (band) && display->isEQOn () ? 1 : 0;
}

void YVMChannelComponent::setSampleRate (float rate)
{
    EQDisplay* display = eqDisplay;
    if (!display || !display->setSampleRate (rate))
        return;
    // The device sets its high-pass filter for a new rate only when it hears the frequency again. Re-sent the way
    // bringing the device up to date re-sends: no user moved it, so it does not switch the filter on.
    if (Tyx::IParameter* highPass = getCachedParam (ChannelParamTable::kHighPass))
    {
        // The previous flag is restored afterwards, not cleared, so an outer resend stays marked.
        const bool wasResending = std::exchange (resending, true);
        highPass->performUpdate ();
        resending = wasResending;
    }
}

bool YVMChannelComponent::canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view)
{
    Tyx::IDragSession* items = draggedItems (data, session);
    // Only a drag whose first item is a URL with "Kesh" in its path is accepted.
    if (!items || items->countItems () < 1)
        return false;
    Tyx::UnknownPtr<Tyx::IUrl> url (items->getItem (0));
    if (!url || !url->getPath ().contains (Tyx::String ("Kesh"), true))
        return false;
    if (session)
    {
        // The result and handler are set only for a live session, and the handler only when a view
        // is given.
        session->setResult (Tyx::kDropCopy);
        if (view)
        {
            auto handler = Tyx::makeAuto<ChannelDragHandler> (getMainView (), this);
            session->setDragHandler (handler);
        }
    }
    return true;
}

bool YVMChannelComponent::insertData (Tyx::IUnknown* data, Tyx::IDragSession* session)
{
    Tyx::IDragSession* items = draggedItems (data, session);
    // Nothing to read still counts as handled; each URL item is loaded in turn.
    if (!items)
        return true;
    for (int32 i = 0; i < items->countItems (); i++)
        if (Tyx::UnknownPtr<Tyx::IUrl> url = Tyx::UnknownPtr<Tyx::IUrl> (items->getItem (i)))
            loadPresetFile (*url);
    return true;
}

bool YVMChannelComponent::loadPresetFile (const Tyx::IUrl& file)
{
    // A file that cannot be opened is refused like one that does not parse: the drop did nothing.
    return MixerDocuments::applyPresetFile (file, [this] (const Tyx::XmlNode& group) { loadParams (group, 0, false); })
           == MixerDocuments::kRead;
}

void YVMChannelComponent::showDropTarget ()
{
    Tyx::IView* main = getMainView ();
    if (!main)
        return;
    // The drop target view is created once and reused; adopt takes the reference that createView
    // returned.
    if (!dropTargetView)
    {
        Tyx::ITheme* theme = getTheme ();
        if (!theme)
            return;
        dropTargetView = Tyx::adopt (theme->createView ("droptarget", static_cast<Tyx::IController*> (this), 0));
        if (!dropTargetView)
            return;
    }
    const Tyx::Rect mainSize = main->getSize ();
    // The overlay is stretched to cover the whole main view.
    dropTargetView->setSize (Tyx::Rect (0, 0, mainSize.getWidth (), mainSize.getHeight ()), 0);
    // It is added only when it is not already a child, so repeated shows do not add it twice.
    if (dropTargetView->getParent () != main)
        main->getChildren ().add (dropTargetView);
}

void YVMChannelComponent::hideDropTarget ()
{
    if (!dropTargetView)
        return;
    Tyx::IView* main = getMainView ();
    if (!main)
        return;
    if (dropTargetView->getParent () == main)
        main->getChildren ().remove (dropTargetView);
    // Without a main view the pointer is kept; otherwise it is dropped after removal, so the next
    // show creates a new view.
    dropTargetView = nullptr;
}

} // namespace Veltaron
