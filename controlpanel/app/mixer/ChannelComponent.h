#pragma once

#include "controlpanel/app/shared/DeviceMeter.h"

#include "controlpanel/app/components/ParamCache.h"

#include "app/dragdrop/IDataTarget.h"
#include "app/lists/ListItemComponent.h"
#include "core/objects/ObservedPtr.h"
#include "tyx/gui/IView.h"

#include <cstdint>

namespace Tyx {
class XmlNode;
}

namespace Veltaron {

class IDevice;
class MixerComponent;
struct EQBandRecord;

/// The component behind one channel strip of a mixer window: which channel of the device it stands for (its
/// number within its channel type, and the type), its device and mixer, the strip's main view made from a form
/// of the theme, a tag-keyed cache of its parameters, and a drop target. Its virtual operations are what the
/// mixers call on every strip; they are neutral here and filled in by the strips that derive from it.
class ChannelComponent : public Tyx::ListItemComponent, public Tyx::IDataTarget
{
    TYX_DECLARE_CLASS (ChannelComponent, Tyx::ListItemComponent)

public:
    /// A strip of the mixer (null: a strip without one, as one made by class name).
    ChannelComponent (int32_t number = 0, int32_t channelType = 0, uint64_t deviceID = 0,
                      const Tyx::String& name = Tyx::String (), Tyx::int32 cacheSize = -1,
                      MixerComponent* mixer = nullptr);
    ~ChannelComponent () override;

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;   ///< IDataTarget too
    Tyx::uint32 retain () override { return ListItemComponent::retain (); }
    Tyx::uint32 release () override { return ListItemComponent::release (); }

    Tyx::IUnknown* getObject (const Tyx::CString& name) override;   ///< "dropTarget": the strip; "mixer": its mixer
    /// The form name's view (else the alternate form's) becomes the main view; "METER", "GATEMETER" and
    /// "COMPMETER" make the strip's meters (the gate and compressor meters in gain-reduction mode); other names
    /// go to the component.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;

    /// A linkable channel parameter has a named alias in front of it, tagged this plus its id.
    static constexpr Tyx::int32 kAliasTagOffset = 3000;
    /// The channel parameter id a strip tag stands for: the tag itself below the alias offset, less the offset
    /// from there up.
    static Tyx::int32 channelParamId (Tyx::int32 tag) { return tag < kAliasTagOffset ? tag : tag - kAliasTagOffset; }

    virtual void createParameters () {}                             ///< the strips make theirs
    virtual bool isReturnOrOutput () const;                         ///< channel types 6, 7 and 8
    virtual bool isOutput () const;                                 ///< channel types 7 and 8
    virtual bool isLinked () { return false; }                      ///< stereo-linked with its partner
    virtual Tyx::IParameter* getMuteParam () { return nullptr; }
    virtual Tyx::IParameter* getSoloParam () { return nullptr; }
    virtual Tyx::IParameter* getLinkParam () { return nullptr; }
    virtual Tyx::IParameter* getSelectParam ();                     ///< the cached parameter with tag 2000
    // IDataTarget: a file location is accepted (drop effect 2) but nothing is loaded here
    bool canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view) override;
    bool insertData (Tyx::IUnknown* data, Tyx::IDragSession* session) override;
    virtual void loadParams (const Tyx::XmlNode&, int32_t /*reserved*/, bool /*sceneMode*/) {}   ///< nothing here
    virtual void saveParams (Tyx::XmlNode&) {}                      ///< nothing here
    virtual void updateParams ();                                   ///< every persisted parameter re-announced
    bool isResending () const { return resending; }                 ///< while updateParams re-announces
    virtual Tyx::String getFormName () const { return formName; }
    virtual Tyx::String getAlternateFormName () const { return alternateFormName; }
    virtual void getEQBand (int32_t band, EQBandRecord& entry);    ///< clears the entry's "on" byte only
    virtual void setSampleRate (float) {}                           ///< Hz; nothing here
    /// A new one-channel level meter, whose view holds it: the caller owns the view's first reference. The
    /// size is not used (the meter takes its theme image's).
    virtual Devices::DeviceMeter* createMeter (const Tyx::Rect& size);
    virtual Devices::DeviceMeter* createGateMeter (const Tyx::Rect& size);     ///< one channel, as createMeter
    virtual Devices::DeviceMeter* createCompMeter (const Tyx::Rect& size);     ///< one channel, as createMeter

    int32_t getNumber () const { return number; }                  ///< within its channel type, from 0
    int32_t getChannelType () const { return channelType; }        ///< a ChannelType
    uint64_t getDeviceID () const { return deviceID; }
    IDevice* getDevice () const { return device; }                 ///< never null (the empty device stands in)
    MixerComponent* getMixer () const { return mixer; }            ///< null for a strip made without one, or once it went
    Tyx::IView* getMainView () const { return mainView; }          ///< the last main view made (not owned), or null
    Devices::DeviceMeter* getLevelMeter () const { return levelMeter; }    ///< null once its window is gone
    Devices::DeviceMeter* getGateMeter () const { return gateMeter; }      ///< null once its window is gone
    Devices::DeviceMeter* getCompMeter () const { return compMeter; }      ///< null once its window is gone
    /// Sets the strip's select parameter, with notification, to the strip's index in its mixer's channel list.
    void selectInMixer ();
    Tyx::IParameter* getCachedParam (Tyx::int32 tag) const { return cache.lookup (tag); }
    /// Adds the parameter under its tag and hands it back.
    Tyx::IParameter* cacheParam (Tyx::IParameter* parameter);

protected:
    uint64_t deviceID;
    IDevice* device;
    int32_t number;
    int32_t channelType;
    Tyx::ObservedPtr<Devices::DeviceMeter> levelMeter;
    Tyx::ObservedPtr<Devices::DeviceMeter> gateMeter;
    Tyx::ObservedPtr<Devices::DeviceMeter> compMeter;
    /// Not held: the form's view holds the strip as its controller, so holding it back would keep both alive.
    /// It belongs to the window; the strip uses it only while a drag is over it.
    Tyx::IView* mainView = nullptr;
    Tyx::String formName;
    Tyx::String alternateFormName;
    Tyx::ObservedPtr<MixerComponent> mixer;     ///< the mixer holds the strip through its list, not back
    ParamCache cache;
    bool resending = false;
};

} // namespace Veltaron
