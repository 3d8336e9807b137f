#pragma once

#include "tyx/core/url/IUrl.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"
#include "tyx/system/IFileSystem.h"

#include <utility>
#include <vector>

namespace Tyx::Files {

/// The entries of one folder, listed at once by its owner and handed out in the order given, each as a URL
/// below the folder's own.
class FolderIterator : public Unknown, public IFileIterator
{
public:
    /// One item of the folder: its name and whether it is a folder.
    struct Entry
    {
        String name;
        bool folder;
    };

    /// Takes over the reference to folderUrl.
    FolderIterator (IUrl* folderUrl, std::vector<Entry>&& entries) : folderUrl (folderUrl), entries (std::move (entries)) {}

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
        if (index >= entries.size ())
            return nullptr;
        const Entry& entry = entries[index++];
        IUrl* url = nullptr;
        if (folderUrl->cloneUrl (&url) != kResultOk || !url)
            return nullptr;
        current = adopt (url);
        current->descend (entry.name, entry.folder ? IUrl::kFolder : IUrl::kFile);
        return current;
    }

private:
    AutoPtr<IUrl> folderUrl;
    std::vector<Entry> entries;
    size_t index = 0;
    AutoPtr<IUrl> current;
};

} // namespace Tyx::Files
