// Feeds preset package files to their readers as a scan and an opening read them: the meta information through
// the file attribute store ("metainfo.xml"), the name and title reconciled, the meta written into a descriptor and
// read back from it, and the data item restored into a storable. A package opens or is refused; nothing crashes,
// leaks or reads outside the package. The mutation changes one item of the package and zips it again (see
// ZipMutation.h), so "metainfo.xml" and the data item get the mutations behind a well-formed container.

#include "FuzzSupport.h"
#include "ZipMutation.h"
#include "core/url/Url.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "tyx/streams/IStream.h"     // before TextStorable.h, which uses it
#include "support/TextStorable.h"
#include "tyx/core/streams/IMemoryStream.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Tyx::Fuzzing::homeInScratch ();
    // What the presets' kernel initialiser does at start: the store reads the meta information of packages.
    Tyx::FileAttributeStore::instance ()->registerHandler (new Tyx::PresetFileAttributeHandler);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return Tyx::Fuzzing::mutateZip (data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    const std::string path = Fuzzing::writeScratchFile ("Fuzz.preset", data, size);
    Url url;
    if (path.empty () || !url.fromPOSIXPath (path.c_str (), IUrl::kFile))
        return 0;

    auto preset = makeAuto<PresetFile> (url, nullptr);
    (void) preset->getName ();
    (void) preset->isReadOnly ();
    auto descriptor = makeAuto<PresetDescriptor> ();
    if (preset->writeDescriptor (*descriptor) && descriptor->getData ()->seek (0, IStream::kSeekSet) == 0)
    {
        auto described = makeAuto<PresetFile> (url, nullptr);
        (void) described->readDescriptor (*descriptor);
    }
    auto state = makeAuto<Testing::TextStorable> ();
    (void) preset->restore (state->asUnknown ());
    return 0;
}
