/*
 * Makes the context request answer its own interface and passes any other query on to the
 * reference-counting base.
 */
#include "views/ContextMenuRequest.h"

namespace Tyx::Gui {

tresult ContextMenuRequest::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IContextMenuRequest> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

} // namespace Tyx::Gui
