#pragma once

#include "tyx/base/Types.h"

extern "C" {

/// Bob Jenkins' lookup3 hashlittle over `length` bytes of `key`: equal bytes give equal hashes at any alignment.
/// Exported by the program for the other modules; reads exactly `length` bytes.
__attribute__ ((visibility ("default"))) Tyx::uint32 Hash (const void* key, Tyx::uint32 length, Tyx::uint32 initval);

} // extern "C"
