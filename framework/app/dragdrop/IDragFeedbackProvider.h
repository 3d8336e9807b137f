#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;
struct DragEvent;

/// Gives the one line of text a DragFeedback shows for the pointer's position (what a drop there would do).
class IDragFeedbackProvider : public IUnknown
{
public:
    virtual void getFeedbackText (String& text, const DragEvent& event) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9e4b1d07-6c2a-4f85-b3d9-71a0e5c82f13}");
};

} // namespace Tyx
