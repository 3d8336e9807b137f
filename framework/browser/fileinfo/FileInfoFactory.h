#pragma once

#include "browser/fileinfo/IFileInfoFactory.h"
#include "core/objects/Object.h"

namespace Tyx {

/// The base of concrete panel factories that the registry holds.
class FileInfoFactory : public Object, public IFileInfoFactory
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IFileInfoFactory
    IFileInfoComponent* createFileInfo (const IUrl& url) override = 0;

    bool localOnly = true;      ///< asked only for urls the file system reports as local files
};

} // namespace Tyx
