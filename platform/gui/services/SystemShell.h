#pragma once

#include "tyx/gui/ISystemShell.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

#include <utility>
#include <vector>

namespace Tyx::Gui {

/// The headless shell: logs and records what it was asked to open; starts no program. A shell that starts a
/// file manager must do it with fork and exec and an argument vector (the path one argument), never through
/// a command interpreter, so that no path can become a command.
class SystemShell : public Unknown, public ISystemShell
{
public:
    /// The module ends: the record is forgotten.
    void end () { opened.clear (); }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISystemShell
    bool openUrl (const IUrl& url, int32 flags) override;
    int32 countOpened () override { return static_cast<int32> (opened.size ()); }
    bool getOpened (int32 index, String& url, int32& flags) override;

private:
    std::vector<std::pair<String, int32>> opened;
};

} // namespace Tyx::Gui
