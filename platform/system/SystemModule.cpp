#include "tyx/system/SystemModule.h"
#include "packages/PackageHandler.h"
#include "sql/SqliteEngine.h"
#include "objectstore/ObjectStore.h"
#include "errors/ErrorHandler.h"
#include "logging/Logger.h"
#include "objects/ObjectTable.h"
#include "plugins/PlugInManager.h"
#include "scripting/ScriptingManager.h"
#include "services/ServiceManager.h"
#include "threads/ThreadPool.h"
#include "signals/AtomTable.h"
#include "signals/SignalHandler.h"
#include "threads/SystemThread.h"
#include "threads/AdvancedLock.h"
#include "tyx/threading/NativePrimitives.h"
#include "tyx/base/Backend.h"
#include "tyx/strings/String.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace {

void* moduleHandle = nullptr;

/// The module's services, made together on first use and never freed: static destructors of the program
/// may still forget their objects after the module has ended. The module's end empties them instead.
struct Services
{
    Tyx::Logger logger;
    Tyx::SignalHandler signalHandler;
    Tyx::AtomTable atomTable {signalHandler};
    Tyx::ErrorHandler errorHandler {logger};
    Tyx::ObjectTable objectTable;
    Tyx::PlugInManager plugInManager;
    Tyx::ScriptingManager scriptingManager;
    Tyx::ServiceManager serviceManager;
    Tyx::ThreadPool threadPool;

    static Services& get ()
    {
        static Services* services = new Services;
        return *services;
    }
};

} // namespace

int TyxModuleMain (void* handle, int reason)
{
    if (reason == 1)
    {
        moduleHandle = handle;
        // The module's own classes are offered from load on; a start after an earlier end offers them again
        // (a class that is still registered stays as it is).
        Tyx::Sqlite::registerSqlClasses (*GetPlugInManager ());
        Tyx::ObjectStorage::registerObjectStoreClasses (*GetPlugInManager ());
        Services::get ().threadPool.reopen ();
    }
    else if (reason == 2)
    {
        // Given back in the order the program's shut-down needs: published objects and classes first (their
        // ends may still signal), then channels, then whatever is still queued.
        Services& services = Services::get ();
        services.objectTable.clear ();
        Tyx::Packages::PackageHandler::get ().unmountAll ();
        services.serviceManager.clear ();
        services.threadPool.shutdown ();
        services.plugInManager.terminate ();
        services.atomTable.clear ();
        services.signalHandler.clear ();
        services.errorHandler.clear ();
    }
    return 1;
}

Tyx::Threading::ISyncPrimitive* CreateSyncPrimitive (Tyx::UIDRef classID, const char* name, Tyx::int32 flags)
{
    if (classID == Tyx::Threading::kAdvancedLockClass)
        return new Tyx::Threading::AdvancedLock (name);
    return Tyx::Threading::createNativePrimitive (classID, name, flags);
}

//------------------------------------------------------------------------------------------------
// Services
//------------------------------------------------------------------------------------------------

Tyx::ISignalHandler* GetSignalHandler ()
{
    return &Services::get ().signalHandler;
}

Tyx::IAtomTable* GetAtomTable ()
{
    return &Services::get ().atomTable;
}

Tyx::IErrorHandler* GetErrorHandler ()
{
    return &Services::get ().errorHandler;
}

Tyx::ILogger* GetLogger ()
{
    return &Services::get ().logger;
}

Tyx::IScriptingManager* GetScriptingManager ()
{
    return &Services::get ().scriptingManager;
}

Tyx::IServiceManager* GetServiceManager ()
{
    return &Services::get ().serviceManager;
}

Tyx::IThreadPool* GetThreadPool ()
{
    return &Services::get ().threadPool;
}

Tyx::IObjectTable* GetObjectTable ()
{
    return &Services::get ().objectTable;
}

Tyx::IPlugInManager* GetPlugInManager ()
{
    return &Services::get ().plugInManager;
}

//------------------------------------------------------------------------------------------------
// Identifiers, threads, time
//------------------------------------------------------------------------------------------------

Tyx::tresult CreateUID (Tyx::UIDBytes& uid)
{
    Tyx::uint8 bytes[16];
    size_t filled = 0;
    while (filled < sizeof (bytes))
    {
        ssize_t got = getrandom (bytes + filled, sizeof (bytes) - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return Tyx::kResultFailed;
        }
        filled += static_cast<size_t> (got);
    }

    Tyx::UIDBytes result;
    result.data1 = static_cast<Tyx::uint32> (bytes[0]) << 24 | static_cast<Tyx::uint32> (bytes[1]) << 16
                   | static_cast<Tyx::uint32> (bytes[2]) << 8 | bytes[3];
    result.data2 = static_cast<Tyx::uint16> (bytes[4] << 8 | bytes[5]);
    // The version digit (4, random) leads the third group, the variant bits (10) the fourth.
    result.data3 = static_cast<Tyx::uint16> (((bytes[6] & 0x0f) | 0x40) << 8 | bytes[7]);
    result.data4[0] = static_cast<Tyx::uint8> ((bytes[8] & 0x3f) | 0x80);
    for (int i = 1; i < 8; i++)
        result.data4[i] = bytes[8 + i];
    uid = result;
    return Tyx::kResultOk;
}

Tyx::Threading::IThread* CreateNativeThread (Tyx::int32 (*entry) (void*), const char* name, void* argument)
{
    if (!entry)
        return nullptr;
    return new Tyx::Threading::SystemThread (entry, name, argument);
}

Tyx::int64 GetSystemTicks ()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<Tyx::int64> (now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

double GetProfileTime ()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1e-9;
}

//------------------------------------------------------------------------------------------------
// Debug output
//------------------------------------------------------------------------------------------------

void DebugPrintCString (const char* text)
{
    Tyx::Backend::printText (text ? text : "");
}

void DebugPrintString (const Tyx::String& text)
{
    Tyx::IString* string = text.getText ();
    // Three bytes for each UTF-16 unit is the most UTF-8 can need (a surrogate pair makes four from two).
    Tyx::int64 size = static_cast<Tyx::int64> (string->length ()) * 3 + 1;
    if (size > 0x7fffffff)
        return;
    std::vector<char> buffer;
    try
    {
        buffer.resize (static_cast<size_t> (size));
    }
    catch (...)
    {
        return;
    }
    string->toCString (Tyx::Encoding::kUTF8, buffer.data (), static_cast<Tyx::int32> (size));
    Tyx::Backend::printText (buffer.data ());
}

namespace {

/// A debugger that traces the process shows as its tracer in /proc.
bool isTraced ()
{
    std::FILE* status = std::fopen ("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    long tracer = 0;
    while (std::fgets (line, sizeof (line), status))
        if (std::sscanf (line, "TracerPid: %ld", &tracer) == 1)
            break;
    std::fclose (status);
    return tracer != 0;
}

} // namespace

void DebugBreakPoint ()
{
    if (isTraced ())
        std::raise (SIGTRAP);
}

void DebugExitProcess (int code)
{
    // What was printed so far is still wanted; nothing else runs: no exit handlers, no static destructors.
    std::fflush (nullptr);
    _exit (code);
}

void DebugReportWarning (void* /*module*/, const char* /*text*/)
{
    // The module's debug output has printed the warning already; there is no separate log to keep it in.
}
