/*
 * Records each URL it is asked to open, with its flags, and logs an info line for it; nothing is
 * started, and the record is read back by index.
 */
#include "services/SystemShell.h"

#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"
#include "tyx/core/url/IUrl.h"

namespace Tyx::Gui {

tresult SystemShell::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISystemShell> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool SystemShell::openUrl (const IUrl& url, int32 flags)
{
    String text;
    url.getUrl (text, false);
    opened.emplace_back (text, flags);
    // The reveal flag only changes the log wording; the flags are stored as given.
    String line ((flags & kReveal) ? "System shell: reveal " : "System shell: open ");
    GetLogger ()->log (kLogInfo, line.append (text));
    return true;
}

bool SystemShell::getOpened (int32 index, String& url, int32& flags)
{
    // An index outside the record answers false and leaves both outputs untouched.
    if (index < 0 || index >= countOpened ())
        return false;
    url = opened[static_cast<size_t> (index)].first;
    flags = opened[static_cast<size_t> (index)].second;
    return true;
}

} // namespace Tyx::Gui
