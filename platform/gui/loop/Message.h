#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/strings/CString.h"

namespace Tyx::Gui {

/// The module's own message: an id and up to four shared arguments, for what it posts or tells the program.
class Message : public Unknown, public IMessage
{
public:
    /// Arguments past the fourth are dropped.
    explicit Message (const char* id, const Variant* arguments = nullptr, int32 count = 0);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IMessage
    const CString& getID () override { return id; }
    int32 getArgCount () override { return argCount; }
    const Variant& getArg (int32 index) override;

private:
    static constexpr int32 kMaxArgs = 4;
    MutableCString id;
    Variant args[kMaxArgs];
    int32 argCount = 0;
};

} // namespace Tyx::Gui
