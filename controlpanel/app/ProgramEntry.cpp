#include "controlpanel/app/ProgramEntry.h"

#include "controlpanel/app/ControlPanelApp.h"
#include "controlpanel/app/SignalWatcher.h"
#include "controlpanel/app/shared/ConsoleLines.h"

#include "app/application/ArgumentList.h"
#include "app/application/InstanceLock.h"
#include "app/components/RuntimeEnvironment.h"
#include "core/kernel/Kernel.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/strings/CString.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IThreadPool.h"
#include "tyx/system/SystemModule.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

std::atomic<void*> theModuleReference {nullptr};

} // namespace

extern "C" void* GetCurrentModuleRef ()
{
    return theModuleReference.load ();
}

namespace Veltaron {

std::string getBundleIdentifier (const char* moduleName)
{
    return std::string (TYX_BUNDLE_PREFIX) + "." + moduleName;
}

bool callModuleEntry (const std::string& bundleIdentifier, int reason)
{
    // The reference a start took, kept until the module's end: a module that nothing links (the security
    // module) would otherwise be unloaded at once and miss its end.
    static std::mutex lock;
    static std::map<std::string, void*> started;

    const std::string moduleName = bundleIdentifier.substr (bundleIdentifier.rfind ('.') + 1);
    const std::string library = "lib" + moduleName + ".so";
    void* handle = nullptr;
    if (reason == 2)
    {
        std::lock_guard<std::mutex> guard (lock);
        if (auto kept = started.find (bundleIdentifier); kept != started.end ())
        {
            handle = kept->second;
            started.erase (kept);
        }
    }
    // Among the loaded libraries first, then in the program's library folder; an end never loads a module.
    if (!handle)
        handle = dlopen (library.c_str (), RTLD_NOW | RTLD_NOLOAD);
    if (!handle && reason == 1)
    {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink ("/proc/self/exe", error);
        if (!error)
            handle = dlopen ((program.parent_path () / "../lib" / library).lexically_normal ().c_str (), RTLD_NOW);
    }
    if (!handle)
        return false;
    using ModuleMain = int (*) (void*, int);
    auto entry = reinterpret_cast<ModuleMain> (dlsym (handle, "TyxModuleMain"));
    if (entry)
        entry (handle, reason);
    if (reason == 1 && entry)
    {
        std::lock_guard<std::mutex> guard (lock);
        if (started.emplace (bundleIdentifier, handle).second)
            return true;
    }
    dlclose (handle);   // only our own reference: the module stays loaded for those who linked it
    return entry != nullptr;
}

void callModuleEntries (int reason, const ModuleEntryCall& call)
{
    const auto callOne = [&] (const char* module) { (void) call (getBundleIdentifier (module), reason); };
    if (reason == 2)
        std::for_each (std::rbegin (kFrameworkModules), std::rend (kFrameworkModules), callOne);
    else
        std::for_each (std::begin (kFrameworkModules), std::end (kFrameworkModules), callOne);
}

int runApplication (void* module, const Tyx::ArgumentList& arguments)
{
    theModuleReference.store (module);
    Tyx::IGUI* gui = GetGUI ();
    int result = 0;
    if (!gui || !gui->startup (module))
    {
        if (gui)
            gui->shutdown ();
        return 0;
    }
    try
    {
        Tyx::AutoPtr<ControlPanelApp> application = Tyx::makeAuto<ControlPanelApp> ();
        // The user folders are this run's before anything in them is read, and stay so until the last file there
        // is written, the data store's at the kernel's end.
        if (Tyx::InstanceLock::claim () == Tyx::InstanceLock::kAlreadyRunning)
        {
            application->alertAlreadyRunning ();
            // Never started, so never terminated either (that would save): it leaves the root as it came.
            if (Tyx::RuntimeEnvironment::root ().removeChild (application.get ()))
                application->release ();
            application = nullptr;
            gui->shutdown ();
            return kExitAlreadyRunning;
        }
        if (Tyx::Application* current = Tyx::Application::getInstance ())
            current->startupPrepare ();
        if (Tyx::Kernel::instance ().initialize ())
        {
            if (Tyx::Application* current = Tyx::Application::getInstance ())
            {
                current->processCommandLine (arguments);
                current->started ();
            }
            SignalWatcher::instance ().deliverTo (true);
            printConsoleLine ("Running. Stop with Ctrl+C or SIGTERM.");
            result = gui->runEventLoop ();
            SignalWatcher::instance ().deliverTo (false);
            Tyx::InstanceLock::quitting ();
            Tyx::Kernel::instance ().terminate ();
            // The outside services hear of the end only after a run: a failed start-up never used them.
            if (Tyx::IPlugInManager* plugIns = GetPlugInManager ())
                plugIns->notifyShutdown ();
            if (Tyx::IThreadPool* pool = GetThreadPool ())
                pool->shutdown ();
        }
        else
        {
            Tyx::InstanceLock::quitting ();
            Tyx::Kernel::instance ().terminate ();
        }
        application = nullptr;
    }
    catch (...)
    {
        Tyx::InstanceLock::release ();
        gui->shutdown ();
        throw;
    }
    Tyx::InstanceLock::release ();
    gui->shutdown ();
    return result;
}

} // namespace Veltaron
