#pragma once

#include "core/archives/IStorable.h"
#include "core/attributes/Attributes.h"
#include "core/url/Url.h"
#include "presets/model/Preset.h"

namespace Tyx {

struct PlugInClassInfo;

/// A preset in memory: the state of a data object (its storable) and meta information of its own. Read-only. One
/// made from a plug-in class description describes the class and holds no state; restoring it succeeds and
/// changes nothing.
class ObjectPreset : public Preset
{
    TYX_DECLARE_CLASS (ObjectPreset, Preset)

public:
    ObjectPreset ();                                            ///< as from a class description without one
    explicit ObjectPreset (const IAttributeList& meta);         ///< a copy of the meta information
    explicit ObjectPreset (const PlugInClassInfo* description); ///< the class keys filled from the description
    ObjectPreset (const ObjectPreset& other);                   ///< its own references to meta and state

    // IPreset
    IAttributeList* getMetaInfo () override { return meta; }
    bool getUrl (IUrl& out) override;
    [[nodiscard]] bool store (IUnknown* data) override;       ///< keeps the object's storable (dropped for none); true when one is kept
    [[nodiscard]] bool restore (IUnknown* data) override;     ///< the kept state into the object; without one: made from a class

    bool isFromClass () const { return fromClass; }
    Object* clone () const override;

private:
    Url url;
    AutoPtr<Attributes> meta;
    AutoPtr<IStorable> state;
    bool fromClass = true;
};

/// Several object presets behind IPresetCollection; restoring hands the collection to the data object's
/// IPresetCollectionTarget.
class ObjectPresetCollection : public Preset, public IPresetCollection
{
    TYX_DECLARE_CLASS (ObjectPresetCollection, Preset)

public:
    ObjectPresetCollection ();                                  ///< no meta information
    explicit ObjectPresetCollection (const IAttributeList& meta);
    ObjectPresetCollection (const ObjectPresetCollection& other);   ///< shares the meta, clones the members

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Preset::retain (); }
    uint32 release () override { return Preset::release (); }

    // IPreset
    IAttributeList* getMetaInfo () override { return meta; }
    [[nodiscard]] bool restore (IUnknown* data) override;

    // IPresetCollection
    int32 countPresets () override { return members.count (); }
    IPreset* getPreset (int32 index) override;
    IPreset* findPreset (IAttributeList*) override { return nullptr; }
    IPreset* addPreset (IAttributeList* meta) override;

    Object* clone () const override;

private:
    AutoPtr<Attributes> meta;
    ObjectArray members;            ///< owned ObjectPresets
};

} // namespace Tyx
