// The program's build of the framework base gets its lock primitives and debug output from the system module.

#include "tyx/base/Debug.h"
#include "tyx/threading/SyncObject.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <thread>

using namespace Tyx;

namespace {

/// The file name of the shared object that holds a given code or data address.
std::string objectHolding (const void* address)
{
    Dl_info info {};
    if (!dladdr (address, &info) || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    return path.substr (path.find_last_of ('/') + 1);
}

} // namespace

TEST (ProgramBase, LockPrimitivesComeFromTheSystemModule)
{
    Threading::CriticalSection section;
    ASSERT_TRUE (section.isValid ());
    // The primitive's virtual table lies in the module that made the object.
    const void* vtable = *reinterpret_cast<void* const*> (section.getPrimitive ());
    EXPECT_EQ (objectHolding (vtable), "libtyxsystem.so");

    section.lock ();
    section.lock ();                                    // recursive
    bool takenElsewhere = true;
    std::thread other ([&] { takenElsewhere = section.tryLock (); if (takenElsewhere) section.unlock (); });
    other.join ();
    EXPECT_FALSE (takenElsewhere);
    section.unlock ();
    section.unlock ();
}

TEST (ProgramBase, DebugOutputGoesThroughTheSystemModule)
{
    testing::internal::CaptureStderr ();
    debugPrintLine ("through the system module");
    debugWarning ("careful\n");
    EXPECT_EQ (testing::internal::GetCapturedStderr (), "through the system module\n### Warning: careful\n");
}

TEST (ProgramBase, SignalsWaitAndTimeOut)
{
    Threading::Signal signal (false, false);
    EXPECT_TRUE (signal.wait (0));                      // not set: times out at once
    signal.signal ();
    EXPECT_FALSE (signal.wait (1000));                  // set: released, and reset again
    EXPECT_TRUE (signal.wait (0));
}
