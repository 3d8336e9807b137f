#pragma once

#include <functional>
#include <string>

namespace Tyx {
class ArgumentList;
} // namespace Tyx

extern "C" {
/// The program's bundle reference as runApplication stored it; null before. Framework code asks for it to find
/// the program's resources.
__attribute__ ((visibility ("default"))) void* GetCurrentModuleRef ();
}

namespace Veltaron {

/// The framework modules, in start order.
inline constexpr const char* kFrameworkModules[] = {"tyxtext", "tyxsystem", "tyxsecurity", "tyxgui", "tyxnet"};

/// Calls the module entry of the framework module with the bundle identifier (prefix, dot, module name) with
/// the reason (1 start, 2 end); a module or entry that cannot be found is skipped. True when it was called.
bool callModuleEntry (const std::string& bundleIdentifier, int reason);
/// The bundle identifier of a framework module.
std::string getBundleIdentifier (const char* moduleName);

/// Calls a module entry: (bundle identifier, reason) -> whether it was found and called.
using ModuleEntryCall = std::function<bool (const std::string& bundleIdentifier, int reason)>;
/// The module entries of every framework module: reason 1 in list order, reason 2 in reverse. A module that is
/// missing is skipped and the others are still called.
void callModuleEntries (int reason, const ModuleEntryCall& call = callModuleEntry);

/// The exit code of a start that found another run on the same user folders.
inline constexpr int kExitAlreadyRunning = 1;

/// The module main: GUI start, the application, the claim of the user folders, the kernel's initialisers, the
/// command line, the event loop, the kernel's terminators and the GUI stop. Answers the event loop's result (0
/// when it never ran), or kExitAlreadyRunning when another run has the user folders: then the application only
/// showed its warning and started nothing.
int runApplication (void* module, const Tyx::ArgumentList& arguments);

} // namespace Veltaron
