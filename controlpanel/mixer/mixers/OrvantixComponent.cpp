/*
 * Runs the mixer shared by the Orvantix interfaces: its actions menu and commands, the enableYVM
 * switch, meter mode and master solo and mute, the strip list built from the device's reported
 * counts, the two effects units and the extra strip views. Strip solo and mute changes only set
 * pending flags; each metering tick in updateDisplays first runs the solo update and the mute
 * summary, then reads one meter block, sends every strip's EQ coefficients, feeds every meter and
 * the detail page's, and passes a meter message to the remote server when one exists.
 */
#include "controlpanel/mixer/mixers/OrvantixComponent.h"

#include "controlpanel/app/mixer/ChannelList.h"
#include "controlpanel/mixer/meters/MeterTick.h"
#include "controlpanel/mixer/mixers/KeshChannelComponent.h"
#include "controlpanel/mixer/mixers/OrvantixFXComponent.h"
#include "controlpanel/mixer/strips/ChannelContainer.h"
#include "controlpanel/mixer/strips/YVMChannelComponent.h"

#include "controlpanel/app/components/DeviceWrite.h"
#include "controlpanel/app/library/YVMBrowserComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include "app/controls/UserControl.h"
#include "app/application/Application.h"
#include "app/controls/ViewBox.h"
#include "app/gui/DialogBox.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Debug.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"

#include <cmath>

namespace Veltaron {

TYX_DEFINE_CLASS (OrvantixComponent, YVMMixerComponent);

// Static, so the start-up tips appear at most once per process, however many OX 2 or OX 4 mixers
// start.
bool OrvantixComponent::tipsShown = false;

namespace {

constexpr const char* kActions = "actionsmenu";
constexpr Tyx::int32 kTipsDialogStyle = 66;

/// A parameter's value as a number; 0 without one.
double numberOf (Tyx::IParameter* parameter)
{
    return parameter ? parameter->getValue ().asDouble () : 0.;
}

/// A value read as a whole number is not zero: fractions below one count as zero, like the device reads them.
bool isOnAsInteger (Tyx::IParameter* parameter)
{
    const double value = numberOf (parameter);
    // E.g. 0.7 truncates to 0 and counts as off, 1.2 to 1 and counts as on; NaN or infinity counts
    // as off.
    return std::isfinite (value) ? std::trunc (value) != 0. : false;
}

} // namespace

// Rows matched by category and command name through dispatchCommand, ending at the null row. Quit,
// WDM Setup, Run at Startup and Check Firmware are taken and do nothing.
const Tyx::CommandDispatcher<OrvantixComponent>::Row OrvantixComponent::commandTable[] = {
    {kActions, "Clear Solo", &OrvantixComponent::onClearSolo, Tyx::CommandRegistry::kNoRegistry},
    {kActions, "Copy Mix to Aux...", &OrvantixComponent::onCopyMixToAux, Tyx::CommandRegistry::kNoRegistry},
    {kActions, "Quit", &OrvantixComponent::onNothing, Tyx::CommandRegistry::kNoRegistry},
    {kActions, "WDM Setup", &OrvantixComponent::onNothing, Tyx::CommandRegistry::kNoRegistry},
    {kActions, "Run at Startup", &OrvantixComponent::onNothing, Tyx::CommandRegistry::kNoRegistry},
    {kActions, "Check Firmware", &OrvantixComponent::onNothing, Tyx::CommandRegistry::kNoRegistry},
    {nullptr, nullptr, nullptr, 0}};

OrvantixComponent::OrvantixComponent (uint64_t deviceID, const Tyx::String& name)
: YVMMixerComponent (deviceID, name)
{}

OrvantixComponent::~OrvantixComponent ()
{
    // On the way out there is nothing left to put back when the device keeps its mixer on.
    if (!hostInControl)
        (void) sendValueRecord (kRecordDSPMixer, 0);
}

//------------------------------------------------------------------------------------------------
// Parameters and commands
//------------------------------------------------------------------------------------------------

void OrvantixComponent::createParameters ()
{
    YVMMixerComponent::createParameters ();
    Tyx::ParamContainer& list = getParameters ();
    cacheParam (list.addMenu (kActions, kActionsMenu));
    // Defaults to and starts at 1 and is persisted; it is the only initial value here set with the
    // update flag on.
    if (Tyx::IParameter* enable = cacheParam (list.addInteger (0, 1, "enableYVM", kEnableYVM)))
    {
        enable->setDefault (Tyx::Variant (Tyx::int64 (1)));
        enable->setState (Tyx::IParameter::kPersisted, true);
        enable->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    }
    showSetupPage = cacheParam (list.addInteger (0, 1, "showSetupPage", kShowSetupPage));
    // The list holds Input, Output, GR and Locate in that order and starts on Input (0).
    if (Tyx::IParameter* meterMode = cacheParam (list.addList ("metermode", kMeterMode)))
    {
        if (Tyx::UnknownPtr<Tyx::IListParameter> modes = meterMode)
            for (const char* mode : {"Input", "Output", "GR", "Locate"})
                modes->appendString (Tyx::String (mode), -1);
        meterMode->setValue (Tyx::Variant (Tyx::int64 (0)), false);
    }
    masterSolo = cacheParam (list.addInteger (0, 1, "mastersolo", kMasterSolo));
    masterMute = cacheParam (list.addInteger (0, 1, "mastermute", kMasterMute));
}

void OrvantixComponent::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    if (message.getID () != "extendMenu")
        return;
    Tyx::IParameter* actions = getCachedParam (kActionsMenu);
    // Only the actions menu's own extendMenu message is answered; a menu from any other subject is
    // left alone.
    if (!actions || !subject || Tyx::UnknownPtr<Tyx::ISubject> (actions).get () != subject)
        return;
    Tyx::UnknownPtr<Tyx::IMenu> menu = message.getArg (0).getObject ();
    if (!menu)
        return;
    menu->addCommandItem (Tyx::String ("Copy Mix to Aux..."), Tyx::CString (kActions), Tyx::CString ("Copy Mix to Aux..."));
    menu->addCommandItem (Tyx::String ("All HPF to OFF"), Tyx::CString (kActions), Tyx::CString ("HPF to OFF"));
    menu->addSeparator ();
    menu->addCommandItem (Tyx::String ("Clear Solo"), Tyx::CString (kActions), Tyx::CString ("Clear Solo"));
}

bool OrvantixComponent::checkCommandCategory (const Tyx::CString& category)
{
    // Answers true for the actions category; every other category is the base's to judge.
    if (category == kActions)
        return true;
    return YVMMixerComponent::checkCommandCategory (category);
}

bool OrvantixComponent::interpretCommand (const Tyx::CommandMsg& message)
{
    // Every handler of the table answers true, so false means no row took the command.
    if (dispatchCommand (message))
        return true;
    return YVMMixerComponent::interpretCommand (message);
}

bool OrvantixComponent::onClearSolo (const Tyx::CommandMsg& message)
{
    // A check-only message just answers true; only a real one clears the solos.
    if (!message.isCheckOnly ())
        clearSolo ();
    return true;
}

bool OrvantixComponent::onCopyMixToAux (const Tyx::CommandMsg& message)
{
    if (!message.isCheckOnly ())
        copyMixToAux ();
    return true;
}

bool OrvantixComponent::onNothing (const Tyx::CommandMsg&)
{
    // Answers true even for real messages, so these commands are taken here and never reach the
    // base.
    return true;
}

Tyx::tresult OrvantixComponent::paramChanged (Tyx::IParameter* parameter)
{
    if (!parameter)
        return Tyx::kResultFalse;
    switch (parameter->getTag ())
    {
    case kShowTab:
    {
        // kTabSetup and kTabSetupPage both show the setup view, kTabDetail the detail view and
        // kTabNone the overview; any other value changes no page but still updates showSetupPage.
        const Tyx::int32 tab = intValue (parameter);
        if (tab == kTabSetup || tab == kTabSetupPage)
            showDetailPage (setupView);
        else if (tab == kTabDetail)
            showDetailPage (detailView);
        else if (tab == kTabNone)
            showDetailPage (nullptr);
        if (showSetupPage)
            showSetupPage->setValue (Tyx::Variant (Tyx::int64 (tab == kTabSetupPage ? 1 : 0)), false);
        break;
    }
    case kShowSetupPage:
        if (showTabParam)
            showTabParam->setValue (Tyx::Variant (Tyx::int64 (numberOf (parameter) >= 1 ? kTabSetupPage : kTabNone)), true);
        break;
    case kEnableYVM:
        // A send the device accepts is remembered; a refused one hands the parameter, the record
        // and the mixer's title to deviceValues.putBack.
        if (sendValueRecord (kRecordDSPMixer, numberOf (parameter) != 0 ? 1 : 0))
            deviceValues.remember (parameter);
        else
            deviceValues.putBack (parameter, kRecordDSPMixer, Tyx::MutableCString (getTitle ()).str ());
        break;
    default:
        break;
    }
    // Every tag, handled here or not, also goes to the base.
    return YVMMixerComponent::paramChanged (parameter);
}

void OrvantixComponent::showDetailPage (Tyx::IView* view)
{
    // The overview shows only when no page is given; the Kesh area shows only for the detail or
    // setup view, so any other view hides both.
    setParam (kShowOverview, view ? 0 : 1, false);
    const bool page = view && (view == detailView.get () || view == setupView.get ());
    setParam (kShowKeshAreaView, page ? 1 : 0, false);
}

//------------------------------------------------------------------------------------------------
// Start-up and strips
//------------------------------------------------------------------------------------------------

void OrvantixComponent::startup ()
{
    const int32_t model = getDeviceType ();
    Tyx::Application* application = Tyx::Application::getInstance ();
    // The tips run before the base start-up, only for OX 2 and OX 4, only with tips at start-up
    // on, and once per process.
    if ((model == kModelOX2 || model == kModelOX4) && application && isTipsAtStartup () && !tipsShown)
    {
        tipsShown = true;
        Tyx::AutoPtr<Tyx::IView> tips = Tyx::adopt (application->createView (Tyx::CString ("Startup"), Tyx::Variant (), Tyx::Rect ()));
        if (tips)
        {
            Tyx::DialogBox dialog;
            dialog.runWithView (tips, kTipsDialogStyle, 0, 0);
        }
    }

    YVMMixerComponent::startup ();

    // Both form names are "Castelmora" followed by one of the device's two suffixes.
    Tyx::MutableCString form ("Castelmora");
    form += infoText (deviceInfo.formSuffix);
    Tyx::MutableCString alternate ("Castelmora");
    alternate += infoText (deviceInfo.alternateSuffix);
    setFormNames (form, alternate);

    if (deviceInfo.totalStrips > 0)
        buildStrips ();

    // Links the computer returns in pairs: 0, 2, 4 and so on below the analog input count,
    // stopping at the first number without a strip. E.g. 8 analog inputs link returns 0, 2, 4 and
    // 6.
    const Tyx::int32 analog = MeterTick::count (deviceInfo.analogInputs);
    for (Tyx::int32 i = 0; i < analog; i += 2)
    {
        ChannelComponent* strip = findChannel (kChannelComputerReturn, i);
        if (!strip)
            break;
        if (Tyx::IParameter* link = strip->getLinkParam ())
            link->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    }

    if (deviceInfo.effectsUnitCount > 0)
    {
        // Both units are made whenever the reported count is above 0, then each is added as a
        // child and started.
        effectsA = Tyx::makeAuto<OrvantixFXComponent> (deviceID, 0, this);
        effectsB = Tyx::makeAuto<OrvantixFXComponent> (deviceID, 1, this);
        for (OrvantixFXComponent* unit : {effectsA.get (), effectsB.get ()})
        {
            // share gives the child list its own reference while effectsA and effectsB keep
            // theirs.
            Tyx::AutoPtr<OrvantixFXComponent> child;
            child.share (unit);
            addComponent (child.detach ());
            unit->start ();
        }
    }
}

void OrvantixComponent::buildStrips ()
{
    const Tyx::int32 analog = MeterTick::count (deviceInfo.analogInputs);
    const Tyx::int32 spdif = MeterTick::count (deviceInfo.spdifInputs);
    const Tyx::int32 adat = MeterTick::count (deviceInfo.adatInputs);
    const Tyx::int32 effects = MeterTick::count (deviceInfo.effectsUnitCount);
    const Tyx::int32 outputs = MeterTick::count (deviceInfo.outputCount);

    // The counts are the device's: the list stops at kMaxStrips, whatever they add up to.
    bool full = false;
    // Refuses once the list holds kMaxStrips strips and marks it full, so a single warning
    // follows.
    auto add = [&] (int32_t number, int32_t type) {
        if (channels->count () >= kMaxStrips)
        {
            full = true;
            return false;
        }
        channels->addChannel (number, type, deviceID);
        return true;
    };
    auto addRange = [&] (Tyx::int32 count, int32_t type) {
        for (Tyx::int32 i = 0; i < count; i++)
            if (!add (i, type))
                return;
    };
    // The list order is analog, S/PDIF, ADAT, computer returns (one per analog input), effects
    // returns, then outputs.
    addRange (analog, kChannelAnalogIn);
    addRange (spdif, kChannelSpdifIn);
    addRange (adat, kChannelAdatIn);
    addRange (analog, kChannelComputerReturn);
    addRange (effects, kChannelEffectsReturn);
    // The last output becomes the main strip numbered 0; the others are outputs 0 to n−2. E.g. 3
    // outputs add output 0, output 1, then main 0.
    for (Tyx::int32 i = 0; i < outputs; i++)
        if (!add (i + 1 < outputs ? i : 0, i + 1 < outputs ? kChannelOutput : kChannelMain))
            break;
    if (full)
        Tyx::debugWarning ("the device reports more strips than a mixer shows (%d); the rest is ignored\n", int (kMaxStrips));
}

DeviceComponent* OrvantixComponent::getFXComponent (Tyx::int32 index)
{
    // Any index other than 0 gives unit B, which is null when no units were made.
    return index == 0 ? effectsA.get () : effectsB.get ();
}

bool OrvantixComponent::isChannelShown (ChannelItem* item)
{
    ChannelComponent* strip = item ? item->getComponent () : nullptr;
    if (!strip)
        return false;
    // Only the OX 8 hides strips here: its effects returns, outputs and main strip.
    if (getDeviceType () != kModelOX8)
        return true;
    const int32_t type = strip->getChannelType ();
    return type != kChannelEffectsReturn && type != kChannelOutput && type != kChannelMain;
}

//------------------------------------------------------------------------------------------------
// Settings, device and window
//------------------------------------------------------------------------------------------------

void OrvantixComponent::afterFirmwareUpgrade (int32_t)
{
    // Runs the switch's update again, so its current value is applied after the upgrade.
    if (Tyx::IParameter* enable = getCachedParam (kEnableYVM))
        enable->performUpdate ();
}

void OrvantixComponent::loadSettings ()
{
    // Calls MixerComponent's versions directly, past YVMMixerComponent; the idle timer runs once
    // right after loading.
    MixerComponent::loadSettings ();
    MixerComponent::onIdleTimer ();
}

void OrvantixComponent::syncToDevice ()
{
    // Sets the library's browserTab to 1, pushes every strip's and effects unit's parameters, and
    // runs the enableYVM switch's update last.
    if (library)
        if (Tyx::IParameter* tab = library->findParameter ("browserTab"))
            tab->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (ChannelComponent* strip = channels->getStrip (i))
            strip->updateParams ();
    for (OrvantixFXComponent* unit : {effectsA.get (), effectsB.get ()})
        if (unit)
            unit->updateParams ();
    if (Tyx::IParameter* enable = getCachedParam (kEnableYVM))
        enable->performUpdate ();
}

void OrvantixComponent::updateChannelNames ()
{
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (ChannelComponent* strip = channels->getStrip (i))
            if (strip->canCast (YVMChannelComponent::metaClass))
                static_cast<YVMChannelComponent*> (strip)->updateNames ();
}

void OrvantixComponent::loadParams (const Tyx::XmlNode& node)
{
    YVMMixerComponent::loadParams (node);
    // A snapshot child, when present, is loaded as a scene after the plain parameters.
    if (Tyx::XmlNode* snapshot = MixerDocuments::firstChild (node, MixerDocuments::kSnapshot))
        loadScene (snapshot);
}

bool OrvantixComponent::loadScene (const Tyx::XmlNode* node)
{
    if (!node)
        return false;
    Tyx::XmlNode* body = MixerDocuments::firstChild (*node, MixerDocuments::kGroupParent);
    // Only a body named kGroupContainer is accepted; anything else returns false before the solos
    // are touched.
    if (!body || body->getAttributeCString ("name") != MixerDocuments::kGroupContainer)
        return false;
    // A scene starts from no solo, so its own mutes are what the strips keep.
    clearSolo ();
    return MixerDocuments::readSceneBody (*node, *this);
}

void OrvantixComponent::saveParams (Tyx::XmlNode& node)
{
    YVMMixerComponent::saveParams (node);
    // The snapshot is the library's scene of the whole mixer, so the device gets back what the strips show.
    if (library)
        MixerDocuments::appendSnapshot (node, [this] (Tyx::XmlNode& snapshot) { return library->saveScene (snapshot); });
}

void OrvantixComponent::openWindow ()
{
    // Settings and a first tick only when no window exists yet, so opening an open window reloads
    // nothing.
    if (!window)
    {
        loadSettings ();
        updateDisplays ();
    }
    MixerComponent::openWindow ();
}

//------------------------------------------------------------------------------------------------
// Views
//------------------------------------------------------------------------------------------------

Tyx::IView* OrvantixComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    Tyx::IView* view = YVMMixerComponent::createView (name, data, size);
    if (name == "ChannelContainer")
    {
        Tyx::UserControl* area = channelArea;
        // The OX 8 gets no effects panels in the channel container; other models get one panel per
        // existing unit, each made to the container's size.
        if (!view || !area || getDeviceType () == kModelOX8)
            return view;
        const Tyx::Rect areaSize = view->getSize ();
        for (Tyx::int32 index = 0; index < 2; index++)
        {
            OrvantixFXComponent* unit = index == 0 ? effectsA.get () : effectsB.get ();
            if (!unit)
                continue;
            Tyx::AutoPtr<Tyx::IView> panel = Tyx::adopt (unit->createPanelView (index, areaSize));
            if (panel)
                view->getChildren ().add (panel);
        }
        return view;
    }
    if (name == "droptargetview")
    {
        Tyx::ITheme* theme = getTheme ();
        Tyx::IView* made = theme ? theme->createView ("cmmixerdroptarget", static_cast<Tyx::IController*> (this), 0) : nullptr;
        // Kept for showing and hiding the drop target; the base's view for this name is released
        // and the theme's returned instead, or null without a theme.
        dropTargetView = made;
        if (view)
            view->release ();
        return made;
    }
    if (name == "MainChannel")
    {
        if (view)
            view->release ();
        for (Tyx::int32 i = 0; i < channels->count (); i++)
        {
            ChannelComponent* strip = channels->getStrip (i);
            // The first main strip numbered 0 gives the view; without one the result is null.
            if (strip && strip->getChannelType () == kChannelMain && strip->getNumber () == 0)
                return static_cast<ChannelItem*> (channels->at (i))->createChannelView ();
        }
        return nullptr;
    }
    if (name == "FXChannels" || name == "OutputChannels")
    {
        if (view)
            view->release ();
        const bool effects = name == "FXChannels";
        // Outputs count one less than reported, since the last output is the main strip.
        const Tyx::int32 count = effects ? MeterTick::count (deviceInfo.effectsUnitCount)
                                         : MeterTick::count (deviceInfo.outputCount) - 1;
        return makeStripRow (effects ? kChannelEffectsReturn : kChannelOutput, count);
    }
    return view;
}

Tyx::IView* OrvantixComponent::makeStripRow (int32_t channelType, Tyx::int32 count)
{
    ChannelContainer* row = getChannelContainer ();
    const Tyx::Rect size = row ? row->getView ()->getSize () : Tyx::Rect ();
    auto* control = new Tyx::UserControl (Tyx::Rect (0, 0, size.getWidth (), size.getHeight ()));
    Tyx::AutoPtr<Tyx::IView> rowView = Tyx::adopt (control->getView ());
    if (!rowView)
        return nullptr;
    Tyx::int32 x = 0;
    // For each number from 0 the first strip of that type and number is placed at x, which then
    // advances by its width; e.g. strips 60 wide land at 0, 60, 120. A number without a strip
    // leaves no gap.
    for (Tyx::int32 number = 0; number < count; number++)
        for (Tyx::int32 i = 0; i < channels->count (); i++)
        {
            ChannelComponent* strip = channels->getStrip (i);
            if (!strip || strip->getChannelType () != channelType || strip->getNumber () != number)
                continue;
            Tyx::AutoPtr<Tyx::IView> stripView = Tyx::adopt (static_cast<ChannelItem*> (channels->at (i))->createChannelView ());
            if (stripView)
            {
                Tyx::Rect placed = stripView->getSize ();
                placed.moveTo (Tyx::Point (placed.left + x, placed.top));
                stripView->setSize (placed, 0);
                rowView->getChildren ().add (stripView);
                x += placed.getWidth ();
            }
            break;
        }
    Tyx::ViewBox (rowView.get ()).sizeToContents ();
    return rowView.detach ();
}

//------------------------------------------------------------------------------------------------
// Solo, mute and the actions
//------------------------------------------------------------------------------------------------

void OrvantixComponent::stripSoloChanged (bool muteOnly)
{
    // Only marks work for the next tick, so many changes in one tick cost one update; a mute
    // change needs only the summary, a solo change both.
    muteSummaryPending = true;
    if (!muteOnly)
        soloUpdatePending = true;
}

void OrvantixComponent::clearSolo ()
{
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (ChannelComponent* strip = channels->getStrip (i))
            if (Tyx::IParameter* solo = strip->findParameter ("solo"))
                solo->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    // Runs a tick at once, which processes any pending solo and mute work.
    updateDisplays ();
}

void OrvantixComponent::copyMixToAux ()
{
    for (Tyx::int32 i = 0; i < channels->count (); i++)
    {
        ChannelComponent* strip = channels->getStrip (i);
        if (!strip)
            continue;
        // Each strip's aux1 takes its level, or 0 when muted; the value is rounded to float
        // precision first.
        double value = numberOf (strip->findParameter ("level"));
        if (Tyx::IParameter* mute = strip->findParameter ("mute"); mute && numberOf (mute) != 0)
            value = 0.;
        if (Tyx::IParameter* aux = strip->findParameter ("aux1"))
            aux->setValue (Tyx::Variant (double (float (value))), true);
    }
}

void OrvantixComponent::runSoloUpdate ()
{
    const Tyx::int32 strips = getStripCount ();
    // Output strips take no part in solo or mute handling.
    auto takesPart = [this] (Tyx::int32 i) -> ChannelComponent* {
        ChannelComponent* strip = getChannel (i);
        return strip && !strip->isOutput () ? strip : nullptr;
    };
    Tyx::int32 soloed = 0;
    for (Tyx::int32 i = 0; i < strips; i++)
        if (ChannelComponent* strip = takesPart (i))
            if (numberOf (strip->getSoloParam ()) > 0.)
                soloed++;
    if (masterSolo)
        masterSolo->setValue (Tyx::Variant (Tyx::int64 (soloed > 0 ? 1 : 0)), false);

    // On the first solo, each taking part strip's mute is copied into kStripSavedMute before the
    // loop below overwrites it.
    if (!soloActive && soloed > 0)
        for (Tyx::int32 i = 0; i < strips; i++)
            if (ChannelComponent* strip = takesPart (i))
            {
                Tyx::IParameter* saved = strip->getCachedParam (kStripSavedMute);
                Tyx::IParameter* mute = strip->getMuteParam ();
                if (saved && mute)
                    saved->setValue (mute->getValue (), true);
            }

    for (Tyx::int32 i = 0; i < strips; i++)
    {
        ChannelComponent* strip = takesPart (i);
        Tyx::IParameter* mute = strip ? strip->getMuteParam () : nullptr;
        Tyx::IParameter* solo = strip ? strip->getSoloParam () : nullptr;
        if (!mute || !solo)
            continue;
        // While any strip is soloed, soloed strips are unmuted and all others muted; when the last
        // solo goes, each strip gets its saved mute back. E.g. soloing strip 2 of 4 mutes 0, 1 and
        // 3, and clearing it restores their earlier mutes.
        if (soloed > 0)
            mute->setValue (Tyx::Variant (numberOf (solo) > 0. ? 0. : 1.), true);
        else if (soloActive)
            if (Tyx::IParameter* saved = strip->getCachedParam (kStripSavedMute))
                mute->setValue (Tyx::Variant (double (float (numberOf (saved)))), true);
    }
    // soloActive lets the next pass tell the first solo and the last unsolo apart.
    soloActive = soloed > 0;
}

void OrvantixComponent::runMuteSummary ()
{
    if (!masterMute)
        return;
    // With any solo on, the master mute shows 0 whatever the strips' mutes are.
    if (masterSolo && numberOf (masterSolo) != 0)
    {
        masterMute->setValue (Tyx::Variant (Tyx::int64 (0)), false);
        return;
    }
    bool muted = false;
    const Tyx::int32 strips = getStripCount ();
    // Otherwise it is 1 when any non-output strip's mute reads as a whole number other than 0; the
    // loop stops at the first such strip.
    for (Tyx::int32 i = 0; i < strips && !muted; i++)
        if (ChannelComponent* strip = getChannel (i); strip && !strip->isOutput ())
            muted = isOnAsInteger (strip->getMuteParam ());
    masterMute->setValue (Tyx::Variant (Tyx::int64 (muted ? 1 : 0)), false);
}

//------------------------------------------------------------------------------------------------
// The metering tick
//------------------------------------------------------------------------------------------------

uint8_t OrvantixComponent::meterByte (float level)
{
    return MeterTick::meterByte (level);
}

void OrvantixComponent::updateDisplays ()
{
    // No tick while disconnected, so pending solo and mute work waits until the device is back.
    if (!device->isConnected ())
        return;
    if (soloUpdatePending)
    {
        soloUpdatePending = false;
        runSoloUpdate ();
    }
    if (muteSummaryPending)
    {
        muteSummaryPending = false;
        runMuteSummary ();
    }

    MeterBlockRecord block;
    // One meter block per tick feeds every strip's meters and the remote message.
    device->getProperty (&block, sizeof (block));

    ChannelComponent* selected = getSelectedChannel ();
    KeshChannelComponent* page = getDetailPage ();
    // The page shows the reductions of the selected strip only.
    Devices::DeviceMeter* pageGate = page ? page->getGateMeter () : nullptr;
    Devices::DeviceMeter* pageComp = page ? page->getCompMeter () : nullptr;
    for (Tyx::int32 i = 0; i < channels->count (); i++)
    {
        ChannelComponent* strip = channels->getStrip (i);
        if (!strip)
            continue;
        const int32_t type = strip->getChannelType ();
        const int32_t number = strip->getNumber ();
        const MeterTick::Levels levels = MeterTick::stripLevels (block, deviceInfo, type, number);

        EQCoefficientsRecord coefficients;
        // The record names the strip by number and type; getEQBand fills bands 0 to 3.
        coefficients.number = number;
        coefficients.channelType = type;
        for (int32_t band = 0; band < 4; band++)
            strip->getEQBand (band, coefficients.bands[band]);
        // A refused record goes again on the next tick: every tick sends every strip's.
        (void) writeDeviceRecord (*device, coefficients);

        if (Devices::DeviceMeter* gate = strip->getGateMeter ())
            gate->setLevels (levels.gateReduction, 0.f);
        if (Devices::DeviceMeter* comp = strip->getCompMeter ())
            comp->setLevels (levels.compReduction, 0.f);
        // The page's meters follow the selected strip whether or not its own meters are shown.
        if (strip == selected && pageGate)
            pageGate->setLevels (levels.gateReduction, 0.f);
        if (strip == selected && pageComp)
            pageComp->setLevels (levels.compReduction, 0.f);
        if (Devices::DeviceMeter* meter = strip->getLevelMeter ())
            meter->setLevels (levels.level, strip->isReturnOrOutput () ? levels.secondLevel : 0.f);
    }

    // The remote message is built and sent only while a server instance exists.
    if (ZELPAServer* server = ZELPAServer::peekInstance ())
    {
        uint8_t message[MeterTick::kMessageSize];
        MeterTick::buildMessage (block, deviceInfo, device->getDeviceID (), message);
        server->send (deviceID, message, MeterTick::kMessageSize);
    }

    // The base's tick runs last, after every meter is set.
    YVMMixerComponent::updateDisplays ();
}

} // namespace Veltaron
