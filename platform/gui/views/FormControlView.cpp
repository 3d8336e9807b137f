/*
 * Keeps copies of a form control's class and bound parameter name. The parameter is kept as a
 * plain pointer that is not retained, so it is usable only while its owner keeps it.
 */
#include "views/FormControlView.h"

namespace Tyx::Gui {

void FormControlView::bind (const String& newClass, const String& newName, IParameter* newParameter)
{
    controlClass = newClass;
    parameterName = newName;
    parameter = newParameter;
}

tresult FormControlView::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFormControl> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

} // namespace Tyx::Gui
