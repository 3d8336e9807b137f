#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// The root of every framework interface: moving between interfaces of one object, and its reference count.
class IUnknown
{
public:
    virtual tresult queryInterface (UIDRef iid, void** object) = 0;   ///< 0 and a retained interface, or kNoInterface and null
    virtual uint32 retain () = 0;                                     ///< answers the new count
    virtual uint32 release () = 0;                                    ///< answers the remaining count, 0 when destroyed

    static constexpr UIDBytes iid = uidFromText ("{00000000-0000-0000-c000-000000000046}");
};

/// Answers the identifier of an interface type.
template <class I>
constexpr UIDBytes iidOf ()
{
    return I::iid;
}

/// queryInterface step for an implementation class: answers `iid` with `self` cast to interface I, retained.
template <class I, class T>
bool answerInterface (T* self, UIDRef iid, void** object)
{
    if (!(iid == I::iid))
        return false;
    I* result = static_cast<I*> (self);
    result->retain ();
    *object = result;
    return true;
}

} // namespace Tyx
