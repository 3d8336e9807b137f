#pragma once

#include "tyx/core/objects/IMessage.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// The messages the system module makes itself ("changed" for announceChange and the like). The framework's
/// own Message class lives in the program; this one only has to carry an id and a few arguments.
class SystemMessage : public Unknown, public IMessage
{
public:
    static constexpr int32 kMaxArgs = 4;

    /// The id is not copied: a literal or an interned text that outlives the message.
    explicit SystemMessage (const char* id);
    SystemMessage (const char* id, const Variant* args, int32 count);     ///< copies at most four, each shared

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IMessage
    const CString& getID () override { return id; }
    int32 getArgCount () override { return argCount; }
    const Variant& getArg (int32 index) override;

private:
    CString id;
    int32 argCount = 0;
    Variant args[kMaxArgs];
};

} // namespace Tyx
