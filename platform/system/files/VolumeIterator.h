#pragma once

#include "files/NativePath.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"

#include <string>
#include <utility>
#include <vector>

namespace Tyx::Files {

/// The entries of the volume list ("file:///"): one folder URL per mount point, each a copy of the list's URL
/// set to the mount point's path.
class VolumeIterator : public Unknown, public IFileIterator
{
public:
    /// Takes over the reference to listUrl.
    VolumeIterator (IUrl* listUrl, std::vector<std::string>&& mountPoints)
        : listUrl (listUrl), mountPoints (std::move (mountPoints)) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IFileIterator> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFileIterator
    const IUrl* next () override
    {
        current.release ();
        while (index < mountPoints.size ())
        {
            IUrl* url = nullptr;
            if (listUrl->cloneUrl (&url) != kResultOk || !url)
                return nullptr;
            current = adopt (url);
            // A mount point without a UTF-8 form has no URL: it is passed over.
            if (fromNativePath (*current, mountPoints[index++], IUrl::kFolder))
                return current;
            current.release ();
        }
        return nullptr;
    }

private:
    AutoPtr<IUrl> listUrl;
    std::vector<std::string> mountPoints;
    size_t index = 0;
    AutoPtr<IUrl> current;
};

} // namespace Tyx::Files
