/*
 * Renames a file or folder within its own parent through the Renamer dialog flow. The constructor
 * records the old name without extension and the "already exists" text for the item's kind, and
 * adds the "Show Extension" parameter only when asked. buildUrl turns an entered name into a
 * sibling URL, adding back the old extension while it is hidden. nameExists and performRename both
 * build through it, so the check and the rename target the same URL. paramChanged keeps the name
 * field, oldName and showExtension in step when the switch flips.
 */
#include "browser/fileops/FileRenamer.h"

#include "app/gui/Alert.h"
#include "core/diagnostics/ErrorReporting.h"
#include "core/files/File.h"
#include "core/objects/Message.h"
#include "core/url/LegalFileName.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {

const TranslationScope fileRenamerScope ("FileRenamer");
const TranslatedString kFileExists ("A file with this name already exists.");
const TranslatedString kFolderExists ("A folder with this name already exists.");
const TranslatedString kCannotRenameFile ("Could not rename this file.");
const TranslatedString kCannotRenameFolder ("Could not rename this folder.");
const TranslatedString kShowExtension ("Show Extension");
const TranslationScopeEnd fileRenamerScopeEnd;

// The tag by which paramChanged tells the switch apart from the base Renamer's parameters.
constexpr int32 kShowExtensionTag = 200;

String nameOf (const IUrl& url, bool withExtension)
{
    String name;
    url.getName (name, withExtension);
    return name;
}

} // namespace

FileRenamer::FileRenamer (const IUrl& url, bool offerShowExtension)
    : url (url), offerShowExtension (offerShowExtension)
{
    // Without extension, matching showExtension's initial false.
    oldName = nameOf (url, false);
    errorText = url.getType () == IUrl::kFolder ? kFolderExists.getText () : kFileExists.getText ();
    if (offerShowExtension)
        parameters.addParam (CString (kShowExtension.getKey ()), kShowExtensionTag);
}

Url* FileRenamer::createNewUrl () const
{
    auto* result = new Url;
    if (result)
        buildUrl (*result, newName);
    return result;
}

void FileRenamer::buildUrl (Url& out, const String& name) const
{
    out = url;
    // Starts from the item's own URL and goes up one level, so the result always lies in the same
    // parent.
    out.ascend ();
    // One legal name: "../x" or "a/b" cannot leave the folder.
    out.descend (LegalFileName (name), url.getType () == IUrl::kFolder ? IUrl::kFolder : IUrl::kFile);
    // With the extension shown, the name is taken as typed.
    if (showExtension)
        return;
    String extension;
    if (!url.getExtension (extension))
        return;
    String dotted (".");
    dotted.append (extension);
    String built = nameOf (out, true);
    // Example: built "song.wav" with extension "wav" gives at = 4 and a match, compared ignoring
    // case, so nothing is added. "song" gives at = 0, so ".wav" is appended. A bare ".wav" also
    // gets it, since at must be above zero.
    const int32 at = built.length () - dotted.length ();
    if (at > 0 && built.subString (at).compare (dotted, false) == 0)
        return;
    out.setExtension (extension, false);
}

bool FileRenamer::nameExists (const String& name)
{
    // On a case-insensitive URL, the old name in other letter case is the item itself, so it is
    // not reported as taken.
    if (!url.isCaseSensitive () && name.compare (oldName, false) == 0)
        return false;
    Url target;
    buildUrl (target, name);
    return File::getFileSystem ().exists (target);
}

bool FileRenamer::performRename (const String& name)
{
    Url target;
    buildUrl (target, name);
    // Holders of the item are told to release it before the rename.
    File::signalFileSystem (Signals::kReleaseFile, url);
    ErrorContextScope scope;
    IFileSystem& files = File::getFileSystem ();
    // A name taken meanwhile fails: the rename never replaces.
    const bool renamed = files.rename (url, nameOf (target, true), 0);
    if (!renamed)
    {
        String reason;
        files.getErrorText (reason, files.getLastError ());
        reportError (reason, kResultFailed);
        Alert::showErrorDetails (url.getType () == IUrl::kFolder ? kCannotRenameFolder.getText () : kCannotRenameFile.getText (), false);
    }
    return renamed;
}

tresult FileRenamer::paramChanged (IParameter* parameter)
{
    if (!parameter || parameter->getTag () != kShowExtensionTag)
        return Renamer::paramChanged (parameter);
    const Variant value = parameter->getValue ();
    // The switch value may arrive as a float or an int; any nonzero value means on.
    const bool on = value.isFloat () ? value.getFloat () != 0. : value.getInt () != 0;
    // An unchanged value leaves the field and oldName as they are.
    if (on == showExtension)
        return kResultTrue;
    showExtension = on;
    String text;
    if (nameParam)
        nameParam->toString (text);
    if (on)
    {
        String extension;
        // Turning on appends the old extension. For example, "song" becomes "song.wav".
        if (url.getExtension (extension))
            text.append (".").append (extension);
    }
    else
    {
        Url scratch;
        // Turning off parses the field as a file path and keeps the name without extension:
        // "song.wav" becomes "song", and a typed "a.b" also loses ".b".
        scratch.setPath (text, IUrl::kFile);
        text = nameOf (scratch, false);
    }
    if (nameParam)
        nameParam->setValue (Variant (text), false);
    // oldName follows the shown form, so nameExists compares the entered name with the old name in
    // the same form.
    oldName = nameOf (url, on);
    return kResultTrue;
}

} // namespace Tyx
