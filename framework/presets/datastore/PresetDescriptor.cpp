/*
 * Implements the preset record's life cycle. assign fills it from a live preset and attach hands
 * its stored stream back to one. storeMembers and restoreMembers move its fields to and from the
 * object store's state. The data stream is made only on demand by getData, is dropped before each
 * assign, and is shared between a record and its copies.
 */
#include "presets/datastore/PresetDescriptor.h"

#include "core/attributes/IAttributeList.h"
#include "core/streams/MemoryStream.h"
#include "presets/datastore/DateStamp.h"
#include "presets/model/IPreset.h"
#include "presets/model/PresetMetaAttributes.h"

namespace Tyx {

TYX_DEFINE_CLASS (PresetDescriptor, DataItem);

namespace {

/// Any value of a meta attribute as text: numbers in decimal, objects as "[OBJECT]", nothing as empty.
String attributeText (IAttributeList& meta, const char* key)
{
    // When the attribute is missing, getAttribute fails and the text stays empty.
    Variant value;
    String text;
    if (meta.getAttribute (value, CString (key)))
        value.toString (text);
    return text;
}

} // namespace

PresetDescriptor::PresetDescriptor (const PresetDescriptor& other)
: DataItem (other),
  category (other.category),
  classID (other.classID),
  creator (other.creator),
  generator (other.generator),
  subFolder (other.subFolder),
  data (other.data)
{
}

tresult PresetDescriptor::queryInterface (UIDRef iid, void** object)
{
    // IPresetDescriptor is answered here, and every other interface falls through to DataItem.
    if (object && answerInterface<IPresetDescriptor> (this, iid, object))
        return kResultOk;
    return DataItem::queryInterface (iid, object);
}

Object* PresetDescriptor::clone () const
{
    return new PresetDescriptor (*this);
}

IMemoryStream* PresetDescriptor::getData ()
{
    // A record restored without a stream gets one only when something asks for it, so peekData can
    // still report none.
    if (!data)
        data = adopt<IMemoryStream> (new MemoryStream (1024));
    return data;
}

void PresetDescriptor::readMetaAttributes (IAttributeList* meta)
{
    // Every field is cleared, the title included, so nothing from an earlier assign survives a
    // preset without meta information.
    if (!meta)
    {
        setTitle (String ());
        category = classID = creator = generator = subFolder = String ();
        return;
    }
    setTitle (attributeText (*meta, PresetMetaAttributes::kTitle));
    category = attributeText (*meta, PresetMetaAttributes::kCategory);
    classID = attributeText (*meta, PresetMetaAttributes::kClassID);
    creator = attributeText (*meta, PresetMetaAttributes::kCreator);
    generator = attributeText (*meta, PresetMetaAttributes::kGenerator);
    subFolder = attributeText (*meta, PresetMetaAttributes::kSubFolder);
}

void PresetDescriptor::assign (IPreset& preset, const IUrl& url, const DateTime& modifiedTime)
{
    IAttributeList* meta = preset.getMetaInfo ();
    // The stamp, meta fields and url are set before the preset writes, so the record is complete
    // apart from its stream if writing fails.
    setModified (makeDateStamp (modifiedTime));
    readMetaAttributes (meta);
    setUrl (url);
    // A fresh stream: written over the old one, a shorter archive would keep the old one's tail. An archive
    // that fails is not kept as if it were whole.
    data = nullptr;
    // The preset writes through this record's IPresetDescriptor face. On failure the stream is
    // dropped, so storeMembers stores a null object instead of a partial archive.
    if (!preset.writeDescriptor (*this))
        data = nullptr;
}

void PresetDescriptor::attach (IPreset& preset)
{
    // The stream is rewound so the preset reads from its start, even after an earlier read left it
    // at the end.
    if (data)
        data->seek (0, IStream::kSeekSet);
    // Without a readable record the preset reads its meta information from its own file, as it would unrecorded.
    (void) preset.readDescriptor (*this);
    IAttributeList* meta = preset.getMetaInfo ();
    // A recorded sub folder replaces the preset's own. An empty one leaves the preset's value
    // untouched.
    if (!subFolder.isEmpty () && meta)
        meta->setAttribute (CString (PresetMetaAttributes::kSubFolder), Variant (subFolder, true), IAttributeList::kShare);
}

void PresetDescriptor::storeMembers (Persistence::IObjectState& state)
{
    DataItem::storeMembers (state);
    state.set ("category", Variant (category));
    state.set ("classID", Variant (classID));
    state.set ("creator", Variant (creator));
    state.set ("generator", Variant (generator));
    state.set ("subFolder", Variant (subFolder));
    // A missing stream is stored as a null object, which restoreMembers turns back into no stream.
    state.set ("data", data ? Variant (static_cast<IUnknown*> (data.get ())) : Variant (static_cast<IUnknown*> (nullptr)));
}

void PresetDescriptor::restoreMembers (Persistence::IObjectState& state)
{
    DataItem::restoreMembers (state);
    category = readString (state.get ("category"));
    classID = readString (state.get ("classID"));
    creator = readString (state.get ("creator"));
    generator = readString (state.get ("generator"));
    subFolder = readString (state.get ("subFolder"));
    // The field is cleared first, so a state without a stream, or with an object that is no memory
    // stream, leaves none rather than the old one.
    data = nullptr;
    Variant stream = state.get ("data");
    if (IUnknown* object = stream.getObject ())
    {
        void* memory = nullptr;
        // adopt takes over the reference that queryInterface handed out.
        if (object->queryInterface (IMemoryStream::iid, &memory) == kResultOk)
            data = adopt (static_cast<IMemoryStream*> (memory));
    }
}

} // namespace Tyx
