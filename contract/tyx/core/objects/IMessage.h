#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class Variant;

/// A message between objects: an 8-bit id and up to four arguments.
class IMessage : public IUnknown
{
public:
    virtual const CString& getID () = 0;
    virtual int32 getArgCount () = 0;
    virtual const Variant& getArg (int32 index) = 0;    ///< a shared empty Variant outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{d943e242-f8c7-4ed8-805c-4c478546b114}");
};

} // namespace Tyx
