#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/system/IFileSystem.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tyx::Files {

/// The entries of a list URL such as the volume list ("file:///") or the mounted packages ("package:///"): one
/// URL per entry, each a copy of the list's URL that a filler sets to the entry. An entry the filler refuses is
/// passed over.
class UrlListIterator : public Unknown, public IFileIterator
{
public:
    /// Sets a copy of the list's URL to an entry; false when the entry has no URL.
    using Filler = std::function<bool (IUrl& url, const std::string& entry)>;

    /// What a failed copy of the list's URL does: end the listing there, or pass over the entry.
    enum class OnCopyFailure { kStop, kSkip };

    UrlListIterator (AutoPtr<IUrl> listUrl, std::vector<std::string> entries, Filler filler, OnCopyFailure onCopyFailure)
        : listUrl (std::move (listUrl)), entries (std::move (entries)), filler (std::move (filler)),
          onCopyFailure (onCopyFailure) {}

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
        while (index < entries.size ())
        {
            IUrl* url = nullptr;
            if (listUrl->cloneUrl (&url) != kResultOk || !url)
            {
                if (onCopyFailure == OnCopyFailure::kStop)
                    return nullptr;
                index++;
                continue;
            }
            current = adopt (url);
            if (filler (*current, entries[index++]))
                return current;
            current.release ();
        }
        return nullptr;
    }

private:
    AutoPtr<IUrl> listUrl;
    std::vector<std::string> entries;
    Filler filler;
    OnCopyFailure onCopyFailure;
    size_t index = 0;
    AutoPtr<IUrl> current;
};

} // namespace Tyx::Files
