#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IView;

/// What a navigation asks for: the frame view that is to show the server from now on.
struct NavigationRequest
{
    IView* frame = nullptr; ///< borrowed for the call
};

/// An object that can show itself in a frame view that a navigation names (the browser does).
class INavigationServer : public IUnknown
{
public:
    /// Replaces the frame's views by the server's own and gives the frame the server's title; kResultOk, or
    /// kInvalidArgument without a frame.
    virtual tresult navigate (const NavigationRequest& request) = 0;

    static constexpr UIDBytes iid = uidFromText ("{4e2d8e45-47e6-4a92-b16f-0526feb6bfff}");
};

} // namespace Tyx
