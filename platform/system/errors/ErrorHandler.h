#pragma once

#include "tyx/system/IErrorHandler.h"

#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Tyx {

class ILogger;

/// One error context: its events and the contexts opened inside it (retained).
class ErrorContext : public Unknown, public IErrorContext
{
public:
    ErrorContext () = default;
    ~ErrorContext () override;

    void addEvent (const ErrorEvent& event);        ///< may throw std::bad_alloc
    void addChild (ErrorContext* child);            ///< retains it; may throw std::bad_alloc

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IErrorContext
    int32 countEvents () override;
    const ErrorEvent* getEvent (int32 index) override;
    int32 countChildren () override;
    IErrorContext* getChild (int32 index) override;

private:
    std::mutex lock;
    std::deque<ErrorEvent> events;          ///< a deque, so handed-out events stay where they are
    std::vector<ErrorContext*> children;
};

/// The error handler: per-thread stacks of open contexts, and the pending events reported outside them.
class ErrorHandler : public Unknown, public IErrorHandler
{
public:
    static constexpr int32 kMaxPending = 100;

    explicit ErrorHandler (ILogger& logger);
    ~ErrorHandler () override;

    /// Closes every open context and forgets the pending events: the module's end.
    void clear ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IErrorHandler
    tresult report (const ErrorEvent& event) override;
    tresult beginContext () override;
    tresult endContext () override;
    IErrorContext* getContext () override;
    int32 countPending () override;
    bool getPendingEvent (int32 index, ErrorEvent& event) override;
    void clearPending () override;

private:
    ILogger& logger;
    std::mutex lock;
    std::unordered_map<std::thread::id, std::vector<ErrorContext*>> openContexts;   ///< one reference each
    std::deque<ErrorEvent> pending;
};

} // namespace Tyx
