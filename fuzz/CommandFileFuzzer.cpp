// Feeds command files ("commands.xml") and menu bar files ("menubar.xml") to the GUI module's readers, the first
// byte choosing which (even: commands with their key bindings, odd: a menu bar): a file loads or is refused with
// its reason, never crashing or reaching undefined behaviour. The module is restarted for every input, so the
// command table starts empty each time.

#include "FuzzSupport.h"
#include "platform/system/files/TestUrl.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return Tyx::Fuzzing::callGuiModuleMain (1) == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    if (size < 1)
        return 0;
    const bool menuBar = (data[0] & 1) != 0;
    const std::string path = Fuzzing::writeScratchFile (menuBar ? "menubar.xml" : "commands.xml", data + 1, size - 1);
    if (path.empty ())
        return 0;
    Fuzzing::callGuiModuleMain (2);
    Fuzzing::callGuiModuleMain (1);
    const Testing::TestUrl file = Testing::TestUrl::file (path);
    if (!menuBar)
    {
        if (GetCommandTable ()->loadCommands (file, ICommandTable::kLoadKeyBindings) == kResultOk)
            for (int32 i = 0; i < GetCommandTable ()->countCommands (); i++)
            {
                CommandDescription command;
                if (GetCommandTable ()->getCommand (i, command))
                    (void) GetCommandTable ()->countKeyBindings (command.category, command.name);
            }
        return 0;
    }
    void* object = nullptr;
    if (GetPlugInManager ()->createInstance (kMenuBarClass, IMenuBar::iid, &object) != kResultOk || !object)
        return 0;
    AutoPtr<IMenuBar> bar = adopt (static_cast<IMenuBar*> (object));
    if (bar->loadMenus (file, nullptr, nullptr) == kResultOk)
        for (int32 i = 0; i < bar->countMenus (); i++)
            if (IMenu* menu = bar->getMenu (i))
                (void) menu->countItems ();
    return 0;
}
