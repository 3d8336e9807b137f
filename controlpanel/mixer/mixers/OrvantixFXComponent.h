#pragma once

#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/components/HeldParamValues.h"

#include "core/objects/ObservedPtr.h"

namespace Veltaron {

class MixerComponent;

/// One of a mixer's two effects units (A or B): its parameters come from the device's effects catalogue, every
/// change goes to the device as an effects parameter record, remote clients see each value through a network
/// watcher, and effects presets can be dropped on its panel.
class OrvantixFXComponent : public DeviceComponent
{
    TYX_DECLARE_CLASS (OrvantixFXComponent, DeviceComponent)

public:
    static constexpr Tyx::int32 kTypeTag = 1;             ///< the list of effect types
    static constexpr Tyx::int32 kLastDeviceTag = 14;      ///< tags above stay local
    static constexpr Tyx::int32 kShowKeshAreaView = 15015;
    static constexpr Tyx::int32 kShowOverview = 15016;

    /// Unit A (0) or B (1) of the mixer's device (no mixer: a unit without watchers or mixer aliases).
    explicit OrvantixFXComponent (uint64_t deviceID = 0, Tyx::int32 unitIndex = 0, MixerComponent* mixer = nullptr);
    ~OrvantixFXComponent () override;   ///< every alias lets go of its target first

    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;   ///< record 157 for tags up to 14
    /// "FXPANEL": the unit's panel form, kept as the drop host; other names go to the base.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    bool shouldSaveParam (Tyx::IParameter* parameter) override;        ///< the persisted ones
    /// Effects presets: the first item must be a file location whose path holds "FX".
    bool canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view) override;

    /// Adds the "showOverview" alias when the unit's mixer is an interface mixer; called once it is a child.
    void start ();
    /// The unit's panel for the mixer's channel area (a new view, the caller's reference); the unit becomes
    /// the one of that index.
    Tyx::IView* createPanelView (Tyx::int32 index, const Tyx::Rect& size);

    Tyx::int32 getUnitIndex () const { return unitIndex; }     ///< 0 for A, 1 for B
    Tyx::IView* getPanelView () const { return panelView; }    ///< the last "FXPANEL" view made (not held), or null
    MixerComponent* getMixer () const { return mixer; }        ///< null when made without one, or once it went

    /// The value the device gets: the whole part of precision × v plus a half away from zero, divided by the
    /// precision; v itself for a precision that is not positive.
    static float quantize (double value, Tyx::int32 precision);
    /// The "FXPANEL" form name of a model, and the channel area's panel form of a unit on a model.
    static Tyx::MutableCString getControlPanelForm (int32_t modelCode);
    static Tyx::MutableCString getContainerForm (Tyx::int32 index, int32_t modelCode);

private:
    Tyx::int32 unitIndex;
    Tyx::ObservedPtr<MixerComponent> mixer;     ///< the mixer holds its units, not back
    /// Not held: the panel has the unit as its controller, so holding it would keep both alive for good. Only
    /// used once found again inside the view a drop arrives at.
    Tyx::IView* panelView = nullptr;
    HeldParamValues deviceValues;   ///< the effects parameters as the device holds them

    void createParameters ();
    const char* getAddress () const { return unitIndex != 0 ? "fx b" : "fx a"; }   ///< as remote clients name it
};

} // namespace Veltaron
