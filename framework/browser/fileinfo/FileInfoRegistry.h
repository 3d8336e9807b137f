#pragma once

#include "browser/fileinfo/IFileInfoFactory.h"
#include "core/containers/ObjectList.h"
#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"

namespace Tyx {

class FileInfoFactory;

/// The process-wide list of panel factories: hands out the panel for a url, falling back to the volume, package
/// and default panels, so it always answers one. GUI thread only.
class FileInfoRegistry : public Object, public IFileInfoFactory, public Singleton<FileInfoRegistry>
{
public:
    FileInfoRegistry ();
    ~FileInfoRegistry () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IFileInfoFactory
    /// The first panel of a factory asked in order (local-only factories only for local files), else a package
    /// or volume panel for such roots, else a default panel.
    IFileInfoComponent* createFileInfo (const IUrl& url) override;

    void addFactory (FileInfoFactory* factory);         ///< appended; takes over the caller's reference
    bool removeFactory (FileInfoFactory* factory);      ///< released; false when it is not in the list

protected:
    ObjectList factories;       ///< FileInfoFactory objects, owned, in the order added
};

} // namespace Tyx
