// The program's back end of the framework base: everything goes to the system module.

#include "tyx/base/Backend.h"
#include "tyx/system/SystemModule.h"

namespace Tyx::Backend {

namespace {
// The program's own module reference, handed to the system module with its warnings.
char programModuleTag;
} // namespace

void printText (const char* text)
{
    DebugPrintCString (text);
}

void breakPoint ()
{
    DebugBreakPoint ();
}

void reportWarning (const char* text)
{
    DebugReportWarning (&programModuleTag, text);
}

Threading::ISyncPrimitive* createSyncPrimitive (UIDRef classID, const char* name, int32 flags)
{
    return CreateSyncPrimitive (classID, name, flags);
}

} // namespace Tyx::Backend
