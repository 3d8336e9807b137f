/*
 * Creates the progress dialog by class name through the plug-in manager, adopts the reference it
 * returns, and gives it the title. A missing manager, a failed creation or a null object yields
 * null.
 */
#include "app/progress/ProgressDialog.h"

#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

AutoPtr<IProgressNotify> newProgressDialog (const String& title)
{
    IPlugInManager* plugIns = GetPlugInManager ();
    IProgressNotify* made = nullptr;
    if (!plugIns || plugIns->createInstanceByName (kProgressDialogName, IProgressNotify::iid,
                                                   reinterpret_cast<void**> (&made)) != kResultOk || !made)
        return nullptr;
    AutoPtr<IProgressNotify> dialog = adopt (made);
    dialog->setTitle (title);
    return dialog;
}

} // namespace Tyx
