#pragma once

#include "browser/nodes/IBrowserNode.h"

namespace Tyx {

class IUrl;

} // namespace Tyx

namespace Tyx::Browsable {

/// What other modules see of a browser node that stands for a file or folder: its url.
class IFileNode : public IBrowserNode
{
public:
    virtual const IUrl& getPath () = 0;     ///< the node's url, or an empty url

    static constexpr UIDBytes iid = uidFromText ("{5545a16e-4fee-4b8d-a7db-9580da08e76e}");
};

} // namespace Tyx::Browsable
