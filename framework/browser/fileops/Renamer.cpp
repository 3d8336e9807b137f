/*
 * Runs the rename dialog as a loop around two overridable hooks. The form's "Name" parameter
 * carries the text in and out. nameExists decides whether the dialog shows again after a warning.
 * performRename does the work, and its answer becomes runDialog's answer.
 */
#include "browser/fileops/Renamer.h"

#include "app/gui/Alert.h"
#include "app/gui/DialogBox.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {

const TranslationScope renamerScope ("FileRenamer");
const TranslatedString kObjectExists ("An object with this name already exists.");
const TranslationScopeEnd renamerScopeEnd;

} // namespace

Renamer::Renamer (const String& initialName) : oldName (initialName)
{
    nameParam = parameters.addString (CString ("Name"), 0);
}

bool Renamer::nameExists (const String&)
{
    return false;
}

bool Renamer::performRename (const String&)
{
    return true;
}

bool Renamer::runDialog (const String& title)
{
    // Each run starts from the old name, so a second call does not show the name entered last
    // time.
    newName = oldName;
    for (;;)
    {
        if (nameParam)
            nameParam->fromString (newName, true);
        if (DialogBox ().runWithForm (CString ("RenameDialog"), asUnknown (), title, 0x42, 0x30000) != 1)
            return false;
        const Variant value = nameParam ? nameParam->getValue () : Variant ();
        newName = value.isString () ? String (value.getString ()) : String ();
        // Compared before trimming: an unchanged name ends the dialog as false without calling
        // performRename. A name that differs from the old one only by surrounding spaces goes on
        // and is trimmed.
        if (newName == oldName)
            return false;
        newName.trimWhitespace ();
        // A name of only whitespace is empty after trimming, so the dialog shows again with an
        // empty field.
        if (newName.isEmpty ())
            continue;
        if (nameExists (newName))
        {
            // Falls back to the translated default text only when setErrorText left none.
            if (errorText.isEmpty ())
                errorText = kObjectExists.getText ();
            Alert::showWarning (errorText);
            continue;
        }
        return performRename (newName);
    }
}

} // namespace Tyx
