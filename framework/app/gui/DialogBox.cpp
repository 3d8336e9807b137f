/*
 * Wraps one dialog service instance. The constructor creates it and hands it the theme and string
 * table, and each run call forwards to it, falling back to a cancelled result when creation
 * failed.
 */
#include "app/gui/DialogBox.h"

#include "app/components/CurrentTheme.h"
#include "app/controls/CreateInstance.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

DialogBox::DialogBox ()
{
    service = createInstance<IDialogService> (kDialogServiceClass);
    // Without a service the theme and table are never set; each run call checks the service again
    // on its own.
    if (!service)
        return;
    service->setTheme (getCurrentTheme ());
    service->setStringTable (getTranslationTable ());
}

void DialogBox::runWithView (IView* view, int32 style, int32 flags, int32 reserved)
{
    if (service)
        service->runWithView (view, style, flags, reserved);
}

int32 DialogBox::runWithForm (const CString& formName, IUnknown* controller, const String& title, int32 style,
                              int32 flags, int32 reserved)
{
    // An answer of 0 is taken as cancelled.
    return service ? service->runWithForm (formName, controller, title, style, flags, reserved) : 0;
}

bool DialogBox::askString (String& text, const CString& parameterName, const String& title,
                           const CString& identifier)
{
    return service ? service->askString (text, parameterName, title, identifier) : false;
}

} // namespace Tyx
