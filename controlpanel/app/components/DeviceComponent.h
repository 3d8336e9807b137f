#pragma once

#include "controlpanel/app/components/FormBasedComponent.h"

#include "app/dragdrop/IDataTarget.h"

namespace Tyx {
class IUrl;
class XmlNode;
} // namespace Tyx

namespace Veltaron {

class IDevice;

/// A component bound to one device: it loads and saves its parameters as "PARAM" elements, loads preset
/// files, and shows the theme's "droptarget" overlay over its drop host view while something is dragged over it.
class DeviceComponent : public FormBasedComponent, public Tyx::IDataTarget
{
    TYX_DECLARE_CLASS (DeviceComponent, FormBasedComponent)

public:
    explicit DeviceComponent (uint64_t deviceID = 0, const Tyx::String& name = Tyx::String (), Tyx::int32 cacheSize = 0);
    ~DeviceComponent () override;

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;   ///< IDataTarget too
    Tyx::uint32 retain () override { return FormBasedComponent::retain (); }
    Tyx::uint32 release () override { return FormBasedComponent::release (); }

    Tyx::IUnknown* getObject (const Tyx::CString& name) override;   ///< "dropTarget": the component itself

    virtual bool reservedHook () { return false; }                  ///< no class answers otherwise
    /// Applies every "PARAM" child of the node by the document reading rule (numbers only).
    virtual void loadParams (const Tyx::XmlNode& node);
    /// One "PARAM" per parameter the save filter takes (aliases never), in list order.
    virtual void saveParams (Tyx::XmlNode& node);
    virtual bool shouldSaveParam (Tyx::IParameter* parameter);      ///< the save filter: none here
    virtual void updateParams ();                                   ///< every persisted parameter re-announced

    // IDataTarget: refuses everything unless a subclass accepts drops
    bool canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view) override;
    bool insertData (Tyx::IUnknown* data, Tyx::IDragSession* session) override;

    virtual void showDropTarget ();                                 ///< a drag entered: one level more
    virtual void hideDropTarget ();                                 ///< a drag left or dropped: one level less
    /// Loads the first "PGROUP" of a "document"; false, with nothing changed, for anything else.
    virtual bool loadPresetFile (const Tyx::IUrl& file);
    virtual bool shouldLoadParam (Tyx::IParameter* parameter);      ///< the load filter: every one here

    uint64_t getDeviceID () const { return deviceID; }             ///< the device's identifier
    IDevice* getDevice () const { return device; }                 ///< never null (the empty device stands in)
    Tyx::IView* getDropHostView () const { return dropHost; }     ///< borrowed; or null
    Tyx::IView* getDropOverlay () const { return dropOverlay; }   ///< borrowed; or null
    Tyx::int32 getDropNesting () const { return dropNesting; }    ///< drags over the page now

protected:
    uint64_t deviceID;
    IDevice* device;
    Tyx::IView* dropHost = nullptr;             ///< set by a subclass when it makes its form view; not retained
    Tyx::AutoPtr<Tyx::IView> dropOverlay;
    Tyx::int32 dropNesting = 0;
};

} // namespace Veltaron
