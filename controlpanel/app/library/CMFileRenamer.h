#pragma once

#include "browser/fileops/FileRenamer.h"

namespace Veltaron {

class ILibraryBrowser;

/// The in-place rename of a library file: the file is renamed as the framework's file renamer does, and a
/// document inside keeps its title in step with the new file name, so the lists and the loaded presets agree.
class CMFileRenamer : public Tyx::FileRenamer
{
public:
    /// Offers the "Show Extension" option; the browser's list is refreshed after a document was retitled.
    CMFileRenamer (const Tyx::IUrl& url, ILibraryBrowser* browser);
    ~CMFileRenamer () override;

    /// Renames; after a rename the renamed file's document takes the new name.
    bool performRename (const Tyx::String& name) override;
    /// A "document" root gets the file's name without its extension as its "name", the file replaced at once;
    /// a missing file, one that does not parse or one with another root stays as it is. A title that cannot be
    /// written is said (kTitleNotWritten with the file system's reason).
    void updateDocumentName (const Tyx::IUrl& file);

    static constexpr const char* kTitleNotWritten = "The preset was renamed, but its title inside could not be changed.";

protected:
    ILibraryBrowser* browser;   ///< retained
};

} // namespace Veltaron
