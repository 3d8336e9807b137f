#include "core/kernel/GuiThread.h"

#include "tyx/base/Debug.h"

#include <cstdlib>
#include <thread>

namespace Tyx {

namespace {

std::thread::id guiThreadId ()
{
    // Taken by the first caller; the initialiser below makes that the static initialisation, on the main thread,
    // before any other thread can ask.
    static const std::thread::id id = std::this_thread::get_id ();
    return id;
}

[[maybe_unused]] const std::thread::id guiThreadAtStart = guiThreadId ();

} // namespace

bool isGuiThread ()
{
    return std::this_thread::get_id () == guiThreadId ();
}

void guiThreadAssertFailed (const char* function, const char* file, int line)
{
    debugAssertFailed (function ? function : "", file, line);
    debugPrintf (" ### %s is for the GUI thread only\n", function ? function : "");
    std::abort ();
}

} // namespace Tyx
