#pragma once

#include "browser/nodes/FolderNode.h"

namespace Tyx {

/// A folder that a sorted node makes for one component of a sort path. When its last node goes, it takes the
/// chain of folders that held only it along.
class SortFolderNode : public FolderNode
{
    TYX_DECLARE_CLASS (SortFolderNode, FolderNode)

public:
    explicit SortFolderNode (const String& title = String ());

    int32 compare (const Object& other) const override;
    void removeSubNode (BrowserNode* node) override;
    Object* clone () const override;
};

} // namespace Tyx
