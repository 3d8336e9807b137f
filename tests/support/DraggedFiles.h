#pragma once

// A drag of file locations, as the GUI module hands it to a drop target.

#include "core/url/Url.h"
#include "platform/gui/TestViews.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ViewClasses.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// A new drag operation holding a location per path, in order: a folder location for an existing folder, as
/// a file manager hands it, else a file location.
inline AutoPtr<IDragOperation> dragOfFiles (const std::vector<std::string>& paths)
{
    AutoPtr<IDragOperation> drag = makeByClass<IDragOperation> (kDragOperationClass);
    for (const std::string& path : paths)
    {
        AutoPtr<Url> url = makeAuto<Url> ();
        url->fromPOSIXPath (path.c_str (), std::filesystem::is_directory (path) ? IUrl::kFolder : IUrl::kFile);
        drag->addItem (url->asUnknown ());
    }
    return drag;
}

} // namespace Tyx::Testing
