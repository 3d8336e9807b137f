/*
 * Answers the container and extra-value interfaces itself and leaves every other interface to the
 * base view.
 */
#include "views/ContainerView.h"

namespace Tyx::Gui {

tresult ContainerView::queryInterface (UIDRef iid, void** result)
{
    if (answerInterface<IContainerView> (this, iid, result) || answerInterface<IViewExtra> (this, iid, result))
        return kResultOk;
    return View::queryInterface (iid, result);
}

} // namespace Tyx::Gui
