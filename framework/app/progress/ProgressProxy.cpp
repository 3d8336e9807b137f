/*
 * Forwards begin, end, text, state and the cancel question to a target held by reference, and does
 * nothing when there is no target. Queries for kTargetInterface are answered by the target instead
 * of the proxy.
 */
#include "app/progress/ProgressProxy.h"

namespace Tyx {

ProgressProxy::ProgressProxy (AutoPtr<IProgressNotify> newTarget) : target (std::move (newTarget)) {}

tresult ProgressProxy::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IProgressNotify> (this, iid, object))
        return kResultOk;
    if (object && iid == kTargetInterface)
    {
        *object = nullptr;
        // The out pointer is cleared first, so with no target the caller sees null and
        // kNoInterface.
        return target ? target->queryInterface (iid, object) : kNoInterface;
    }
    return Unknown::queryInterface (iid, object);
}

void ProgressProxy::beginProgress ()
{
    if (target)
        target->beginProgress ();
}

void ProgressProxy::endProgress ()
{
    if (target)
        target->endProgress ();
}

void ProgressProxy::setProgressText (const String& text)
{
    if (target)
        target->setProgressText (text);
}

void ProgressProxy::updateProgress (const ProgressState& state)
{
    if (target)
        target->updateProgress (state);
}

bool ProgressProxy::isCanceled ()
{
    // Without a target the work is never reported as canceled.
    return target ? target->isCanceled () : false;
}

} // namespace Tyx
