/*
 * Lets the controller extend the menu while it is built: when the controller is an observer it
 * gets an "extendMenu" message carrying the menu; otherwise nothing happens.
 */
#include "app/params/MenuParam.h"

#include "core/objects/Message.h"

namespace Tyx {

tresult MenuParam::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IMenuExtension> (this, iid, object))
        return kResultOk;
    return ListParam::queryInterface (iid, object);
}

void MenuParam::extendMenu (IUnknown* menu)
{
    UnknownPtr<IObserver> observer (controller);
    if (!observer)
        return;
    AutoPtr<Message> message = makeAuto<Message> (CString ("extendMenu"), Variant (menu));
    if (message)
        observer->notify (this, *message);
}

} // namespace Tyx
