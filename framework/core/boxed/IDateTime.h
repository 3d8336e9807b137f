#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/system/DateTime.h"

namespace Tyx {

/// An object that holds a date and time (a boxed date-time), as variants and containers carry one.
class IDateTime : public IUnknown
{
public:
    virtual tresult setDateTime (const DateTime& value) = 0;   ///< copies the value in
    virtual tresult getDateTime (DateTime& value) = 0;         ///< copies the value out

    static constexpr UIDBytes iid = uidFromText ("{1bb2ef84-f2fc-4c79-b219-c6e7e8a2552f}");
};

} // namespace Tyx
