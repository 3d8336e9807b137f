#pragma once

#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/TranslatedNode.h"

namespace Tyx::Browsable {

/// A folder titled by a translatable text: the base of the volume list, the package list and the system-folder
/// nodes. It keeps the directory node's class identity.
class TranslatedDirectoryNode : public TranslatedNode<DirectoryNode>
{
public:
    explicit TranslatedDirectoryNode (Url* url = nullptr, IUrlFilter* filter = nullptr);
};

} // namespace Tyx::Browsable
