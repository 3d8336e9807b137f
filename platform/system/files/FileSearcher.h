#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/ISearcher.h"

#include <string>

namespace Tyx::Files {

/// The file system's searcher: walks the description's start folder ("file:///": every volume) on the calling
/// thread and hands each entry whose name matches to the sink as a new file or folder URL. It keeps to the
/// start's file system, enters no link, no hidden entry and no name without an exact UTF-8 form, and asks the
/// progress notifier before every entry whether to stop. Nothing of it runs on another thread.
class FileSearcher : public Unknown, public ISearcher
{
public:
    explicit FileSearcher (ISearchDescription& description);     ///< retains the description

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISearcher
    tresult find (ISearchResultSink& sink, IProgressNotify* progress) override;

private:
    AutoPtr<ISearchDescription> description;

    /// Walks one folder tree from top, whose URL is topUrl; dev is the file system to stay on.
    tresult walk (const std::string& top, const IUrl& topUrl, ISearchResultSink& sink, IProgressNotify* progress);
};

} // namespace Tyx::Files
