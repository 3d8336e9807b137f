/*
 * Plays a desktop for tests. Quit offers are counted and answered with a set value. Commands are
 * kept only when a test allows it, and are sent back to their handlers on resend. end restores
 * every setting and drops kept commands.
 */
#include "services/Desktop.h"

namespace Tyx::Gui {

tresult Desktop::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDesktop> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void Desktop::end ()
{
    answer = false;
    offers = 0;
    monitor = kDefaultMonitor;
    mouse = Point ();
    deferAnswer = false;
    kept.clear ();
}

bool Desktop::offerQuit (ICommandHandler*)
{
    // Every offer counts, whatever the answer; the handler is not used.
    offers++;
    return answer;
}

} // namespace Tyx::Gui

namespace Tyx::Gui {

bool Desktop::deferCommand (const CommandMsg& command, ICommandHandler* handler)
{
    // Refused unless the test allowed keeping commands and a handler is given.
    if (!deferAnswer || !handler)
        return false;
    KeptCommand entry;
    // The texts are copied because the sender's may be gone; the handler is shared so it stays
    // alive until resent.
    entry.category = MutableCString (command.category);
    entry.name = MutableCString (command.name);
    entry.flags = command.flags;
    entry.handler.share (handler);
    kept.push_back (std::move (entry));
    return true;
}

int32 Desktop::resendDeferredCommands ()
{
    // A handler may keep another command while it runs: that one waits for the next call.
    std::vector<KeptCommand> sending = std::move (kept);
    kept.clear ();
    for (auto& entry : sending)
    {
        CommandMsg command;
        command.category = entry.category;
        command.name = entry.name;
        command.flags = entry.flags;
        entry.handler->interpretCommand (command);
    }
    // With 3 kept and one handler keeping another while it runs, this returns 3 and one command
    // stays kept.
    return static_cast<int32> (sending.size ());
}

} // namespace Tyx::Gui
