#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx {

/// Process-wide objects published by name and by identifier, so that scripts and other modules can find them.
class IObjectTable : public IUnknown
{
public:
    /// Publishes an object (retained); kResultFalse when that object, name or identifier is published already.
    /// The name (UTF-8) and the identifier are each optional (null, the null UID), not both.
    virtual tresult registerObject (IUnknown* object, UIDRef id, const char* name, int32 flags) = 0;
    /// Withdraws an object and releases it; kResultFalse when it was not published.
    virtual tresult unregisterObject (IUnknown* object) = 0;
    /// The object published under the name (borrowed), or null.
    virtual IUnknown* getObjectByName (const char* name) = 0;
    /// The object published under the identifier (borrowed), or null.
    virtual IUnknown* getObjectByID (UIDRef id) = 0;
    virtual int32 countObjects () = 0;
    /// The object at an index in publishing order (borrowed), or null.
    virtual IUnknown* getObjectAt (int32 index) = 0;

    static constexpr UIDBytes iid = uidFromText ("{47b0e3d9-2c86-4a15-bf7e-9a3d61c08e52}");
};

} // namespace Tyx
