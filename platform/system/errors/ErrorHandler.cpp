/*
 * Records reported errors for each thread. A thread's beginContext pushes a new ErrorContext onto
 * that thread's own stack, nested as a child of the one on top. report adds an event to the top
 * context. With no context open, the event goes into a bounded pending queue and to the logger.
 * endContext pops the stack and drops its reference. The handler's lock guards the map of stacks
 * and the queue, while each context guards its own events and children. clear releases everything
 * at the module's end.
 */
#include "errors/ErrorHandler.h"
#include "tyx/system/ILogger.h"

#include <new>

namespace Tyx {

//------------------------------------------------------------------------------------------------
// ErrorContext
//------------------------------------------------------------------------------------------------

ErrorContext::~ErrorContext ()
{
    // Each child was retained by addChild, and this drops that reference, so a nested context
    // lives as long as its parent or its own stack entry.
    for (ErrorContext* child : children)
        child->release ();
}

void ErrorContext::addEvent (const ErrorEvent& event)
{
    std::lock_guard<std::mutex> guard (lock);
    events.push_back (event);
}

void ErrorContext::addChild (ErrorContext* child)
{
    std::lock_guard<std::mutex> guard (lock);
    children.push_back (child);
    // Retained only after push_back succeeds, so a bad_alloc from push_back leaves no extra
    // reference behind.
    child->retain ();
}

tresult ErrorContext::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IErrorContext> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int32 ErrorContext::countEvents ()
{
    std::lock_guard<std::mutex> guard (lock);
    return static_cast<int32> (events.size ());
}

const ErrorEvent* ErrorContext::getEvent (int32 index)
{
    std::lock_guard<std::mutex> guard (lock);
    if (index < 0 || index >= static_cast<int32> (events.size ()))
        return nullptr;
    // The pointer points into the deque, whose push_back never moves existing elements, so later
    // addEvent calls leave it valid.
    return &events[static_cast<size_t> (index)];
}

int32 ErrorContext::countChildren ()
{
    std::lock_guard<std::mutex> guard (lock);
    return static_cast<int32> (children.size ());
}

IErrorContext* ErrorContext::getChild (int32 index)
{
    std::lock_guard<std::mutex> guard (lock);
    if (index < 0 || index >= static_cast<int32> (children.size ()))
        return nullptr;
    // The child is answered without a new reference; the parent's reference keeps it alive.
    return children[static_cast<size_t> (index)];
}

//------------------------------------------------------------------------------------------------
// ErrorHandler
//------------------------------------------------------------------------------------------------

ErrorHandler::ErrorHandler (ILogger& logger)
: logger (logger)
{
}

ErrorHandler::~ErrorHandler ()
{
    clear ();
}

tresult ErrorHandler::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IErrorHandler> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ErrorHandler::clear ()
{
    // References are collected under the lock and released after it, so a context's destructor,
    // which releases its children, runs without the handler's lock held.
    std::vector<ErrorContext*> released;
    {
        std::lock_guard<std::mutex> guard (lock);
        for (auto& [thread, stack] : openContexts)
            released.insert (released.end (), stack.begin (), stack.end ());
        openContexts.clear ();
        pending.clear ();
    }
    for (ErrorContext* context : released)
        context->release ();
}

tresult ErrorHandler::report (const ErrorEvent& event)
{
    try
    {
        std::lock_guard<std::mutex> guard (lock);
        auto found = openContexts.find (std::this_thread::get_id ());
        if (found != openContexts.end () && !found->second.empty ())
        {
            found->second.back ()->addEvent (event);
            return kResultOk;
        }
        // At most kMaxPending (100) events are kept: the 101st drops the oldest first.
        if (static_cast<int32> (pending.size ()) >= kMaxPending)
            pending.pop_front ();
        pending.push_back (event);
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }

    // Nobody collects an event outside a context, so it goes to the log as well.
    String line ("Error 0x");
    // Going through uint32 first keeps a negative code to its 32-bit pattern, so -1 is written as
    // FFFFFFFF and not as a sign-extended 64-bit value.
    line.appendHexValue (static_cast<int64> (static_cast<uint32> (event.code)), 8);
    line.appendASCII (": ");
    line.append (event.message);
    // A severity at or above kSeverityError logs as an error, a warning as a warning, and anything
    // else as info.
    logger.log (event.severity >= kSeverityError ? kLogError
                : event.severity == kSeverityWarning ? kLogWarning : kLogInfo, line);
    return kResultOk;
}

tresult ErrorHandler::beginContext ()
{
    auto* context = new ErrorContext;
    if (!context)
        return kOutOfMemory;
    try
    {
        std::lock_guard<std::mutex> guard (lock);
        auto& stack = openContexts[std::this_thread::get_id ()];
        // With the room reserved first, the push_back below cannot throw after addChild has given
        // the parent a reference, so the catch never releases a context that a parent still lists.
        stack.reserve (stack.size () + 1);
        if (!stack.empty ())
            stack.back ()->addChild (context);
        stack.push_back (context);      // the stack keeps the reference made by new
    }
    catch (const std::bad_alloc&)
    {
        // Only the reference from new is dropped; nothing else holds the context at this point.
        context->release ();
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult ErrorHandler::endContext ()
{
    ErrorContext* ended = nullptr;
    {
        std::lock_guard<std::mutex> guard (lock);
        auto found = openContexts.find (std::this_thread::get_id ());
        if (found == openContexts.end () || found->second.empty ())
            return kResultFalse;
        ended = found->second.back ();
        found->second.pop_back ();
        // Erasing an empty stack keeps the map from keeping an entry for every thread that ever
        // opened a context.
        if (found->second.empty ())
            openContexts.erase (found);
    }
    // Released outside the lock; when a parent still holds it, the context lives on and stays
    // readable through the parent's getChild.
    ended->release ();
    return kResultOk;
}

IErrorContext* ErrorHandler::getContext ()
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = openContexts.find (std::this_thread::get_id ());
    if (found == openContexts.end () || found->second.empty ())
        return nullptr;
    // Answered without a new reference; it stays alive until this thread's endContext.
    return found->second.back ();
}

int32 ErrorHandler::countPending ()
{
    std::lock_guard<std::mutex> guard (lock);
    return static_cast<int32> (pending.size ());
}

bool ErrorHandler::getPendingEvent (int32 index, ErrorEvent& event)
{
    std::lock_guard<std::mutex> guard (lock);
    if (index < 0 || index >= static_cast<int32> (pending.size ()))
        return false;
    // Copied out rather than pointed to, since a full queue drops its front and would move what a
    // pointer named.
    event = pending[static_cast<size_t> (index)];
    return true;
}

void ErrorHandler::clearPending ()
{
    std::lock_guard<std::mutex> guard (lock);
    pending.clear ();
}

} // namespace Tyx
