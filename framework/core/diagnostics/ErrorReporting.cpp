/*
 * Sends error events to the system module's error handler and inspects the contexts that collect
 * them. ErrorContextScope opens a context when made, keeps its own reference to it, and ends it
 * when destroyed. hasErrors and getFirstSeverity walk a context tree depth first and stop at the
 * first answer. Without a handler, reporting does nothing and the scope keeps no context.
 */
#include "core/diagnostics/ErrorReporting.h"

#include "tyx/system/SystemModule.h"

namespace Tyx {

void reportError (const String& message, int32 code)
{
    ErrorEvent event;       // severity 2 at 1900-01-01 00:00:00.000, no source, no details
    event.severity = kSeverityError;
    event.message = message;
    event.code = code;
    reportErrorEvent (event);
}

void reportErrorEvent (const ErrorEvent& event)
{
    if (IErrorHandler* handler = GetErrorHandler ())
        handler->report (event);
}

ErrorContextScope::ErrorContextScope ()
{
    IErrorHandler* handler = GetErrorHandler ();
    if (!handler)
        return;
    // Whatever getContext answers is kept even when beginContext fails; only opened decides
    // whether endContext runs later.
    opened = handler->beginContext () == kResultOk;
    context = handler->getContext ();
    if (context)
        context->retain ();
}

ErrorContextScope::~ErrorContextScope ()
{
    // The handler is looked up again here rather than kept from construction.
    if (opened)
        if (IErrorHandler* handler = GetErrorHandler ())
            handler->endContext ();
    // Released after endContext, so the scope's reference outlives the close.
    if (context)
        context->release ();
}

bool hasErrors (IErrorContext* context, bool recursive)
{
    if (!context)
        return false;
    if (context->countEvents () > 0)
        return true;
    // Children are searched only with recursive and only when the context itself holds no events.
    if (recursive)
        for (int32 i = 0, n = context->countChildren (); i < n; i++)
            if (hasErrors (context->getChild (i), true))
                return true;
    return false;
}

int32 getFirstSeverity (IErrorContext* context, bool recursive)
{
    if (!context)
        return 0;
    // A positive count whose first event is null falls through to the children.
    if (context->countEvents () > 0)
        if (const ErrorEvent* first = context->getEvent (0))
            return first->severity;
    if (recursive)
        for (int32 i = 0, n = context->countChildren (); i < n; i++)
            if (getFirstSeverity (context->getChild (i), true) != 0)
                return 1;
    return 0;
}

} // namespace Tyx
