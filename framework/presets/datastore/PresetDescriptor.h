#pragma once

#include "presets/datastore/DataItem.h"
#include "presets/datastore/IPresetDescriptor.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/system/DateTime.h"

namespace Tyx {

class IAttributeList;
class IPreset;

/// The data store's record of one preset file: where it lies, its title, class ID or category, creator,
/// generator, sub folder, and a copy of the preset's meta information in a data stream, so that presets can be
/// listed, searched and restored without reading their files.
class PresetDescriptor : public DataItem, public IPresetDescriptor
{
    TYX_DECLARE_CLASS (PresetDescriptor, DataItem)

public:
    PresetDescriptor () = default;
    PresetDescriptor (const PresetDescriptor& other);   ///< every field; the data stream is shared

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return DataItem::retain (); }
    uint32 release () override { return DataItem::release (); }

    /// Fills the record from a preset: modification stamp, meta attributes, url, then the preset's data.
    void assign (IPreset& preset, const IUrl& url, const DateTime& modifiedTime);
    /// Restores a preset from the record: its data from the stream, and the record's sub folder.
    void attach (IPreset& preset);
    /// Title, category, class ID, creator, generator and sub folder from meta attributes (all empty for null).
    void readMetaAttributes (IAttributeList* meta);

    const String& getCategory () const { return category; }
    const String& getClassID () const { return classID; }
    const String& getCreator () const { return creator; }
    const String& getGenerator () const { return generator; }
    const String& getSubFolder () const { return subFolder; }
    IMemoryStream* peekData () const { return data; }      ///< the stream, null when none (not made)

    // IPresetDescriptor
    const String& getTitle () override { return DataItem::getTitle (); }
    IMemoryStream* getData () override;

    // IPersistentObject
    void storeMembers (Persistence::IObjectState& state) override;
    void restoreMembers (Persistence::IObjectState& state) override;

    Object* clone () const override;

private:
    String category;
    String classID;
    String creator;
    String generator;
    String subFolder;
    AutoPtr<IMemoryStream> data;
};

} // namespace Tyx
