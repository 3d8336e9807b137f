#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The standard container view (class kContainerViewClass): a view of child views with an object it shows
/// and the controller it reports.
class IContainerView : public IUnknown
{
public:
    virtual void setObject (IUnknown* object) = 0;      ///< retained; null lets it go
    virtual IUnknown* getObject () = 0;                 ///< borrowed
    virtual void setController (IUnknown* controller) = 0; ///< retained; also attribute 6
    virtual IUnknown* getController () = 0;             ///< borrowed

    static constexpr UIDBytes iid = uidFromText ("{E3B93DBD-D0A7-45D4-8025-FD7A0A8E68BF}");
};

/// The extra set-up value of a view class that takes one.
class IViewExtra : public IUnknown
{
public:
    virtual void setExtra (int64 extra) = 0;
    virtual int64 getExtra () = 0;

    static constexpr UIDBytes iid = uidFromText ("{8186D4BB-76B6-46F6-889F-9AD0EF501981}");
};

} // namespace Tyx
