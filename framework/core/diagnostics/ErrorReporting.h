#pragma once

#include "tyx/system/IErrorHandler.h"

namespace Tyx {

/// Reports an error (severity 2, the default time) to the error handler.
void reportError (const String& message, int32 code);
/// Reports a ready event to the error handler unchanged.
void reportErrorEvent (const ErrorEvent& event);

/// Collects the errors reported on this thread while the scope is open into a context of their own.
class ErrorContextScope
{
public:
    ErrorContextScope ();       ///< opens a context and keeps it
    ~ErrorContextScope ();      ///< closes the context (what it collected stays readable until the scope ends)
    ErrorContextScope (const ErrorContextScope&) = delete;
    ErrorContextScope& operator= (const ErrorContextScope&) = delete;

    /// The context opened by the scope (borrowed), or null without an error handler.
    IErrorContext* getContext () const { return context; }

private:
    IErrorContext* context = nullptr;   ///< holds one reference
    bool opened = false;
};

/// The context holds at least one event; with recursive, also when a context inside it (at any depth) does.
bool hasErrors (IErrorContext* context, bool recursive);
/// The severity of the context's first event; without events and with recursive, 1 when a context inside it
/// answers non-zero; else 0.
int32 getFirstSeverity (IErrorContext* context, bool recursive);

} // namespace Tyx
