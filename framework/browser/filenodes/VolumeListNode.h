#pragma once

#include "browser/filenodes/TranslatedDirectoryNode.h"

namespace Tyx::Browsable {

/// "Volumes": the file system's list of mounted volumes ("file:///"), each a volume node. No commands.
class VolumeListNode : public TranslatedDirectoryNode
{
    TYX_DECLARE_CLASS (VolumeListNode, DirectoryNode)

public:
    explicit VolumeListNode (IUrlFilter* filter = nullptr);

    IImage* getIcon () const override;                  ///< the volume list's icon, fetched once
    IUnknown* getItemObject () override { return nullptr; }     ///< not dragged out of the browser
    bool isHiddenFile (const IUrl&) override { return false; }
    BrowserNode* createSubNode (Url* url) override;     ///< a volume node
};

} // namespace Tyx::Browsable
