#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// Severities of error events, mildest first.
enum ErrorSeverity : int32
{
    kSeverityInformation = 0,
    kSeverityWarning = 1,
    kSeverityError = 2,
    kSeverityCritical = 3
};

/// One reported error, as the framework hands it to the error handler.
struct ErrorEvent
{
    int32 severity = kSeverityError;
    String message;
    int32 code = 0;
    int32 year = 1900;                  ///< when it happened; the framework leaves 1900-01-01 00:00:00.000
    int32 month = 1;
    int32 day = 1;
    int32 hour = 0;
    int32 minute = 0;
    int32 second = 0;
    int32 millisecond = 0;
    String source;                      ///< where it happened, when the reporter says so
    String details;                     ///< more text for the curious
    int32 flags = 0;
};

/// The events collected while a context was open, and the contexts opened inside it.
class IErrorContext : public IUnknown
{
public:
    virtual int32 countEvents () = 0;
    /// The event at an index in reporting order, or null; valid as long as the context.
    virtual const ErrorEvent* getEvent (int32 index) = 0;
    virtual int32 countChildren () = 0;
    /// A context opened inside this one (borrowed; lives as long as this one), or null.
    virtual IErrorContext* getChild (int32 index) = 0;

    static constexpr UIDBytes iid = uidFromText ("{8f5c2d17-4b6a-4e09-a3d8-1c97e0b25f64}");
};

/// Collects error events. A context opened with beginContext gathers what the same thread reports until
/// endContext; an event reported outside every context is kept as pending (the newest 100) and logged.
class IErrorHandler : public IUnknown
{
public:
    virtual tresult report (const ErrorEvent& event) = 0;
    /// Opens a context on the calling thread, inside the one open there (if any).
    virtual tresult beginContext () = 0;
    /// Closes the calling thread's innermost context; kResultFalse when none is open.
    virtual tresult endContext () = 0;
    /// The calling thread's innermost open context (borrowed; retain it to keep it after endContext), or null.
    virtual IErrorContext* getContext () = 0;
    /// The number of pending events (reported outside every context).
    virtual int32 countPending () = 0;
    /// Copies a pending event, oldest first; false outside 0..count-1.
    virtual bool getPendingEvent (int32 index, ErrorEvent& event) = 0;
    /// Forgets the pending events.
    virtual void clearPending () = 0;

    static constexpr UIDBytes iid = uidFromText ("{2a7e9c40-5f13-4b8d-96e2-d04b81f3a7c5}");
};

} // namespace Tyx
