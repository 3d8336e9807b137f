/*
 * Builds small reference-counted messages with an id and at most four arguments; getArg answers
 * one shared empty Variant for any index outside those stored.
 */
#include "signals/SystemMessage.h"

namespace Tyx {

namespace {
const Variant emptyArgument;
} // namespace

SystemMessage::SystemMessage (const char* id)
: id (id)
{
}

SystemMessage::SystemMessage (const char* id, const Variant* values, int32 count)
: id (id)
{
    if (!values || count < 0)
        count = 0;
    // A null array or negative count stores none; six values keep only the first four.
    argCount = count < kMaxArgs ? count : kMaxArgs;
    for (int32 i = 0; i < argCount; i++)
    {
        args[i] = values[i];
        args[i].share ();       // queued messages outlive their senders' values
    }
}

tresult SystemMessage::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IMessage> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const Variant& SystemMessage::getArg (int32 index)
{
    if (index < 0 || index >= argCount)
        return emptyArgument;
    return args[index];
}

} // namespace Tyx
