#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class ArgumentList;
class ITheme;
class IMenuBar;

/// The running program as the GUI module sees it: its identity, theme and menu bar, the command line and
/// the quit request.
class IApplication : public IUnknown
{
public:
    virtual CString getApplicationID () = 0;                            ///< e.g. "OXcontrolpanel"
    virtual String getTitle () = 0;                                     ///< the title windows and alerts show
    virtual ITheme* getApplicationTheme () = 0;                         ///< borrowed; null before it is loaded
    virtual IMenuBar* createMenuBar () = 0;                             ///< a new menu bar (count 1) or null
    virtual void processCommandLine (const ArgumentList& arguments) = 0;    ///< the program's arguments
    virtual IUnknown* getApplicationObject1 () = 0;                     ///< null in this program
    virtual IUnknown* getApplicationObject2 () = 0;                     ///< null in this program
    virtual bool requestQuit () = 0;                                    ///< false when refused
    virtual void activate () = 0;                                       ///< the program came to the front

    static constexpr UIDBytes iid = uidFromText ("{108DB946-A7DC-4ED4-8AA3-EB09BFB5A497}");
};

} // namespace Tyx
