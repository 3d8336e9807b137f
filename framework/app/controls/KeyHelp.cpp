/*
 * Links gestures to the help manager: showKeyHelp builds a help info object and shows it only when
 * help mode is on and the callback filled it, and clearKeyHelp shows null in its place.
 */
#include "app/controls/KeyHelp.h"

#include "app/controls/CreateInstance.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/ViewClasses.h"

namespace Tyx {

bool showKeyHelp (const std::function<bool (IHelpInfo&)>& describe)
{
    IHelpManager* help = GetHelpManager ();
    if (!help || !help->isKeyHelpActive () || !describe)
        return false;
    AutoPtr<IHelpInfo> info = createInstance<IHelpInfo> (kHelpInfoClass);
    if (!info || !describe (*info))
        return false;
    help->showHelpInfo (info);
    return true;
}

void clearKeyHelp ()
{
    if (IHelpManager* help = GetHelpManager ())
        help->showHelpInfo (nullptr);
}

} // namespace Tyx
