/*
 * Holds the translated texts for copy, move and delete batches and for the rename and new-folder
 * commands, and hands them out through static getters. Each question getter picks one of three
 * texts for its operation through pickQuestion, by item count and by the kind of the first item.
 * createNewFolder proposes a unique "New folder" name, asks the user for a name, makes the folder
 * under a legal, unique form of that entry and announces it. getNativePathString wraps
 * getNativePath for callers that need the path as a returned value.
 */
#include "browser/fileops/FileOperations.h"

#include "app/gui/Alert.h"
#include "app/gui/DialogBox.h"
#include "core/files/File.h"
#include "core/objects/Message.h"
#include "core/url/LegalFileName.h"
#include "core/url/Url.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {

const TranslationScope fileOperationsScope ("FileOperations");
const TranslatedString kCopyingFiles ("Copying files");
const TranslatedString kMovingFiles ("Moving files");
const TranslatedString kDeletingFiles ("Deleting Files");
const TranslatedString kCopying ("Copying %(1)");
const TranslatedString kMoving ("Moving %(1)");
const TranslatedString kDeleting ("Deleting %(1)");
const TranslatedString kFileOfCount ("File %(1) of %(2)");
const TranslatedString kRenameFileMenu ("Rename File...");
const TranslatedString kRenameFolderMenu ("Rename Folder...");
const TranslatedString kDeleteFileMenu ("Delete File...");
const TranslatedString kDeleteFolderMenu ("Delete Folder...");
const TranslatedString kNewFolderMenu ("New Folder...");
const TranslatedString kRenameFileTitle ("Rename File");
const TranslatedString kRenameFolderTitle ("Rename Folder");
const TranslatedString kCreateNewFolder ("Create new folder");
const TranslatedString kNewFolder ("New folder");
// The copy and move questions take the destination folder name as %(1); the delete questions take
// no argument. Every question ends in a newline, so any line added after it starts on a line of
// its own.
const TranslatedString kCopyFolderQuestion ("Do you want to copy this folder to \"%(1)\"?\n");
const TranslatedString kCopyFileQuestion ("Do you want to copy this file to \"%(1)\"?\n");
const TranslatedString kCopyFilesQuestion ("Do you want to copy these files to \"%(1)\"?\n");
const TranslatedString kMoveFolderQuestion ("Do you want to move this folder to \"%(1)\"?\n");
const TranslatedString kMoveFileQuestion ("Do you want to move this file to \"%(1)\"?\n");
const TranslatedString kMoveFilesQuestion ("Do you want to move these files to \"%(1)\"?\n");
const TranslatedString kDeleteFolderQuestion ("Do you want to delete this folder permanently from disk?\n");
const TranslatedString kDeleteFileQuestion ("Do you want to delete this file permanently from disk?\n");
const TranslatedString kDeleteFilesQuestion ("Do you want to delete these files permanently from disk?\n\n");
const TranslatedString kCopyFailed ("Some files could not be copied.");
const TranslatedString kMoveFailed ("Some files could not be moved.");
const TranslatedString kDeleteFailed ("Some files could not be deleted.");
// %(1) is the path of the file the trash refused.
const TranslatedString kTrashRefused ("The file \"%(1)\" could not be moved to trash.\n\nDo you want to permanently delete it?");
const TranslationScopeEnd fileOperationsScopeEnd;

const String& pickQuestion (int32 count, const IUrl* first, const TranslatedString& folder,
                            const TranslatedString& file, const TranslatedString& several)
{
    // Any count other than one picks the plural text, zero included. For example, 3 gives several,
    // 1 with a folder gives folder, and 1 with a null first item gives file.
    if (count != 1)
        return several.getText ();
    return first && first->getType () == IUrl::kFolder ? folder.getText () : file.getText ();
}

} // namespace

// The chosen text is copied into the returned String; callers format the folder name into it
// themselves.
String FileOperations::copyQuestion (int32 count, const IUrl* first)
{
    return pickQuestion (count, first, kCopyFolderQuestion, kCopyFileQuestion, kCopyFilesQuestion);
}

String FileOperations::moveQuestion (int32 count, const IUrl* first)
{
    return pickQuestion (count, first, kMoveFolderQuestion, kMoveFileQuestion, kMoveFilesQuestion);
}

// Delete questions carry no placeholder, so callers use the text as it is.
String FileOperations::deleteQuestion (int32 count, const IUrl* first)
{
    return pickQuestion (count, first, kDeleteFolderQuestion, kDeleteFileQuestion, kDeleteFilesQuestion);
}

// Each getter returns one of the file-scope translated constants above, with no formatting
// applied; callers fill any %(1) or %(2) themselves.
const String& FileOperations::getCopyingFilesText () { return kCopyingFiles; }
const String& FileOperations::getMovingFilesText () { return kMovingFiles; }
const String& FileOperations::getDeletingFilesText () { return kDeletingFiles; }
const String& FileOperations::getCopyingText () { return kCopying; }
const String& FileOperations::getMovingText () { return kMoving; }
const String& FileOperations::getDeletingText () { return kDeleting; }
const String& FileOperations::getFileOfCountText () { return kFileOfCount; }
const String& FileOperations::getRenameFileText () { return kRenameFileMenu; }
const String& FileOperations::getRenameFolderText () { return kRenameFolderMenu; }
const String& FileOperations::getDeleteFileText () { return kDeleteFileMenu; }
const String& FileOperations::getDeleteFolderText () { return kDeleteFolderMenu; }
const String& FileOperations::getNewFolderMenuText () { return kNewFolderMenu; }
const String& FileOperations::getRenameFileTitle () { return kRenameFileTitle; }
const String& FileOperations::getRenameFolderTitle () { return kRenameFolderTitle; }
const String& FileOperations::getCopyFailedText () { return kCopyFailed; }
const String& FileOperations::getMoveFailedText () { return kMoveFailed; }
const String& FileOperations::getDeleteFailedText () { return kDeleteFailed; }
const String& FileOperations::getTrashRefusedText () { return kTrashRefused; }

bool FileOperations::createNewFolder (const IUrl& parent)
{
    // The proposal is only the default name offered in the dialog; the folder is made from
    // whatever the user enters.
    Url proposal (parent);
    proposal.descend (kNewFolder.getText (), IUrl::kFolder);
    // Made unique first, so the offered default does not clash when a "New folder" already exists
    // in the parent.
    proposal.makeUnique ();
    String name;
    // Taken with its extension, so a proposed name containing a dot is offered whole.
    proposal.getName (name, true);
    // Cancelling the dialog makes nothing and returns false.
    if (!DialogBox ().askString (name, CString ("Name"), kCreateNewFolder.getText (), CString ("NewFolder")))
        return false;

    // The entry becomes one legal name, so "../x" or "a/b" cannot make a folder outside the parent.
    Url folder (parent);
    folder.descend (LegalFileName (name), IUrl::kFolder);
    // Made unique again because the entered name may already exist, or may have appeared while the
    // dialog was open; an existing folder is never reused.
    folder.makeUnique ();
    IFileSystem& files = File::getFileSystem ();
    // On failure the file system's own error text for its last error is shown, and nothing is
    // announced.
    if (!files.makeFolder (folder))
    {
        String reason;
        files.getErrorText (reason, files.getLastError ());
        Alert::showError (reason);
        return false;
    }
    // Announced only after makeFolder succeeded, so observers never hear of a folder that is not
    // there.
    File::signalFileSystem (Signals::kFileCreated, folder);
    return true;
}

String getNativePathString (const IUrl& url)
{
    String path;
    url.getNativePath (path);
    return path;
}

} // namespace Tyx
