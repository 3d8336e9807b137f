// The kernel initialisers of the presets library, registered from this one file so that those of equal order
// run in the order given here.

#include "core/kernel/Kernel.h"
#include "presets/store/PresetStore.h"

namespace Tyx {

namespace {

const KernelInitializer presetStoreInitializer (&PresetStore::initialize, 1000, "PresetStore");

} // namespace

} // namespace Tyx
