#pragma once

#include "tyx/strings/String.h"

namespace Tyx {

class IUrl;

/// The texts of file operations (translation scope "FileOperations": menu and dialog titles, questions, failure
/// texts), the questions asked before a batch, and the new-folder command.
class FileOperations
{
public:
    /// The copy question for a count of items, the first of them given: one folder, one file, or several.
    static String copyQuestion (int32 count, const IUrl* first);
    static String moveQuestion (int32 count, const IUrl* first);
    static String deleteQuestion (int32 count, const IUrl* first);

    static const String& getCopyingFilesText ();        ///< "Copying files"
    static const String& getMovingFilesText ();         ///< "Moving files"
    static const String& getDeletingFilesText ();       ///< "Deleting Files"
    static const String& getCopyingText ();             ///< "Copying %(1)"
    static const String& getMovingText ();              ///< "Moving %(1)"
    static const String& getDeletingText ();            ///< "Deleting %(1)"
    static const String& getFileOfCountText ();         ///< "File %(1) of %(2)"
    static const String& getRenameFileText ();          ///< "Rename File..."
    static const String& getRenameFolderText ();        ///< "Rename Folder..."
    static const String& getDeleteFileText ();          ///< "Delete File..."
    static const String& getDeleteFolderText ();        ///< "Delete Folder..."
    static const String& getNewFolderMenuText ();       ///< "New Folder..."
    static const String& getRenameFileTitle ();         ///< "Rename File"
    static const String& getRenameFolderTitle ();       ///< "Rename Folder"
    static const String& getCopyFailedText ();          ///< "Some files could not be copied."
    static const String& getMoveFailedText ();          ///< "Some files could not be moved."
    static const String& getDeleteFailedText ();        ///< "Some files could not be deleted."
    static const String& getTrashRefusedText ();        ///< the question when the trash refused a file

    /// Asks for a name and makes the folder in the parent (a unique name, legal as a file name); true when it
    /// was made and announced ("FileCreated"). A folder that cannot be made shows the file system's reason.
    static bool createNewFolder (const IUrl& parent);
};

/// The URL's native path (empty when it has none).
String getNativePathString (const IUrl& url);

} // namespace Tyx
