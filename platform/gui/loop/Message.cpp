/*
 * Builds a message from an id and copies of at most four arguments, which the message then holds.
 */
#include "loop/Message.h"

namespace Tyx::Gui {

Message::Message (const char* id, const Variant* arguments, int32 count) : id (id)
{
    // A null array keeps no arguments; a count of 6 keeps 4.
    for (int32 i = 0; arguments && i < count && i < kMaxArgs; i++)
    {
        args[i] = arguments[i];
        // Each stored copy is made shared, matching the header's shared arguments.
        args[i].share ();
        argCount++;
    }
}

tresult Message::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IMessage> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const Variant& Message::getArg (int32 index)
{
    static const Variant empty;
    // An index out of range yields a static empty Variant, so the returned reference stays valid.
    return index >= 0 && index < argCount ? args[index] : empty;
}

} // namespace Tyx::Gui
