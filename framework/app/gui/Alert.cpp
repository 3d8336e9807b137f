/*
 * Static wrappers that pass a text and a fixed alert kind to the GUI module's alert service,
 * returning the service's answer where the caller needs one. Error details add the error handler's
 * current context.
 */
#include "app/gui/Alert.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

void Alert::showInfo (const String& text)
{
    GetAlertService ()->showMessage (text, kAlertInformation);
}

void Alert::showWarning (const String& text)
{
    GetAlertService ()->showMessage (text, kAlertWarning);
}

void Alert::showError (const String& text)
{
    GetAlertService ()->showMessage (text, kAlertError);
}

int32 Alert::showNotice (const String& text)
{
    return GetAlertService ()->showMessage (text, kAlertNotice);
}

int32 Alert::ask (const String& text, int32 questionKind)
{
    return GetAlertService ()->ask (text, questionKind);
}

void Alert::showErrorDetails (const String& text, bool force)
{
    IErrorHandler* errors = GetErrorHandler ();
    // An unforced call shows nothing while errors pile up: with three pending errors and force
    // false it returns at once.
    if (!force && errors->countPending () > 1)
        return;
    GetAlertService ()->showError (text, errors->getContext ());
}

} // namespace Tyx
