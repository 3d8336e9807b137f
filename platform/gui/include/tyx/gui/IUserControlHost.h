#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IUserControl;

/// The view that hosts a control the program draws (class kUserControlViewClass).
class IUserControlHost : public IUnknown
{
public:
    /// Holds a reference to the control (null lets it go) and hands it every event from now on.
    virtual void setUserControl (IUserControl* control) = 0;
    virtual IUserControl* getUserControl () = 0;        ///< borrowed; null when none

    static constexpr UIDBytes iid = uidFromText ("{4003F312-1C59-46F8-92C0-54ECCD45D4EF}");
};

} // namespace Tyx
