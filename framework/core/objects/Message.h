#pragma once

#include "core/objects/Object.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// A message between objects: an 8-bit id and up to four arguments, each holding its own reference to a
/// string or object value. Delivered through the signal handler: signalled to a subject's observers or posted
/// to one observer for a later turn of the loop.
class Message : public Object, public IMessage
{
    TYX_DECLARE_CLASS (Message, Object)

public:
    static constexpr int32 kMaxArgs = 4;

    Message () = default;
    explicit Message (const CString& id);
    Message (const CString& id, const Variant& a1);
    Message (const CString& id, const Variant& a1, const Variant& a2);
    Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3);
    Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4);
    Message (const Message& other);         ///< the id and arguments, a reference taken where the other held one
    ~Message () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;

    // IMessage
    const CString& getID () override { return id; }
    int32 getArgCount () override { return argCount; }
    const Variant& getArg (int32 index) override;

    /// The message's id is exactly that text (a null text counts as empty).
    bool is (const char* text) const;

    /// Hands the message to the signal handler for delivery to the observer after the delay in milliseconds.
    /// The caller's reference goes with it: create the message, post it, do not release it.
    void post (IObserver* observer, int32 delay = 0);

private:
    MutableCString id;
    int32 argCount = 0;
    Variant args[kMaxArgs];

    void addSharedArg (const Variant& value);
};

} // namespace Tyx
