#pragma once

#include "app/dragdrop/DragHandler.h"

namespace Tyx {

class IDragFeedbackProvider;

/// Shows one line of text next to the pointer that a provider gives for each position; the sprite is made at
/// the first move and resized as the text changes.
class DragFeedback : public DragHandler
{
public:
    /// The provider is not retained: its owner keeps it alive for the drag.
    DragFeedback (IDragFeedbackProvider* provider, IView* view);
    DragFeedback (IDragFeedbackProvider* provider, UserControl* control);

    // IDragHandler
    bool dragOver (const DragEvent& event) override;

private:
    IDragFeedbackProvider* provider;
    bool spriteTried = false;   ///< the line is added once, even when no sprite could be made of it
};

} // namespace Tyx
