/*
 * Implements a parameter that runs a command, named by category and name, when it is performed.
 * runCommand sends the command to the controller if that is a command handler, and otherwise to
 * the GUI services. updateEnabled uses a check-only run to set the enabled state, and
 * performUpdate runs the command and then resets the value to the minimum.
 */
#include "app/params/CommandParam.h"

#include "app/params/GuiSeam.h"

namespace Tyx {

CommandParam::CommandParam (const CString& name, const CString& category, const CString& commandName)
: Parameter (name),
  category (category),
  commandName (commandName)
{
}

tresult CommandParam::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<ICommandParameter> (this, iid, object))
        return kResultOk;
    return Parameter::queryInterface (iid, object);
}

void CommandParam::setCommand (const CString& newCategory, const CString& newName)
{
    category = newCategory;
    commandName = newName;
}

bool CommandParam::runCommand (bool checkOnly)
{
    CommandMsg command;
    command.category = category;
    command.name = commandName;
    command.invoker = asUnknown ();
    command.flags = checkOnly ? CommandMsg::kCheckOnly : 0;

    UnknownPtr<ICommandHandler> handler (controller);
    if (handler)
        return handler->interpretCommand (command);
    IParamGuiServices* gui = getParamGuiServices ();
    // With no handler and no GUI services, a check reports false but a real run reports true.
    if (checkOnly)
        return gui && gui->executeCommand (command, 0);
    if (gui)
        gui->executeCommand (command, 1);
    return true;
}

bool CommandParam::updateEnabled ()
{
    const bool handled = runCommand (true);
    enable (handled);
    return handled;
}

tresult CommandParam::performUpdate ()
{
    runCommand (false);
    setValue (getMin (), false);
    return kResultOk;
}

} // namespace Tyx
