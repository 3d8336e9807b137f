#pragma once

// A preset for the tests: meta information of its own, written into a descriptor's data stream as a binary
// archive and read back from it.

#include "core/archives/BinaryArchive.h"
#include "core/attributes/Attributes.h"
#include "presets/datastore/IPresetDescriptor.h"
#include "presets/model/Preset.h"
#include "tyx/core/streams/IMemoryStream.h"

#include <initializer_list>
#include <utility>

namespace Tyx::Testing {

class TestPreset : public Preset
{
public:
    static constexpr const char* kRoot = "TestPreset";

    /// Meta attributes as text pairs; without any the preset has no meta information.
    TestPreset (const char* name, std::initializer_list<std::pair<const char*, Variant>> attributes, bool hasMeta = true)
    : Preset (String (name), 0, nullptr)
    {
        if (!hasMeta)
            return;
        meta = makeAuto<Attributes> ();
        for (const auto& [key, value] : attributes)
            meta->setAttribute (key, value, IAttributeList::kShare);
    }

    IAttributeList* getMetaInfo () override { return meta ? static_cast<IAttributeList*> (meta.get ()) : nullptr; }

    bool writeDescriptor (IPresetDescriptor& descriptor) override
    {
        writes++;
        if (!writeEnabled)
            return false;
        IMemoryStream* stream = descriptor.getData ();
        if (!meta || !stream)
            return false;
        BinaryArchive archive (stream);
        return archive.saveAttributes (kRoot, *meta);
    }

    bool readDescriptor (IPresetDescriptor& descriptor) override
    {
        auto loaded = makeAuto<Attributes> ();
        BinaryArchive archive (descriptor.getData ());
        if (!archive.loadAttributes (kRoot, *loaded))
            return false;
        meta = loaded;
        setName (descriptor.getTitle ());
        return true;
    }

    AutoPtr<Attributes> meta;
    int writes = 0;
    bool writeEnabled = true;       ///< false: writeDescriptor writes nothing
};

} // namespace Tyx::Testing
