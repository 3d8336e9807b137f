#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IUrl;

/// The folder chooser (made by class, kFolderSelectorClass).
class IFolderSelector : public IUnknown
{
public:
    virtual void setFolder (const IUrl& folder) = 0;               ///< where it opens (a copy)
    /// Asks the user; true when a folder was chosen, which getFolder then answers.
    virtual bool run (const String& title, int32 flags) = 0;
    virtual const IUrl* getFolder () = 0;                           ///< borrowed; null before a folder is set or chosen

    static constexpr UIDBytes iid = uidFromText ("{487ec5b4-196b-48f5-8600-e641eba2b921}");
};

/// What one folder selector was asked.
struct FolderSelectorRecord
{
    String startFolder;     ///< the URL text of the folder it opened at, empty when none was set
    String title;
    bool chosen = false;
};

/// The headless folder selectors' record and the answers tests queue for them (asked of any selector object).
class IFolderSelectorRecorder : public IUnknown
{
public:
    /// The next run chooses a copy of the folder; null closes it without a choice. Without a queued answer a
    /// run closes without a choice.
    virtual void queueAnswer (const IUrl* folder) = 0;
    virtual int32 countRuns () = 0;                                         ///< since the last clear
    virtual bool getRun (int32 index, FolderSelectorRecord& record) = 0;    ///< false outside 0..count-1
    virtual void clearRuns () = 0;                                          ///< forgets the record and the queue

    static constexpr UIDBytes iid = uidFromText ("{b3c1e86f-2a47-4d9e-9f05-61d2a8c4e7b3}");
};

} // namespace Tyx
