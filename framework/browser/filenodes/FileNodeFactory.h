#pragma once

#include "browser/filenodes/FileNodeConstructor.h"
#include "core/containers/ObjectList.h"
#include "core/kernel/Singleton.h"

namespace Tyx::Browsable {

/// The process-wide list of node constructors that folder listings ask before they make plain file and folder
/// nodes, in the order they were added. Kept alive by the kernel until shut-down.
class FileNodeFactory : public FileNodeConstructor, public Singleton<FileNodeFactory>
{
public:
    FileNodeFactory ();

    void addConstructor (FileNodeConstructor* constructor);    ///< takes over the caller's reference

    bool canHandle (const IUrl& url) override;                  ///< any constructor can
    /// The first node made by a constructor that handles the url; one that answers null is passed over.
    FileNode* createNode (const IUrl& url) override;

private:
    ObjectList constructors;    ///< owns them
};

} // namespace Tyx::Browsable
