#include "core/attributes/Storage.h"

namespace Tyx {

// Storages live on the stack for one save or load: nothing creates them by name.
MetaClass Storage::metaClass (&Object::metaClass, "Storage", nullptr, nullptr, true);

// getArchiveName and getContextObject read the archive, which sits a layer above: they are defined with it, in
// archives/Archive.cpp.

} // namespace Tyx
