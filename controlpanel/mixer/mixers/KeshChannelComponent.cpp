/*
 * Controls the channel detail page of the mixer. Its alias parameters are pointed at the selected
 * strip's parameters by setChannel. Change messages from the EQ gain and frequency aliases show a
 * gain readout and an info text, and refresh then counts them down tick by tick. Keys and the
 * close parameter drive the mixer's page switch and this component's page parameter. Named views
 * are created and kept for the refresh, and Kesh preset drops are accepted, with shouldLoadParam
 * limiting what a preset changes to the current page's identifier ranges.
 */
#include "controlpanel/mixer/mixers/KeshChannelComponent.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/shared/DeviceMeter.h"
#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/displays/CompDisplay.h"
#include "controlpanel/mixer/displays/EQDisplayBig.h"
#include "controlpanel/mixer/displays/GateDisplay.h"
#include "controlpanel/mixer/mixers/TabDragHoverControl.h"
#include "controlpanel/mixer/strips/ParamCatalog.h"

#include "controlpanel/app/mixer/MixerComponent.h"

#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IView.h"

namespace Veltaron {

TYX_DEFINE_CLASS (KeshChannelComponent, DeviceComponent);

using Tyx::int32;
using Tyx::IParameter;

namespace {

constexpr int32 kShowTabTag = 15014;        ///< the mixer's page switch
constexpr int32 kHPFTag = 21;
constexpr int32 kPhaseTag = 62;
constexpr int32 kFirstFrequencyTag = 22;    ///< "eqlf" .. "eqhhf": 22 .. 25
constexpr int32 kFirstGainTag = 30;         ///< "eqlg" .. "eqhg": 30 .. 33

constexpr const char* kGainNames[KeshChannelComponent::kBands] = {"eqlg", "eqlmg", "eqhmg", "eqhg"};
constexpr const char* kFrequencyNames[KeshChannelComponent::kBands] = {"eqlf", "eqlmf", "eqhmf", "eqhhf"};
constexpr const char* kShowGainNames[KeshChannelComponent::kBands] = {"showgain1", "showgain2", "showgain3", "showgain4"};

/// The identifier ranges a preset dropped on each tab may change.
struct IDRange
{
    int32 first;
    int32 last;
};
// Bounds are inclusive. Tag 21, the one setChannel checks for the HPF, belongs to the gate page.
constexpr IDRange kGateRanges[] = {{21, 21}, {40, 44}, {79, 80}};
constexpr IDRange kCompRanges[] = {{34, 39}, {73, 76}};
constexpr IDRange kEQRanges[] = {{22, 33}, {64, 72}};

template <size_t N>
bool inRanges (const IDRange (&ranges)[N], int32 id)
{
    for (const IDRange& range : ranges)
        if (id >= range.first && id <= range.last)
            return true;
    return false;
}

void setInteger (IParameter* parameter, int32 value)
{
    // Null is ignored, so results of cacheParam and findParameter can be passed unchecked.
    if (parameter)
        parameter->setValue (Tyx::Variant (Tyx::int64 (value)), false);
}

} // namespace

KeshChannelComponent::KeshChannelComponent (uint64_t deviceID, MixerComponent* mixer)
: DeviceComponent (deviceID, Tyx::String ("KeshChannel")),
  mixer (mixer)
{
    // The model is read before createParameters, which branches on it.
    model = device->getDeviceType ();
    createParameters ();
    // The aliases are observed only after createParameters has looked them up.
    observeEQAliases (true);
}

KeshChannelComponent::~KeshChannelComponent ()
{
    observeEQAliases (false);
    // Targets are cleared so no alias keeps pointing at a strip's parameter.
    for (int32 i = 0; i < countParameters (); i++)
        if (Tyx::UnknownPtr<Tyx::IAliasParameter> alias = getParameterAt (i))
            alias->setTarget (nullptr);
}

Tyx::Object* KeshChannelComponent::clone () const
{
    // The copy is built fresh for the same device and mixer. Only the form names are carried over,
    // not the selected strip or the countdowns.
    auto* copy = new KeshChannelComponent (deviceID, mixer);
    copy->setFormNames (formName, alternateFormName);
    return copy;
}

void KeshChannelComponent::createParameters ()
{
    Tyx::ParamContainer& list = getParameters ();
    // The page stands for input strips: their catalogue entries are what it shows.
    ParamCatalog::forEachEntry (device, kCatalogChannelStrip, [&] (const ParamCatalogEntry& entry) {
        if (entry.record.onInputs != 0)
            list.addAlias (entry.name, entry.paramID);
    });
    list.addAlias ("channelname", kChannelName);
    list.addAlias ("defaultname", kDefaultName);

    // Only these two models get a page parameter. For every other model pageParam stays null,
    // which onKeyDown and shouldLoadParam treat as a single page.
    if (model == kModelOX2 || model == kModelOX4)
    {
        pageParam = cacheParam (list.addInteger (kGatePage, kEQPage, "keshchannelpage", kPage));
        if (pageParam)
        {
            pageParam->setDefault (Tyx::Variant (Tyx::int64 (getStartPage ())));
            setInteger (pageParam, getStartPage ());
        }
    }
    cacheParam (list.addInteger (0, 1, "closeKeshCh", kClose));
    // The HPF and phase controls start shown; setChannel sets them to what the strip has.
    setInteger (cacheParam (list.addInteger (0, 1, "showhpf", kShowHPF)), 1);
    setInteger (cacheParam (list.addInteger (0, 1, "showphase", kShowPhase)), 1);
    for (int32 band = 0; band < kBands; band++)
        showGain[band] = cacheParam (list.addParam (kShowGainNames[band], kShowGain1 + band));
    eqInfo = cacheParam (list.addString ("eqinfo", kEQInfo));

    for (int32 band = 0; band < kBands; band++)
    {
        // These lookups run after the aliases are added and may find nothing; observeEQAliases and
        // updateEQInfo skip null entries.
        gainAliases[band] = findParameter (kGainNames[band]);
        frequencyAliases[band] = findParameter (kFrequencyNames[band]);
    }
}

void KeshChannelComponent::observeEQAliases (bool observe)
{
    for (int32 band = 0; band < kBands; band++)
        for (IParameter* alias : {gainAliases[band].get (), frequencyAliases[band].get ()})
        {
            if (!alias)
                continue;
            if (observe)
                Tyx::addObserverTo (alias, this);
            else
                Tyx::removeObserverFrom (alias, this);
        }
}

int32 KeshChannelComponent::getStartPage () const
{
    return model == kModelOX4 ? kEQPage : kGatePage;
}

int32 KeshChannelComponent::getBandCountdown (int32 band) const
{
    // An out-of-range band reads as 0, that is, no readout.
    return band >= 0 && band < kBands ? bandCountdown[band] : 0;
}

//------------------------------------------------------------------------------------------------
// The selected strip
//------------------------------------------------------------------------------------------------

void KeshChannelComponent::setChannel (ChannelComponent* strip)
{
    // Pointing an alias elsewhere announces a change; that is no EQ edit and shows no readout.
    retargeting = true;
    // Each alias takes the strip's parameter of the same name, or no target when there is no strip
    // or the strip lacks it.
    for (int32 i = 0; i < countParameters (); i++)
    {
        Tyx::UnknownPtr<Tyx::IAliasParameter> alias = getParameterAt (i);
        if (!alias)
            continue;
        IParameter* target = strip ? strip->findParameter (getParameterAt (i)->getName ()) : nullptr;
        alias->setTarget (target);
    }
    retargeting = false;
    // The controls are shown only for strips that have the tagged parameter: 21 for the HPF, 62
    // for the phase.
    const bool hpf = strip && strip->findParameterByTag (kHPFTag);
    const bool phase = strip && strip->findParameterByTag (kPhaseTag);
    setInteger (getCachedParam (kShowHPF), hpf ? 1 : 0);
    setInteger (getCachedParam (kShowPhase), phase ? 1 : 0);
}

void KeshChannelComponent::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    // Other messages, and changes raised while retargeting, go to the base class.
    if (message.getID () != Tyx::kChanged || retargeting)
        return DeviceComponent::notify (subject, message);
    Tyx::UnknownPtr<IParameter> parameter (subject);
    if (!parameter)
        return;
    bool known = false;
    // Only the eight EQ aliases start a readout.
    for (int32 band = 0; band < kBands; band++)
        known = known || parameter.get () == gainAliases[band].get () || parameter.get () == frequencyAliases[band].get ();
    if (!known)
        return DeviceComponent::notify (subject, message);

    const int32 tag = parameter->getTag ();
    // A gain edit also shows that band's gain; a frequency edit only restarts its countdown.
    // Example: tag 32 is the gain of band 2.
    if (tag >= kFirstGainTag && tag < kFirstGainTag + kBands)
    {
        const int32 band = tag - kFirstGainTag;
        setInteger (showGain[band], 1);
        bandCountdown[band] = kGainCountdown;
        lastBand = band;
    }
    else if (tag >= kFirstFrequencyTag && tag < kFirstFrequencyTag + kBands)
    {
        const int32 band = tag - kFirstFrequencyTag;
        bandCountdown[band] = kFrequencyCountdown;
        lastBand = band;
    }
    // Every EQ edit restarts the info countdown and rewrites the text.
    infoCountdown = kInfoCountdown;
    updateEQInfo ();
}

//------------------------------------------------------------------------------------------------
// The tick
//------------------------------------------------------------------------------------------------

void KeshChannelComponent::refresh (float sampleRate)
{
    if (EQDisplay* display = eqDisplay)
        display->setSampleRate (sampleRate);
    for (int32 band = 0; band < kBands; band++)
    {
        // The gain readout is hidden when the countdown reaches 1 and stops on the tick after.
        if (bandCountdown[band] <= 0)
            continue;
        if (--bandCountdown[band] == 1)
            setInteger (showGain[band], 0);
    }
    // When the info countdown reaches 1, updateEQInfo writes an empty text, which clears the
    // readout.
    if (infoCountdown > 0 && --infoCountdown == 1)
        updateEQInfo ();
}

bool KeshChannelComponent::isThreeBand ()
{
    EQDisplay* display = eqDisplay;
    // Without an EQ display the page counts as three-band.
    return !display || display->countBands () == 3;
}

void KeshChannelComponent::updateEQInfo ()
{
    IParameter* gain = gainAliases[lastBand];
    IParameter* frequency = frequencyAliases[lastBand];
    if (!eqInfo || !gain || !frequency)
        return;
    Tyx::String text;
    if (infoCountdown > 1)
    {
        // A three-band EQ has no second band: its bands keep the numbers of the four-band one's outer columns.
        const int32 number = isThreeBand () && lastBand >= 2 ? lastBand : lastBand + 1;
        Tyx::String frequencyText;
        Tyx::String gainText;
        frequency->toString (frequencyText);
        gain->toString (gainText);
        text.append (Tyx::String ("band: "))
            .appendIntValue (number)
            .append (Tyx::String ("  freq: "))
            .append (frequencyText)
            .append (Tyx::String ("  gain: "))
            .append (gainText);
    }
    eqInfo->setValue (Tyx::Variant (text, true), false);
}

//------------------------------------------------------------------------------------------------
// Page switching
//------------------------------------------------------------------------------------------------

void KeshChannelComponent::setShowTab (int32 value)
{
    // The page switch belongs to the mixer, found by tag, so without a mixer or that parameter
    // nothing happens.
    if (IParameter* showTab = mixer ? mixer->findParameterByTag (kShowTabTag) : nullptr)
        showTab->setValue (Tyx::Variant (Tyx::int64 (value)), true);
}

bool KeshChannelComponent::isShowTab ()
{
    IParameter* showTab = mixer ? mixer->findParameterByTag (kShowTabTag) : nullptr;
    return showTab && showTab->getValue ().asDouble () != 0.;
}

Tyx::IUnknown* KeshChannelComponent::getObject (const Tyx::CString& name)
{
    if (name == "mixer")
        return mixer ? static_cast<Tyx::IController*> (mixer.get ()) : nullptr;
    return DeviceComponent::getObject (name);
}

Tyx::tresult KeshChannelComponent::paramChanged (IParameter* parameter)
{
    // Close hides the page and is not passed on to the base class.
    if (parameter && parameter->getTag () == kClose)
    {
        setShowTab (0);
        return Tyx::kResultTrue;
    }
    return DeviceComponent::paramChanged (parameter);
}

bool KeshChannelComponent::onKeyDown (const Tyx::KeyEvent& event)
{
    // Any modifier leaves the key to others.
    if (event.modifiers & Tyx::kModifierMask)
        return false;
    const int32 key = event.virtualKey;
    if (key != kKeyOpen && key != kKeyClose)
        return false;
    const bool shown = isShowTab ();
    if (key == kKeyOpen && !shown)
    {
        setShowTab (1);
        return true;
    }
    // While the page is hidden, only the open key is handled, and it shows the page.
    if (!shown)
        return false;
    // Without pages, open on a shown page is unhandled and close hides it.
    if (!pageParam)
    {
        if (key != kKeyClose)
            return false;
        setShowTab (0);
        return true;
    }
    // The tabs run away from the start tab, which is the EQ on the larger model and the gate on the smaller.
    const bool startsHigh = getStartPage () == kEQPage;
    if (key == kKeyOpen)
    {
        if (startsHigh)
            pageParam->decrement ();
        else
            pageParam->increment ();
        return true;
    }
    // Close steps back toward the start tab and hides the page once it is there. Example: on the
    // larger model, close increments toward the EQ tab, then hides.
    if (int32 (pageParam->getValue ().asDouble ()) == getStartPage ())
        setShowTab (0);
    else if (startsHigh)
        pageParam->increment ();
    else
        pageParam->decrement ();
    return true;
}

//------------------------------------------------------------------------------------------------
// Views
//------------------------------------------------------------------------------------------------

Tyx::IView* KeshChannelComponent::createView (const Tyx::CString& name, const Tyx::Variant&, const Tyx::Rect& size)
{
    auto* controller = static_cast<Tyx::IController*> (this);
    if (name == "EQ")
    {
        auto* display = new EQDisplayBig (controller, deviceID, size);
        // The EQ display is kept because refresh and isThreeBand use it.
        eqDisplay = display;
        return display->getView ();
    }
    if (name == "COMP")
    {
        auto* display = new CompDisplay (controller, deviceID, size);
        compDisplay = display;
        return display->getView ();
    }
    if (name == "GATE")
    {
        auto* display = new GateDisplay (controller, deviceID, size);
        gateDisplay = display;
        return display->getView ();
    }
    if (name == "GATEMETER" || name == "COMPMETER")
    {
        auto* meter = new Devices::DeviceMeter (1, size);
        // The component keeps both meters; the views go to the caller.
        meter->setReverse (1);
        (name == "GATEMETER" ? gateMeter : compMeter) = meter;
        return meter->getView ();
    }
    if (name == "TabHoverControl")
        return (new Devices::TabDragHoverControl (size, pageParam, this))->getView ();
    return nullptr;
}

Tyx::IView* KeshChannelComponent::createFormView ()
{
    Tyx::IView* view = DeviceComponent::createFormView ();
    // The form view is stored twice: as the drop target host and for canInsertData.
    formView = view;
    dropHost = view;
    return view;
}

bool KeshChannelComponent::canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view)
{
    Tyx::IUrl* url = CMDragHandler::firstItemLocation (CMDragHandler::itemsOf (data, session));
    // Only drags whose first item's location contains "/Kesh/" are accepted.
    if (!CMDragHandler::pathContains (url, "/Kesh/"))
        return false;
    if (session)
    {
        session->setResult (Tyx::kDropCopy);
        if (view)
        {
            // The form view is only borrowed: it is used once it was found inside the view the drag is over.
            Tyx::IView* host = CMDragHandler::viewHolds (view, formView) ? formView : view;
            session->setDragHandler (Tyx::makeAuto<CMDragHandler> (host, this, Tyx::String ("Kesh")));
        }
    }
    // Without a session the data is still accepted, but no drop result or handler is set.
    return true;
}

bool KeshChannelComponent::isOnPage (int32 page, int32 paramID)
{
    switch (page)
    {
    case kGatePage: return inRanges (kGateRanges, paramID);
    case kCompPage: return inRanges (kCompRanges, paramID);
    case kEQPage: return inRanges (kEQRanges, paramID);
    // Unknown pages hold no identifiers.
    default: return false;
    }
}

bool KeshChannelComponent::shouldLoadParam (IParameter* parameter)
{
    if (!parameter)
        return false;
    // Without a page parameter a preset loads every parameter.
    if (!pageParam)
        return true;
    // Example: on the EQ page an identifier of 30 loads and 40 does not.
    return isOnPage (int32 (pageParam->getValue ().asDouble ()), ChannelComponent::channelParamId (parameter->getTag ()));
}

} // namespace Veltaron
