/*
 * Backs one mixer strip and acts as its controller and drop target. createView builds the strip's
 * main view from the theme form, or from the alternate form, and makes meters that the strip only
 * watches. A derived strip fills the tag cache through cacheParam. selectInMixer writes the
 * strip's list position into the cached select parameter. updateParams re-announces the persisted
 * parameters while isResending reports true.
 */
#include "controlpanel/app/mixer/ChannelComponent.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/shared/DeviceMeter.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ITheme.h"
#include "veltaron/DeviceInterface.h"

#include <utility>

namespace Veltaron {

TYX_DEFINE_CLASS (ChannelComponent, Tyx::ListItemComponent);

namespace {
constexpr Tyx::int32 kSelectTag = 2000;
} // namespace

// The device is resolved once here from its id; the cache is sized by cacheSize.
ChannelComponent::ChannelComponent (int32_t number, int32_t channelType, uint64_t deviceID, const Tyx::String& name,
                                    Tyx::int32 cacheSize, MixerComponent* mixer)
: ListItemComponent (name),
  deviceID (deviceID),
  device (DeviceManagerFactory::instance ()->findDevice (deviceID)),
  number (number),
  channelType (channelType),
  formName (name),
  mixer (mixer),
  cache (cacheSize)
{
}

ChannelComponent::~ChannelComponent () = default;

Tyx::tresult ChannelComponent::queryInterface (Tyx::UIDRef iid, void** object)
{
    if (Tyx::answerInterface<Tyx::IDataTarget> (static_cast<Tyx::IDataTarget*> (this), iid, object))
        return Tyx::kResultOk;
    return ListItemComponent::queryInterface (iid, object);
}

Tyx::IUnknown* ChannelComponent::getObject (const Tyx::CString& name)
{
    // The mixer entry goes through the watched pointer, so it is null once the mixer is gone.
    // MixerComponent::ofController uses this name to reach the mixer from a strip.
    if (name == "dropTarget")
        return static_cast<Tyx::IController*> (this);
    if (name == "mixer")
        return mixer ? static_cast<Tyx::IController*> (mixer.get ()) : nullptr;
    return ListItemComponent::getObject (name);
}

Tyx::IView* ChannelComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    const Tyx::MutableCString form (formName);
    // Only a request for the strip's own form name builds the main view.
    if (name == form)
    {
        Tyx::ITheme* theme = getTheme ();
        if (!theme)
            return nullptr;
        auto* controller = static_cast<Tyx::IController*> (this);
        Tyx::IView* view = theme->createView (form.str (), controller, 0);
        if (!view)
            view = theme->createView (Tyx::MutableCString (alternateFormName).str (), controller, 0);
        // A failed build leaves the previous main view in place.
        if (view)
            mainView = view;
        return view;
    }
    // The window owns the meters; the strip only watches them, and a meter made again replaces the watched one.
    if (name == "METER")
    {
        Devices::DeviceMeter* meter = createMeter (size);
        levelMeter = meter;
        return meter ? meter->getView () : nullptr;
    }
    if (name == "GATEMETER" || name == "COMPMETER")
    {
        const bool gate = name == "GATEMETER";
        Devices::DeviceMeter* meter = gate ? createGateMeter (size) : createCompMeter (size);
        if (!meter)
            return nullptr;
        // The gate and compressor meters are both set to reversed display before the watched
        // pointer takes them.
        meter->setReverse (1);
        (gate ? gateMeter : compMeter) = meter;
        return meter->getView ();
    }
    return ListItemComponent::createView (name, data, size);
}

Devices::DeviceMeter* ChannelComponent::createMeter (const Tyx::Rect&)
{
    return new Devices::DeviceMeter (1);
}

Devices::DeviceMeter* ChannelComponent::createGateMeter (const Tyx::Rect&)
{
    return new Devices::DeviceMeter (1);
}

Devices::DeviceMeter* ChannelComponent::createCompMeter (const Tyx::Rect&)
{
    return new Devices::DeviceMeter (1);
}

void ChannelComponent::selectInMixer ()
{
    Tyx::IParameter* select = getSelectParam ();
    if (!select || !mixer)
        return;
    // indexOfChannel answers -1 for a strip missing from the mixer's list, and that value is
    // written as it is, with notification.
    select->setValue (Tyx::Variant (Tyx::int32 (mixer->indexOfChannel (this))), true);
}

bool ChannelComponent::isReturnOrOutput () const
{
    return channelType == kChannelEffectsReturn || channelType == kChannelOutput || channelType == kChannelMain;
}

bool ChannelComponent::isOutput () const
{
    return channelType == kChannelOutput || channelType == kChannelMain;
}

Tyx::IParameter* ChannelComponent::getSelectParam ()
{
    return cache.lookup (kSelectTag);
}

bool ChannelComponent::canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView*)
{
    // Without a session, the data itself is taken as the drag session. At least one item is
    // needed, and only the first item is checked for a URL.
    Tyx::IDragSession* items = session ? session : Tyx::UnknownPtr<Tyx::IDragSession> (data).get ();
    if (!items || items->countItems () < 1 || !Tyx::UnknownPtr<Tyx::IUrl> (items->getItem (0)).get ())
        return false;
    if (session)
        session->setResult (Tyx::kDropCopy);
    return true;
}

bool ChannelComponent::insertData (Tyx::IUnknown* data, Tyx::IDragSession* session)
{
    Tyx::IDragSession* items = session ? session : Tyx::UnknownPtr<Tyx::IDragSession> (data).get ();
    if (!items)
        return false;
    // Answers true as soon as any item is a URL, whatever its position.
    for (Tyx::int32 i = 0; i < items->countItems (); i++)
        if (Tyx::UnknownPtr<Tyx::IUrl> (items->getItem (i)).get ())
            return true;
    return false;
}

void ChannelComponent::updateParams ()
{
    // A re-announced value is no user's change: reactions that change other parameters must stay out of it.
    const bool wasResending = std::exchange (resending, true);
    // Only parameters flagged as persisted are re-announced through performUpdate.
    for (Tyx::int32 i = 0; i < countParameters (); i++)
        if (Tyx::IParameter* parameter = getParameterAt (i))
            if (parameter->getState (Tyx::IParameter::kPersisted))
                parameter->performUpdate ();
    // The previous flag is restored rather than cleared. A nested updateParams therefore leaves
    // isResending true until the outer call ends.
    resending = wasResending;
}

void ChannelComponent::getEQBand (int32_t, EQBandRecord& entry)
{
    entry.active = 0;
}

Tyx::IParameter* ChannelComponent::cacheParam (Tyx::IParameter* parameter)
{
    // A null parameter is handed back without touching the cache.
    if (parameter)
        cache.add (parameter->getTag (), parameter);
    return parameter;
}

} // namespace Veltaron
