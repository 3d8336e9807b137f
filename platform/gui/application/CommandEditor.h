#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/ICommandEditor.h"

namespace Tyx::Gui {

/// The headless command editor: a run takes the next answer queued by a test (shared by all instances), else
/// it is cancelled (1) and nothing changes.
class CommandEditor : public Unknown, public ICommandEditor, public ICommandEditorRecorder
{
public:
    /// The module ends: the shared count and queue are forgotten.
    static void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ICommandEditor
    int32 run () override;

    // ICommandEditorRecorder
    void queueAnswer (int32 result) override;
    int32 countRuns () override;
    void clearRuns () override { end (); }
};

} // namespace Tyx::Gui
