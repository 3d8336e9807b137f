/*
 * Answers the "Debug" commands from a table of rows that pair a command with a handler, and passes
 * any command the table does not take on to the component's own handling. Only two rows do real
 * work: one ends the process, the other signals the settings to save.
 */
#include "app/application/DebugMenuComponent.h"

#include "core/settings/Settings.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (DebugMenuComponent, Component);

// Only "Stop Debugging" carries the flag 0x1; every row bound to onNotHandled leaves its command
// unhandled.
const DebugMenuComponent::Row DebugMenuComponent::commandTable[] = {
    {"Debug", "Stop Debugging", &DebugMenuComponent::onStopDebugging, 0x1},
    {"Debug", "Debug Draw Unbuffered", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Debug Paint", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Debug Invalidate", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Memory Check", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Force GC", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Dump Memory Pool", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Dump Memory Files", &DebugMenuComponent::onNotHandled, 0},
    {"Debug", "Save Settings", &DebugMenuComponent::onSaveSettings, 0},
    {nullptr, nullptr, nullptr, 0}};

bool DebugMenuComponent::checkCommandCategory (const CString& category)
{
    return category == "Debug" || Component::checkCommandCategory (category);
}

bool DebugMenuComponent::interpretCommand (const CommandMsg& message)
{
    return dispatchCommand (message) || Component::interpretCommand (message);
}

bool DebugMenuComponent::onStopDebugging (const CommandMsg& message)
{
    // A check-only message just reports the command as available; only a real one ends the process
    // with exit code 0.
    if (!message.isCheckOnly ())
        DebugExitProcess (0);
    return true;
}

bool DebugMenuComponent::onSaveSettings (const CommandMsg& message)
{
    if (!message.isCheckOnly ())
        Settings::signalAutoSave ();
    return true;
}

// Declines the command, so this table does not handle it.
bool DebugMenuComponent::onNotHandled (const CommandMsg&)
{
    return false;
}

} // namespace Tyx
