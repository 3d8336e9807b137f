#pragma once

#include <functional>

namespace Tyx {

class IHelpInfo;

/// Shows the key help of a gesture: while the GUI module's help mode is on, a new help info object is handed
/// to describe, and shown when describe answers true (it added one line per modifier key). Without the help
/// manager, help mode or a help info object nothing happens. True when something was shown.
bool showKeyHelp (const std::function<bool (IHelpInfo&)>& describe);

/// Takes down the key help shown.
void clearKeyHelp ();

} // namespace Tyx
