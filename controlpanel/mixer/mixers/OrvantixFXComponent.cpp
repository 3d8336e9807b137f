/*
 * Builds one effects unit's parameters from the device's effects-unit catalog and sends each
 * change to the device as an effects record for this unit. Catalog entries become a type list or
 * 0..1 floats, and tags up to kLastDeviceTag are tracked as device values. Both alias parameters
 * point at the mixer's parameters: showKeshAreaView is set up at construction and showOverview in
 * start(). The theme supplies the model-specific panel and container forms, and drags whose first
 * item's path contains "FX" are accepted as copies.
 */
#include "controlpanel/mixer/mixers/OrvantixFXComponent.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/mixers/OXFXFormatter.h"
#include "controlpanel/mixer/mixers/OrvantixComponent.h"
#include "controlpanel/mixer/strips/ParamCatalog.h"

#include "controlpanel/app/components/DeviceWrite.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/remote/NetworkWatcher.h"

#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"

#include <cmath>

namespace Veltaron {

TYX_DEFINE_CLASS (OrvantixFXComponent, DeviceComponent);

namespace {

constexpr Tyx::int32 kDelayPrecision = 200;     ///< tag 5 is stepped in 200ths
constexpr Tyx::int32 kFloatPrecision = 100;

} // namespace

OrvantixFXComponent::OrvantixFXComponent (uint64_t deviceID, Tyx::int32 unitIndex, MixerComponent* mixer)
: DeviceComponent (deviceID, Tyx::String ("FX")),
  unitIndex (unitIndex),
  mixer (mixer)
{
    createParameters ();
}

OrvantixFXComponent::~OrvantixFXComponent ()
{
    // Clears every alias's target so none still refers to a parameter owned by the mixer once this
    // component is gone.
    for (Tyx::int32 i = 0; i < countParameters (); i++)
        if (Tyx::UnknownPtr<Tyx::IAliasParameter> alias = getParameterAt (i))
            alias->setTarget (nullptr);
}

void OrvantixFXComponent::createParameters ()
{
    const char* address = getAddress ();
    const int32_t model = device->getDeviceType ();

    Tyx::ParamContainer& list = getParameters ();
    ParamCatalog::forEachEntry (device, kCatalogEffectsUnit, [&] (const ParamCatalogEntry& entry) {
        const Tyx::int32 tag = entry.paramID;
        Tyx::IParameter* parameter = nullptr;
        // The type list is preset to the unit's index, so unit 0 starts as "Reverb" and unit 1 as
        // "Delay".
        if (tag == kTypeTag)
        {
            parameter = list.addList (entry.name, tag);
            if (Tyx::UnknownPtr<Tyx::IListParameter> types = parameter)
            {
                types->appendString (Tyx::String ("Reverb"), -1);
                types->appendString (Tyx::String ("Delay"), -1);
                types->appendString (Tyx::String (model == kModelOX8 ? "St Delay" : "Stereo Delay"), -1);
            }
            if (parameter)
                parameter->setValue (Tyx::Variant (Tyx::int64 (unitIndex)), false);
        }
        else
        {
            parameter = list.addFloat (entry.name, tag, 0., 1.);
            // Only tags 2..kLastDeviceTag get the value formatter; other floats just get 100ths.
            if (parameter && tag >= 2 && tag <= kLastDeviceTag)
            {
                parameter->setFormatter (Tyx::makeAuto<OXFXFormatter> (tag));
                parameter->setPrecision (tag == 5 ? kDelayPrecision : kFloatPrecision);
            }
            else if (parameter)
                parameter->setPrecision (kFloatPrecision);
        }
        if (!parameter)
            return;
        // Tags above kLastDeviceTag are not tracked as device values, and paramChanged never
        // writes them.
        if (tag <= kLastDeviceTag)
            deviceValues.remember (parameter);
        cacheParam (parameter);
        parameter->setState (Tyx::IParameter::kPersisted, true);
        // One watcher per parameter, sharing this unit's address; nothing is watched without a
        // mixer.
        if (mixer)
            mixer->addNetworkWatcher (Tyx::makeAuto<NetworkWatcher> (deviceID, parameter, address).detach ());
    });

    Tyx::IAliasParameter* keshArea = list.addAlias ("showKeshAreaView", kShowKeshAreaView);
    if (keshArea && mixer)
        if (Tyx::IParameter* target = mixer->findParameterByTag (kShowKeshAreaView))
            keshArea->setTarget (target);
}

void OrvantixFXComponent::start ()
{
    // The showOverview alias is added only when the mixer is an OrvantixComponent.
    if (!mixer || !mixer->canCast (OrvantixComponent::metaClass))
        return;
    if (Tyx::IAliasParameter* overview = getParameters ().addAlias ("showOverview", kShowOverview))
        if (Tyx::IParameter* target = mixer->findParameterByTag (kShowOverview))
            overview->setTarget (target);
}

// Rounds half away from zero to the parameter's step. For 0.123 at precision 200: w = 24.6,
// trunc(25.1) = 25, giving 0.125; -0.123 gives -0.125. A precision of 0 or less returns the value
// unrounded.
float OrvantixFXComponent::quantize (double value, Tyx::int32 precision)
{
    if (precision <= 0)
        return float (value);
    const float w = float (precision) * float (value);
    const float r = w > 0 ? 0.5f : (w < 0 ? -0.5f : 0.f);
    const double whole = std::trunc (double (w) + double (r));
    return float (whole / double (precision));
}

Tyx::tresult OrvantixFXComponent::paramChanged (Tyx::IParameter* parameter)
{
    // A null parameter returns false, and a parameter with a tag above kLastDeviceTag returns true
    // without any device write.
    if (!parameter)
        return Tyx::kResultFalse;
    const Tyx::int32 tag = parameter->getTag ();
    if (tag > kLastDeviceTag)
        return Tyx::kResultTrue;
    EffectsParamRecord record;
    record.unit = unitIndex;
    // The value sent is the quantized one, so the device gets the same step the control shows.
    record.value = quantize (parameter->getValue ().asDouble (), parameter->getPrecision ());
    record.paramID = tag;
    // On a successful write the parameter is remembered; on failure putBack is handed the record
    // kind and this unit's address.
    if (writeDeviceRecord (*device, record))
        deviceValues.remember (parameter);
    else
        deviceValues.putBack (parameter, kRecordEffectsParam, getAddress ());
    return Tyx::kResultTrue;
}

bool OrvantixFXComponent::shouldSaveParam (Tyx::IParameter* parameter)
{
    return parameter && parameter->getState (Tyx::IParameter::kPersisted);
}

Tyx::MutableCString OrvantixFXComponent::getControlPanelForm (int32_t modelCode)
{
    Tyx::MutableCString form ("FXControlPanelOX");
    // Yields "FXControlPanelOX8", "FXControlPanelOX4", or "FXControlPanelOXSmall" for any other
    // model.
    form += modelCode == kModelOX8 ? "8" : (modelCode == kModelOX4 ? "4" : "Small");
    return form;
}

Tyx::MutableCString OrvantixFXComponent::getContainerForm (Tyx::int32 index, int32_t modelCode)
{
    Tyx::MutableCString form ("FX");
    form += index != 0 ? "B" : "A";
    form += "Container";
    // Index 1 on an OX4 gives "FXBContainerOX4"; models outside the three cases get no suffix, as
    // in "FXAContainer".
    switch (modelCode)
    {
    case kModelOX2: form += "OX2"; break;
    case kModelOX4: form += "OX4"; break;
    case kModelOX8: form += "OX8"; break;
    default: break;
    }
    return form;
}

Tyx::IView* OrvantixFXComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    if (name != "FXPANEL")
        return DeviceComponent::createView (name, data, size);
    Tyx::ITheme* theme = getTheme ();
    if (!theme)
        return nullptr;
    const Tyx::MutableCString form = getControlPanelForm (device->getDeviceType ());
    Tyx::IView* view = theme->createView (form.str (), static_cast<Tyx::IController*> (this), 0);
    // panelView and dropHost both hold the new panel, which is null if the theme cannot build the
    // form.
    panelView = view;
    dropHost = view;
    return view;
}

Tyx::IView* OrvantixFXComponent::createPanelView (Tyx::int32 index, const Tyx::Rect&)
{
    // Changes the unit that later paramChanged records address.
    unitIndex = index;
    Tyx::ITheme* theme = getTheme ();
    if (!theme)
        return nullptr;
    const Tyx::MutableCString form = getContainerForm (index, device->getDeviceType ());
    return theme->createView (form.str (), static_cast<Tyx::IController*> (this), 0);
}

bool OrvantixFXComponent::canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view)
{
    Tyx::IUrl* url = CMDragHandler::firstItemLocation (CMDragHandler::itemsOf (data, session));
    if (!CMDragHandler::pathContains (url, "FX"))
        return false;
    if (session)
    {
        session->setResult (Tyx::kDropCopy);
        if (view)
        {
            // The drag handler is attached to the whole panel when the hovered view lies inside
            // it, otherwise to the hovered view itself.
            Tyx::IView* host = CMDragHandler::viewHolds (view, panelView) ? panelView : view;
            session->setDragHandler (Tyx::makeAuto<CMDragHandler> (host, this, Tyx::String ("/FX/")));
        }
    }
    return true;
}

} // namespace Veltaron
