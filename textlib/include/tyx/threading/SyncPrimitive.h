#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx::Threading {

/// A lock or event made by class ID: by the system module in the program, natively in the text library.
/// An operation a primitive does not support answers kNotImplemented and does nothing.
class ISyncPrimitive : public IUnknown
{
public:
    virtual bool isValid () = 0;
    virtual const char* getName () = 0;
    virtual tresult lock () = 0;
    virtual bool tryLock () = 0;                    ///< true when the lock was taken
    virtual tresult unlock () = 0;
    virtual tresult signal () = 0;
    virtual tresult reset () = 0;
    virtual bool wait (uint32 milliseconds) = 0;    ///< true when the time ran out, false when signalled

    static constexpr UIDBytes iid = uidFromText ("{5a0bd3c1-4c58-4d1e-9d52-8f0f9a6c31a7}");
};

inline constexpr UIDBytes kCriticalSectionClass = uidFromText ("{d50316c0-6c0a-455b-9b0c-5a22490fb18e}");
inline constexpr UIDBytes kSignalClass = uidFromText ("{52eea740-69b0-4682-b608-092aeffe2945}");
inline constexpr UIDBytes kMutexClass = uidFromText ("{39f04d49-d87c-4ba4-816f-76656929289a}");

inline constexpr uint32 kWaitForever = 0xffffffffu;

/// Signal creation flags.
enum SignalFlags : int32
{
    kManualReset = 1 << 0,
    kInitiallySet = 1 << 1
};

} // namespace Tyx::Threading
