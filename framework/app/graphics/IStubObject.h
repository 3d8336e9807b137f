#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A stub that aggregates into an outer object: queryInterface, retain and release are the outer object's;
/// the own operations reach the stub's own lifetime.
class IStubObject : public IUnknown
{
public:
    virtual tresult queryOwnInterface (UIDRef iid, void** object) = 0;  ///< IUnknown only
    virtual uint32 retainOwn () = 0;
    virtual uint32 releaseOwn () = 0;                                    ///< the last one ends the stub

    static constexpr UIDBytes iid = uidFromText ("{a4f1c6d2-7b3e-4e59-8d10-5c2b9e6f3a87}");
};

} // namespace Tyx
