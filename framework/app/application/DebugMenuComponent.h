#pragma once

#include "app/commands/CommandDispatcher.h"
#include "app/components/Component.h"

namespace Tyx {

/// The application's child that answers the commands of the category "Debug": ending the process at once and
/// asking every settings object to save itself; the other rows leave the command unhandled. Its rows never
/// reach the command registry: only a "Debug" command sent on purpose finds them.
class DebugMenuComponent : public Component, public CommandDispatcher<DebugMenuComponent>
{
    TYX_DECLARE_CLASS (DebugMenuComponent, Component)

public:
    DebugMenuComponent () : Component (String ("DebugMenu")) {}
    DebugMenuComponent (const DebugMenuComponent&) = default; ///< the Component copy
    Object* clone () const override { return new DebugMenuComponent (*this); }

    // ICommandHandler
    bool checkCommandCategory (const CString& category) override; ///< "Debug", else the component rule
    bool interpretCommand (const CommandMsg& message) override;   ///< the table, else the children

    static const Row commandTable[]; ///< the "Debug" rows, ended by a row without category

private:
    bool onStopDebugging (const CommandMsg& message);
    bool onSaveSettings (const CommandMsg& message);
    bool onNotHandled (const CommandMsg& message);
};

} // namespace Tyx
