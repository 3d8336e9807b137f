/*
 * Routes parameters' command and colour-name requests either to services a test installed or to a
 * built-in adapter over the GUI module's command table and graphics helper. The choice is made on
 * every call from one static pointer, so installing or clearing it takes effect on the next call.
 */
#include "app/params/GuiSeam.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/strings/String.h"

namespace Tyx {

namespace {

/// The GUI module's own command table and colour names.
class ModuleGuiServices : public IParamGuiServices
{
public:
    bool executeCommand (const CommandMsg& command, int32 mode) override
    {
        ICommandTable* table = GetCommandTable ();
        // With no command table the command counts as unhandled.
        return table && table->execute (command, mode);
    }

    bool colorToName (String& name, const Color& color) override
    {
        IGraphicsHelper* helper = GetGraphicsHelper ();
        if (!helper)
            return false;
        // The buffer is zeroed and its last byte forced to 0 so the text stays terminated even if
        // the helper fills all 256 bytes; an empty name counts as none.
        uchar buffer[256] = {};
        helper->colorToName (color, buffer, 256);
        buffer[255] = 0;
        name = String (buffer);
        return buffer[0] != 0;
    }

    bool colorFromName (Color& color, const char* name) override
    {
        IGraphicsHelper* helper = GetGraphicsHelper ();
        return helper && name && helper->colorFromName (name, color);
    }
};

ModuleGuiServices moduleServices;
IParamGuiServices* installedServices = nullptr;

} // namespace

IParamGuiServices* getParamGuiServices ()
{
    // A null installed pointer falls back to the module adapter, so setParamGuiServices (nullptr)
    // restores the default.
    return installedServices ? installedServices : &moduleServices;
}

void setParamGuiServices (IParamGuiServices* services)
{
    installedServices = services;
}

} // namespace Tyx
