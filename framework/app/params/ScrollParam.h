#pragma once

#include "app/params/IntParam.h"
#include "tyx/app/params/IScrollParameter.h"

namespace Tyx {

/// A scroll position 0..maximum; one step is a twelfth of the visible part (the page size) of the range.
class ScrollParam : public IntParam, public IScrollParameter
{
    TYX_DECLARE_CLASS (ScrollParam, IntParam)

public:
    explicit ScrollParam (int32 maximum = 100, const CString& name = CString ());    ///< page size 0
    ScrollParam (const ScrollParam& other) = default;   ///< as the integer kind, and the page size

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return IntParam::retain (); }
    uint32 release () override { return IntParam::release (); }

    Object* clone () const override { return new ScrollParam (*this); }

    // IParameter
    void increment () override;
    void decrement () override;

    // IScrollParameter
    float getPageSize () override { return pageSize; }
    void setPageSize (float newPageSize) override;
    void setRange (int32 newMaximum, float newPageSize) override;
    bool canScroll () override { return pageSize > 0.f && pageSize < 1.f; }

    int32 getStepSize () const;     ///< the step of increment and decrement, at least 1

private:
    float pageSize = 0.f;
};

} // namespace Tyx
