#pragma once

namespace Tyx {

/// True on the GUI thread: the thread that ran the program's static initialisation, where `main` runs, the event
/// loop turns and every timer task, window and parameter change happens.
bool isGuiThread ();

/// Reports a GUI-thread-only entry point called from another thread, naming it, and stops the process: a thread
/// that got there is a fault to fix, not a state to carry on in.
[[noreturn]] void guiThreadAssertFailed (const char* function, const char* file, int line);

} // namespace Tyx

/// At the top of an entry point only the GUI thread may call. Checked in the sanitizer builds
/// (TYX_GUI_THREAD_CHECKS), where the other threads of the tests run; nothing in the others.
#if TYX_GUI_THREAD_CHECKS
#define TYX_ASSERT_GUI_THREAD() \
    (::Tyx::isGuiThread () ? (void) 0 : ::Tyx::guiThreadAssertFailed (__func__, __FILE__, __LINE__))
#else
#define TYX_ASSERT_GUI_THREAD() ((void) 0)
#endif
