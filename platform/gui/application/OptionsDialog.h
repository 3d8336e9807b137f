#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IDialogService.h"

namespace Tyx::Gui {

/// The headless options dialog: records what it was shown and answers from a queue shared by all instances.
/// An accepted run applies every modified page of the shown list, a cancelled one reverts them; the pages are
/// then told that the dialog closes.
class OptionsDialog : public Unknown, public IOptionsDialog, public IOptionsDialogRecorder
{
public:
    /// The module ends: the shared record and queue are forgotten.
    static void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IOptionsDialog
    int32 run (IUnknown** lists, int32 count, int32 index) override;

    // IOptionsDialogRecorder
    void queueAnswer (int32 result) override;
    int32 countRuns () override;
    bool getRun (int32 index, OptionsDialogRecord& record) override;
    void clearRuns () override;
};

} // namespace Tyx::Gui
