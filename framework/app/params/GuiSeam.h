#pragma once

// What the parameter kinds reach of the GUI module (the command table, colour names) through a seam that tests
// replace, and the component layer's extensions, which parameters ask for their resolver.

#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/commands/ICommandHandler.h"
#include "tyx/app/components/IExtensible.h"
#include "tyx/app/gui/Color.h"
#include "tyx/base/IUnknown.h"
#include "tyx/gui/IColorPalette.h"
#include "tyx/gui/IImage.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class String;

/// The GUI module's services that parameters call: the command table and the graphics helper's colour names.
class IParamGuiServices
{
public:
    virtual ~IParamGuiServices () = default;

    /// The command table's execute: mode 0 only asks, 1 runs; true when handled.
    virtual bool executeCommand (const CommandMsg& command, int32 mode) = 0;
    /// The colour's name (at most 255 characters); false when there is none.
    virtual bool colorToName (String& name, const Color& color) = 0;
    /// Reads a colour name (8-bit, at most 255 bytes); false when it is not one.
    virtual bool colorFromName (Color& color, const char* name) = 0;
};

/// The services parameters use: those a test installed, else the GUI module's command table and graphics helper.
IParamGuiServices* getParamGuiServices ();
/// Installs services in place of the GUI module's (not owned; null goes back to the GUI module's).
void setParamGuiServices (IParamGuiServices* services);

} // namespace Tyx
