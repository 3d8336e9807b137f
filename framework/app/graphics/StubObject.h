#pragma once

#include "app/graphics/IStubObject.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

/// The base of the interface stubs made around script objects: the inner object does the work (the stub holds
/// a reference), the outer object aggregates the stub (not held) and answers for it. A subclass adds the
/// interface it implements and forwards to the inner object.
class StubObject : public Unknown, public IStubObject
{
public:
    StubObject () = default;
    StubObject (IUnknown* inner, IUnknown* outer);     ///< retains inner
    ~StubObject () override;

    // IUnknown, delegated to the outer object
    tresult queryInterface (UIDRef iid, void** object) override;   ///< the outer's answer; else none
    uint32 retain () override;                                     ///< the outer's; 1 without one
    uint32 release () override;                                    ///< the outer's; 1 without one

    // IStubObject
    tresult queryOwnInterface (UIDRef iid, void** object) override;   ///< IUnknown, with a reference of the stub's own
    uint32 retainOwn () override { return Unknown::retain (); }
    uint32 releaseOwn () override { return Unknown::release (); }

    IUnknown* getInnerObject () const { return inner; }    ///< borrowed
    IUnknown* getOuterObject () const { return outer; }    ///< borrowed

private:
    AutoPtr<IUnknown> inner;
    IUnknown* outer = nullptr;
};

} // namespace Tyx
