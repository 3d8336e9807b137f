#include "core/storage/Storage.h"

namespace Tyx {

// Storages live on the stack for one save or load: nothing creates them by name.
MetaClass Storage::metaClass (&Object::metaClass, "Storage", nullptr, nullptr, true);

} // namespace Tyx
