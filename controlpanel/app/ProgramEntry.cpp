#include "controlpanel/app/ProgramEntry.h"

#include "controlpanel/app/ControlPanelApp.h"
#include "controlpanel/app/SignalWatcher.h"

#include "app/application/ArgumentList.h"
#include "core/kernel/Kernel.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IThreadPool.h"
#include "tyx/system/SystemModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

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
    const std::string moduleName = bundleIdentifier.substr (bundleIdentifier.rfind ('.') + 1);
    const std::string library = "lib" + moduleName + ".so";
    // Among the loaded libraries first, then in the program's library folder; an end never loads a module.
    void* handle = dlopen (library.c_str (), RTLD_NOW | RTLD_NOLOAD);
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
    dlclose (handle);   // only our own reference: the module stays loaded for those who linked it
    return entry != nullptr;
}

void printConsoleLine (const std::string& line)
{
    std::fputs ((line + "\n").c_str (), stdout);
    std::fflush (stdout);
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
            Tyx::Kernel::instance ().terminate ();
            // The outside services hear of the end only after a run: a failed start-up never used them.
            if (Tyx::IPlugInManager* plugIns = GetPlugInManager ())
                plugIns->notifyShutdown ();
            if (Tyx::IThreadPool* pool = GetThreadPool ())
                pool->shutdown ();
        }
        else
            Tyx::Kernel::instance ().terminate ();
        application = nullptr;
    }
    catch (...)
    {
        gui->shutdown ();
        throw;
    }
    gui->shutdown ();
    return result;
}

} // namespace Veltaron
