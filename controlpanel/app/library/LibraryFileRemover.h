#pragma once

#include "core/url/Url.h"

#include <vector>

namespace Veltaron {

class ILibraryBrowser;

/// The deletion of the files selected in a library list: asked once, removed in the selection's order, stopped
/// at the first file that cannot be removed (the list is then left as it is), the list refreshed after all.
class LibraryFileRemover
{
public:
    enum Result
    {
        kDeclined,      ///< the user answered no: nothing removed
        kFailed,        ///< a removal failed: the files before it are gone, the rest stay
        kRemoved        ///< every file removed and the list refreshed
    };

    static Result removeFiles (const std::vector<Tyx::Url>& files, ILibraryBrowser* browser);

    static constexpr const char* kDeleteQuestion = "Delete selected preset(s)?";
    static constexpr const char* kDeleteFailed = "Could not delete preset.";
};

} // namespace Veltaron
