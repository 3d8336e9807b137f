#include "tyx/system/SystemModule.h"
#include "threading/NativePrimitives.h"
#include "base/Backend.h"

#include <csignal>
#include <cstdio>

namespace {
void* moduleHandle = nullptr;
} // namespace

int TyxModuleMain (void* handle, int reason)
{
    if (reason == 1)
        moduleHandle = handle;
    return 1;
}

Tyx::Threading::ISyncPrimitive* CreateSyncPrimitive (Tyx::UIDRef classID, const char* name, Tyx::int32 flags)
{
    return Tyx::Threading::createNativePrimitive (classID, name, flags);
}

void DebugPrintCString (const char* text)
{
    Tyx::Backend::printText (text ? text : "");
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

void DebugReportWarning (void* /*module*/, const char* /*text*/)
{
    // The module's debug output has printed the warning already; there is no separate log to keep it in.
}
