// The kernel initialisers of the presets library, registered from this one file so that those of equal order
// run in the order given here.

#include "browser/fileinfo/FileInfoRegistry.h"
#include "core/kernel/Kernel.h"
#include "presets/fileinfo/PresetFileInfo.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/registry/UrlToPresetFilter.h"
#include "core/converters/ObjectConverter.h"
#include "presets/store/PresetStore.h"

namespace Tyx {

namespace {

/// Makes the registry (the component tree initialises it) and lets the object converter turn urls into presets.
bool startPresetFileRegistry ()
{
    PresetFileRegistry::instance ();
    if (ObjectConverter* converter = ObjectConverter::instance ())
    {
        const AutoPtr<UrlToPresetFilter> filter (new UrlToPresetFilter);
        converter->registerConvertFilter (filter.get ());
    }
    return true;
}

/// Makes the package handler the registry's default handler (the registry owns it from here and releases it
/// when it terminates) and lets the file attribute store read preset packages.
bool startPresetPackageHandler ()
{
    if (PresetPackageHandler* handler = PresetPackageHandler::instance ())
        PresetFileRegistry::instance ().addHandler (handler, true);
    if (FileAttributeStore* store = FileAttributeStore::instance ())
        store->registerHandler (new PresetFileAttributeHandler);
    return true;
}

/// Lets file browsers show the information panel of preset files.
bool registerPresetFileInfo ()
{
    if (FileInfoRegistry* registry = FileInfoRegistry::instance ())
        registry->addFactory (new TFileInfoFactory<PresetFileInfo>);
    return true;
}

const KernelInitializer presetFileRegistryInitializer (&startPresetFileRegistry, 800, "PresetFileRegistry");
const KernelInitializer presetPackageHandlerInitializer (&startPresetPackageHandler, 1000, "PresetPackageHandler");
const KernelInitializer presetFileInfoInitializer (&registerPresetFileInfo, 1000, "PresetFileInfoRegister");
const KernelInitializer presetStoreInitializer (&PresetStore::initialize, 1000, "PresetStore");

} // namespace

} // namespace Tyx
