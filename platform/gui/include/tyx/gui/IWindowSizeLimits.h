#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// How small and how large the user may make a window, in pixels; 0 leaves a side without a limit.
struct WindowSizeLimits
{
    int32 minWidth = 0;
    int32 minHeight = 0;
    int32 maxWidth = 0;
    int32 maxHeight = 0;
};

/// The size limits of a window (queried from the IWindow). Headless: kept and answered, nothing else.
class IWindowSizeLimits : public IUnknown
{
public:
    virtual void getSizeLimits (WindowSizeLimits& limits) = 0;
    virtual void setSizeLimits (const WindowSizeLimits& limits) = 0;

    static constexpr UIDBytes iid = uidFromText ("{8b1f3c52-6d0e-4a97-b2c4-5e71a9d03f18}");
};

} // namespace Tyx
