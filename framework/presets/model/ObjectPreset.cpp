/*
 * Implements in-memory presets. ObjectPreset keeps a reference to a data object's storable and an
 * attribute list of its own. It restores by saving that storable into a memory stream and loading
 * the stream into the target. ObjectPresetCollection owns ObjectPresets in an array, hands out
 * retained references by index, and restores by passing itself to the target's
 * IPresetCollectionTarget.
 */
#include "presets/model/ObjectPreset.h"

#include "core/streams/MemoryStream.h"
#include "presets/model/PresetMetaAttributes.h"

namespace Tyx {

TYX_DEFINE_CLASS (ObjectPreset, Preset);
TYX_DEFINE_CLASS (ObjectPresetCollection, Preset);

//------------------------------------------------------------------------------------------------------------
// ObjectPreset

ObjectPreset::ObjectPreset ()
: ObjectPreset (static_cast<const PlugInClassInfo*> (nullptr))
{
}

// Marked as not made from a class, so a restore without stored state fails instead of succeeding.
ObjectPreset::ObjectPreset (const IAttributeList& meta)
: Preset (String (), kReadOnly, nullptr), meta (makeAuto<Attributes> ()), fromClass (false)
{
    this->meta->copyFrom (meta);
}

ObjectPreset::ObjectPreset (const PlugInClassInfo* description)
: Preset (String (), kReadOnly, nullptr), meta (makeAuto<Attributes> ()), fromClass (true)
{
    if (description)
        PresetMetaAttributes (*meta).assignClass (*description);
}

ObjectPreset::ObjectPreset (const ObjectPreset& other)
: Preset (other), url (other.url), meta (other.meta), state (other.state), fromClass (other.fromClass)
{
}

Object* ObjectPreset::clone () const
{
    return new ObjectPreset (*this);
}

bool ObjectPreset::getUrl (IUrl& out)
{
    out.assign (url);
    return !url.isEmpty ();
}

bool ObjectPreset::store (IUnknown* data)
{
    UnknownPtr<IStorable> storable (data);
    state.share (storable.get ());
    return state != nullptr;
}

bool ObjectPreset::restore (IUnknown* data)
{
    // With no state, a preset made from a class succeeds without touching the target, while one
    // made from meta information fails.
    if (!state)
        return fromClass;
    UnknownPtr<IStorable> target (data);
    if (!target)
        return false;
    auto stream = makeAuto<MemoryStream> (1024);
    if (!state->save (stream))
        return false;
    // Rewinds the stream so that load reads from the start of what save wrote, not from its end.
    stream->seek (0, IStream::kSeekSet);
    return target->load (stream);
}

//------------------------------------------------------------------------------------------------------------
// ObjectPresetCollection

ObjectPresetCollection::ObjectPresetCollection ()
: Preset (String (), kReadOnly, nullptr), members (10)
{
    // The array releases the presets it holds when they are removed or when it is destroyed.
    members.setOwnsObjects (true);
}

ObjectPresetCollection::ObjectPresetCollection (const IAttributeList& meta)
: ObjectPresetCollection ()
{
    this->meta = makeAuto<Attributes> ();
    this->meta->copyFrom (meta);
}

ObjectPresetCollection::ObjectPresetCollection (const ObjectPresetCollection& other)
: Preset (other), meta (other.meta), members (10)
{
    members.setOwnsObjects (true);
    members.copyFrom (other.members);
}

tresult ObjectPresetCollection::queryInterface (UIDRef iid, void** object)
{
    // IPresetCollection is answered here; IPreset and every other interface are answered through
    // Preset.
    if (object && answerInterface<IPresetCollection> (this, iid, object))
        return kResultOk;
    return Preset::queryInterface (iid, object);
}

Object* ObjectPresetCollection::clone () const
{
    return new ObjectPresetCollection (*this);
}

IPreset* ObjectPresetCollection::getPreset (int32 index)
{
    if (index < 0 || index >= members.count ())
        return nullptr;
    auto* preset = static_cast<ObjectPreset*> (members.at (index));
    // The array keeps its own reference; this retain belongs to the caller.
    preset->retain ();
    return preset;
}

IPreset* ObjectPresetCollection::addPreset (IAttributeList* presetMeta)
{
    auto empty = makeAuto<Attributes> ();
    // A null meta gives a member with an empty attribute list.
    auto* preset = new ObjectPreset (presetMeta ? *presetMeta : static_cast<IAttributeList&> (*empty));
    if (!preset)
        return nullptr;
    // If the array refuses the preset, its only reference is released and null is returned.
    // Otherwise two references exist, the array's and the caller's.
    if (!members.add (preset))
    {
        preset->release ();
        return nullptr;
    }
    preset->retain ();
    return preset;
}

bool ObjectPresetCollection::restore (IUnknown* data)
{
    UnknownPtr<IPresetCollectionTarget> target (data);
    // Data without IPresetCollectionTarget fails; otherwise the target's answer is returned.
    return target && target->restorePresets (*this);
}

} // namespace Tyx
