/*
 * Answers IWindowSizeLimits from the divider itself and leaves every other interface to the view
 * base.
 */
#include "layout/Divider.h"

namespace Tyx::Gui {

tresult Divider::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IWindowSizeLimits> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

} // namespace Tyx::Gui
