/*
 * Answers queries for IScriptingManager and counts cleanup calls in an atomic counter, ignoring
 * their context and mode; countCleanups reads that count.
 */
#include "scripting/ScriptingManager.h"

namespace Tyx {

tresult ScriptingManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IScriptingManager> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ScriptingManager::cleanup (const String&, int32)
{
    cleanups++;
}

} // namespace Tyx
