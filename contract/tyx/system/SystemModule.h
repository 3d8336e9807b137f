#pragma once

// The system module's exported functions: the process-wide services the framework and the program reach
// through getters, and the plain services below. Getters hand out objects without a reference for the
// caller; every function whose name begins with Create returns a new object (count 1) that the caller releases.

#include "tyx/base/Types.h"
#include "tyx/threading/SyncPrimitive.h"

#if defined(TYX_BUILDING_SYSTEM)
#define TYX_SYSTEM_API __attribute__ ((visibility ("default")))
#else
#define TYX_SYSTEM_API
#endif

namespace Tyx {
class String;
class ISignalHandler;
class IAtomTable;
class IErrorHandler;
class ILogger;
class IObjectTable;
class IPlugInManager;
class IFileSystem;
class IFileUtilities;
class IFileTypeRegistry;
class ISystem;
class IExecutableLoader;
class ILocaleManager;
class IPackageHandler;
class IScriptingManager;
class IServiceManager;
class IThreadPool;
namespace Threading {
class IThread;
} // namespace Threading
} // namespace Tyx

extern "C" {

/// Reason 1: the module starts. Reason 2: it ends: queued messages, channels, published objects and
/// registered classes are given back. Always 1.
TYX_SYSTEM_API int TyxModuleMain (void* moduleHandle, int reason);

/// A lock primitive by class ID (critical section, signal, mutex); null for an unknown class. The caller owns it.
TYX_SYSTEM_API Tyx::Threading::ISyncPrimitive* CreateSyncPrimitive (Tyx::UIDRef classID, const char* name, Tyx::int32 flags);

/// Observer lists, synchronous signals and the queue of deferred signals and posted messages.
TYX_SYSTEM_API Tyx::ISignalHandler* GetSignalHandler ();
/// Named broadcast channels.
TYX_SYSTEM_API Tyx::IAtomTable* GetAtomTable ();
/// Error events and error contexts.
TYX_SYSTEM_API Tyx::IErrorHandler* GetErrorHandler ();
/// The script hosts (the clean-up call of an accepted quit).
TYX_SYSTEM_API Tyx::IScriptingManager* GetScriptingManager ();
/// The program's services, started after its start-up and stopped at its shut-down.
TYX_SYSTEM_API Tyx::IServiceManager* GetServiceManager ();
/// The general thread pool; the program shuts it down at its end.
TYX_SYSTEM_API Tyx::IThreadPool* GetThreadPool ();
/// The diagnostic log (standard error stream).
TYX_SYSTEM_API Tyx::ILogger* GetLogger ();
/// Objects published by name and identifier.
TYX_SYSTEM_API Tyx::IObjectTable* GetObjectTable ();
/// Creatable classes by class UID, name and category.
TYX_SYSTEM_API Tyx::IPlugInManager* GetPlugInManager ();
/// The user's language and the formatting service (dates, times, durations, byte sizes).
TYX_SYSTEM_API Tyx::ILocaleManager* GetLocaleManager ();

/// The file system of "file" and "resource" URLs.
TYX_SYSTEM_API Tyx::IFileSystem* GetFileSystem ();
/// Unique and legal names, temporary locations, stream copies and atomic file replacement.
TYX_SYSTEM_API Tyx::IFileUtilities* GetFileUtilities ();
/// File types by extension.
TYX_SYSTEM_API Tyx::IFileTypeRegistry* GetFileTypeRegistry ();
/// System folders ('Apps', 'Sett', 'Cont', 'Docs', 'Desk', 'Depl') and the program's identity.
TYX_SYSTEM_API Tyx::ISystem* GetSystem ();
/// The files modules were loaded from.
TYX_SYSTEM_API Tyx::IExecutableLoader* GetExecutableLoader ();
/// Opens, creates and mounts package files (zip containers); serves "package" URLs.
TYX_SYSTEM_API Tyx::IPackageHandler* GetPackageHandler ();
/// The bundle identifier of the module that holds the address (null: the program), e.g. "com.veltaron.tyxgui".
TYX_SYSTEM_API Tyx::tresult GetModuleIdentifier (Tyx::String& identifier, void* module);

/// Fills uid with a new random identifier (version 4, RFC 4122 variant); 0 on success.
TYX_SYSTEM_API Tyx::tresult CreateUID (Tyx::UIDBytes& uid);
/// A new, not yet started thread that will run entry (argument); null when entry is null or memory runs out.
TYX_SYSTEM_API Tyx::Threading::IThread* CreateNativeThread (Tyx::int32 (*entry) (void*), const char* name, void* argument);
/// Milliseconds of the monotonic clock since an arbitrary origin.
TYX_SYSTEM_API Tyx::int64 GetSystemTicks ();
/// Seconds of the monotonic clock, with the clock's full resolution, for measuring.
TYX_SYSTEM_API double GetProfileTime ();

/// Writes a debug text (UTF-8) as it stands to the standard error stream.
TYX_SYSTEM_API void DebugPrintCString (const char* text);
/// Writes a String as UTF-8 to the standard error stream.
TYX_SYSTEM_API void DebugPrintString (const Tyx::String& text);
/// Stops in a debugger when one traces the process; otherwise nothing.
TYX_SYSTEM_API void DebugBreakPoint ();
/// Ends the process at once with the exit code: standard streams are flushed, no exit handler or static
/// destructor runs.
TYX_SYSTEM_API void DebugExitProcess (int code);
/// A warning of a module, for the log; the text is UTF-8 without trailing line ends.
TYX_SYSTEM_API void DebugReportWarning (void* module, const char* text);

} // extern "C"
