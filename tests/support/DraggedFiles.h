#pragma once

// A drag of file locations, as the GUI module hands it to a drop target.

#include "core/url/Url.h"
#include "platform/gui/TestViews.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ViewClasses.h"

#include <string>
#include <vector>

namespace Tyx::Testing {

/// A new drag operation holding a file location per path, in order.
inline AutoPtr<IDragOperation> dragOfFiles (const std::vector<std::string>& paths)
{
    AutoPtr<IDragOperation> drag = makeByClass<IDragOperation> (kDragOperationClass);
    for (const std::string& path : paths)
    {
        AutoPtr<Url> url = makeAuto<Url> ();
        url->fromPOSIXPath (path.c_str (), IUrl::kFile);
        drag->addItem (url->asUnknown ());
    }
    return drag;
}

} // namespace Tyx::Testing
