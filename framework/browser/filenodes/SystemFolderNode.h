#pragma once

#include "browser/filenodes/TranslatedDirectoryNode.h"

namespace Tyx::Browsable {

/// A folder of the system chosen by its four-character code ('Docs', 'Cont' ...), under a translated title.
/// No rename, no delete; it keeps the directory node's class identity.
class SystemFolderNode : public TranslatedDirectoryNode
{
public:
    SystemFolderNode (int32 folderCode, const TranslatedString& titleKey, IUrlFilter* filter = nullptr);

    IUnknown* getItemObject () override { return nullptr; }     ///< not dragged out of the browser
};

} // namespace Tyx::Browsable
