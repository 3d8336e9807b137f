#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A scroll position 0..maximum with the visible part of the whole as its page size.
class IScrollParameter : public IUnknown
{
public:
    virtual float getPageSize () = 0;
    virtual void setPageSize (float pageSize) = 0;
    virtual void setRange (int32 maximum, float pageSize) = 0;     ///< the minimum becomes 0
    virtual bool canScroll () = 0;                                 ///< the page size lies strictly between 0 and 1

    static constexpr UIDBytes iid = uidFromText ("{e7b2515e-0937-4a79-afc2-0a5873f06d6f}");
};

} // namespace Tyx
