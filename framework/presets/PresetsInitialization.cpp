// The kernel initialisers of the presets library, registered from this one file so that those of equal order
// run in the order given here.

#include "core/kernel/Kernel.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/store/PresetStore.h"

namespace Tyx {

namespace {

/// Makes the package handler and lets the file attribute store read preset packages. Adding the handler to the
/// preset file registry comes with the registry.
bool startPresetPackageHandler ()
{
    PresetPackageHandler::instance ();
    if (FileAttributeStore* store = FileAttributeStore::instance ())
        store->registerHandler (new PresetFileAttributeHandler);
    return true;
}

/// Until the registry owns the package handler, its end is here.
void endPresetPackageHandler ()
{
    if (PresetPackageHandler* handler = PresetPackageHandler::peekInstance ())
        handler->release ();
}

const KernelInitializer presetPackageHandlerInitializer (&startPresetPackageHandler, 1000, "PresetPackageHandler");
const KernelTerminator presetPackageHandlerTerminator (&endPresetPackageHandler, 1000);
const KernelInitializer presetStoreInitializer (&PresetStore::initialize, 1000, "PresetStore");

} // namespace

} // namespace Tyx
