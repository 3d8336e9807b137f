// The text library's own back end of the framework base: debug text to stderr under one lock,
// and lock primitives made natively (the library cannot use the system module).

#include "tyx/base/Backend.h"
#include "tyx/threading/SyncObject.h"

#include <cstdio>

namespace Tyx::Backend {

namespace {

Threading::CriticalSection& outputLock ()
{
    // Made on first use and never freed: static destructors of other objects may still print.
    static auto* lock = new Threading::CriticalSection;
    return *lock;
}

} // namespace

void printText (const char* text)
{
    Threading::ScopedCriticalSection guard (outputLock ());
    std::fputs (text, stderr);
    std::fflush (stderr);
}

void breakPoint ()
{
}

void reportWarning (const char* /*text*/)
{
}

} // namespace Tyx::Backend
