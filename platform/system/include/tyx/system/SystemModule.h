#pragma once

// The system module's exported functions: the process-wide services the framework and the program reach
// through getters, and the plain services below.

#include "tyx/threading/SyncPrimitive.h"

#if defined(TYX_BUILDING_SYSTEM)
#define TYX_SYSTEM_API __attribute__ ((visibility ("default")))
#else
#define TYX_SYSTEM_API
#endif

extern "C" {

TYX_SYSTEM_API int TyxModuleMain (void* moduleHandle, int reason);

/// A lock primitive by class ID (critical section, signal, mutex); null for an unknown class. The caller owns it.
TYX_SYSTEM_API Tyx::Threading::ISyncPrimitive* CreateSyncPrimitive (Tyx::UIDRef classID, const char* name, Tyx::int32 flags);

TYX_SYSTEM_API void DebugPrintCString (const char* text);
/// Stops in a debugger when the environment asks for it (TYX_DEBUG_BREAK set); otherwise nothing.
TYX_SYSTEM_API void DebugBreakPoint ();
/// A warning of a module, for the log; the text is UTF-8 without trailing line ends.
TYX_SYSTEM_API void DebugReportWarning (void* module, const char* text);

} // extern "C"
