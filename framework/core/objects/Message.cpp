#include "core/objects/Message.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <cstring>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (Message, Object);

Message::Message (const CString& id)
: id (id)
{}

Message::Message (const CString& id, const Variant& a1)
: id (id)
{
    addSharedArg (a1);
}

Message::Message (const CString& id, const Variant& a1, const Variant& a2)
: id (id)
{
    addSharedArg (a1);
    addSharedArg (a2);
}

Message::Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3)
: id (id)
{
    addSharedArg (a1);
    addSharedArg (a2);
    addSharedArg (a3);
}

Message::Message (const CString& id, const Variant& a1, const Variant& a2, const Variant& a3, const Variant& a4)
: id (id)
{
    addSharedArg (a1);
    addSharedArg (a2);
    addSharedArg (a3);
    addSharedArg (a4);
}

Message::Message (const Message& other)
: Object (other), IMessage (), id (other.id), argCount (other.argCount)
{
    for (int32 i = 0; i < argCount; i++)
        args[i] = other.args[i];    // a Variant copy holds a reference exactly when its source held one
}

Message::~Message ()
{
    for (Variant& arg : args)
        arg.clear ();
}

void Message::addSharedArg (const Variant& value)
{
    if (argCount >= kMaxArgs)
        return;
    args[argCount] = value;
    args[argCount].share ();
    argCount++;
}

tresult Message::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IMessage> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* Message::clone () const
{
    return new Message (*this);
}

const Variant& Message::getArg (int32 index)
{
    static const Variant empty;
    return index >= 0 && index < argCount ? args[index] : empty;
}

bool Message::is (const char* text) const
{
    return std::strcmp (id.str (), text ? text : "") == 0;
}

void Message::post (IObserver* observer, int32 delay)
{
    ISignalHandler* handler = GetSignalHandler ();
    if (!handler || !observer)
    {
        release ();     // nobody to deliver it: the reference that came with it ends here
        return;
    }
    handler->postMessage (observer, static_cast<IMessage*> (this), delay);
}

} // namespace Tyx
