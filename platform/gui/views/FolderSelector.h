#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/IFolderSelector.h"

namespace Tyx::Gui {

/// The headless folder selector: each run goes into a record shared by all instances and closes at once with
/// the next queued folder, else without a choice.
class FolderSelector : public Unknown, public IFolderSelector, public IFolderSelectorRecorder
{
public:
    /// The module ends: the shared record and queue are forgotten.
    static void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFolderSelector
    void setFolder (const IUrl& newFolder) override;
    bool run (const String& title, int32 flags) override;
    const IUrl* getFolder () override { return folder; }

    // IFolderSelectorRecorder
    void queueAnswer (const IUrl* answer) override;
    int32 countRuns () override;
    bool getRun (int32 index, FolderSelectorRecord& record) override;
    void clearRuns () override;

private:
    AutoPtr<IUrl> folder;
};

} // namespace Tyx::Gui
