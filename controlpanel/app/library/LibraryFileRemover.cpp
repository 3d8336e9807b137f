/*
 * Deletes a list of files after asking a single yes/no question. It stops and shows an error at
 * the first removal that fails, and refreshes the browser's list only when every file is gone.
 */
#include "controlpanel/app/library/LibraryFileRemover.h"

#include "controlpanel/app/library/ILibraryBrowser.h"

#include "app/gui/Alert.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

namespace Veltaron {

LibraryFileRemover::Result LibraryFileRemover::removeFiles (const std::vector<Tyx::Url>& files, ILibraryBrowser* browser)
{
    if (Tyx::Alert::ask (Tyx::String (kDeleteQuestion), Tyx::kQuestionYesNo) != Tyx::kAnswerYes)
        return kDeclined;
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    // Without a file system the first file fails. An empty list removes nothing but still
    // refreshes the list and answers kRemoved.
    for (const Tyx::Url& file : files)
        if (!fileSystem || !fileSystem->removeFile (file, Tyx::IFileSystem::kDeletePermanently))
        {
            Tyx::Alert::showError (Tyx::String (kDeleteFailed));
            return kFailed;
        }
    if (browser)
        browser->refreshList ();
    return kRemoved;
}

} // namespace Veltaron
