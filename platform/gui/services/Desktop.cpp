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
}

bool Desktop::offerQuit (ICommandHandler*)
{
    offers++;
    return answer;
}

} // namespace Tyx::Gui
