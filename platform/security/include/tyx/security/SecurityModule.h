#pragma once

// The security module's exported function: only its module entry, which the program calls by name.

#if defined(TYX_BUILDING_SECURITY)
#define TYX_SECURITY_API __attribute__ ((visibility ("default")))
#else
#define TYX_SECURITY_API
#endif

extern "C" {

/// Reason 1: the module starts; reason 2: it ends. Always 1.
TYX_SECURITY_API int TyxModuleMain (void* moduleHandle, int reason);

} // extern "C"
