/*
 * Opens preset files through the process-wide preset file registry behind a class that outside
 * code can create. A static-initialisation lambda gives the meta class its ID and category when
 * the module loads. queryInterface adds IPresetFileRegistry to what Object already answers.
 */
#include "presets/registry/PresetFileRegistryDelegate.h"

#include "presets/registry/PresetFileRegistry.h"

namespace Tyx {

TYX_DEFINE_CLASS (PresetFileRegistryDelegate, Object);

namespace {

const bool presetFileRegistryDelegateDefined = [] {
    PresetFileRegistryDelegate::metaClass.defineClassID (PresetFileRegistryDelegate::kClassID);
    PresetFileRegistryDelegate::metaClass.defineClassCategory ("Host");
    return true;
}();

} // namespace

tresult PresetFileRegistryDelegate::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IPresetFileRegistry> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

IPreset* PresetFileRegistryDelegate::openPreset (const IUrl& url)
{
    return PresetFileRegistry::instance ().openPreset (url);
}

} // namespace Tyx
