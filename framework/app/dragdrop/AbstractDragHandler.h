#pragma once

#include "tyx/app/gui/IDragHandler.h"
#include "tyx/app/gui/Point.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/ISprite.h"

namespace Tyx {

/// Gives every IDragHandler operation its default and keeps the feedback sprite that follows the pointer.
/// queryInterface, retain and release are the embedding class's (DragHandler).
class AbstractDragHandler : public IDragHandler
{
public:
    // IDragHandler
    bool dragEnter (const DragEvent& event) override;      ///< moves the sprite; true
    bool dragOver (const DragEvent& event) override;       ///< moves the sprite; true
    bool dragLeave (const DragEvent& event) override;      ///< hides the sprite; true
    bool drop (const DragEvent& event) override;           ///< hides the sprite; true
    bool afterDrop (const DragEvent& event) override;      ///< true
    bool hasVisualFeedback () override { return sprite != nullptr; }
    bool isNullHandler () override { return false; }
    bool isTargetActive () override { return true; }

    virtual ~AbstractDragHandler ();                       ///< hides and releases the sprite

    /// Moves the sprite to the pointer plus the offset and shows it.
    void moveSprite (const DragEvent& event);
    ISprite* getSprite () const { return sprite; }                 ///< borrowed; or null
    const Point& getSpriteOffset () const { return spriteOffset; } ///< added to the pointer

protected:
    AbstractDragHandler () = default;

    void hideSprite ();

    AutoPtr<ISprite> sprite;
    Point spriteOffset;
};

} // namespace Tyx
