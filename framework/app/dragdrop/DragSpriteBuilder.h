#pragma once

#include "app/controls/Font.h"
#include "app/dragdrop/StandardSpriteDrawable.h"
#include "tyx/gui/ISprite.h"

namespace Tyx {

class IView;

/// Collects the lines of a drag sprite (headers, items with icons) and turns them into a sprite of the GUI
/// module over a view, styled by the theme's visual style "Standard.Sprite". Without a view it makes nothing,
/// and the drag goes on without feedback.
class DragSpriteBuilder
{
public:
    explicit DragSpriteBuilder (IView* view = nullptr);    ///< the default font, opaque black text
    ~DragSpriteBuilder () = default;
    DragSpriteBuilder (const DragSpriteBuilder&) = delete;
    DragSpriteBuilder& operator= (const DragSpriteBuilder&) = delete;

    /// The drawable the lines go to, made (and the style read) on first use; null without a view.
    StandardSpriteDrawable* getDrawable ();
    /// A line; a missing font or brush is the builder's.
    void addItem (IImage* icon, const String& text, int32 order, const Font* font = nullptr,
                  const SolidBrush* brush = nullptr);
    void addItem (const String& text, int32 order, const Font* font = nullptr, const SolidBrush* brush = nullptr);
    /// A line in the builder's font made bold.
    void addHeader (IImage* icon, const String& text, int32 order);
    void addHeader (const String& text, int32 order);
    /// The highest key so far: -1 for no lines, 0 without a view.
    int32 getMaxOrder ();
    /// The sprite showing the lines, or null without a view or sprite class; the sprite then holds the
    /// drawable, and lines added afterwards start a new one.
    AutoPtr<ISprite> createSprite ();
    /// Where the sprite sits relative to the pointer: 30 pixels below it.
    Point getOffset () const { return Point (0, 30); }

    /// Changes the text of a line of the sprite's drawable and resizes the sprite to it, or asks it to paint
    /// again when the size stayed. Nothing for a drawable of another kind, a line past the last, or the same
    /// text in other letter case.
    static void replaceItemText (ISprite* sprite, int32 index, const String& text);

    IView* getView () const { return view; }                   ///< borrowed
    const Font& getFont () const { return font; }              ///< for lines without a font of their own
    const SolidBrush& getTextBrush () const { return textBrush; } ///< for lines without a brush of their own

private:
    Font font;
    SolidBrush textBrush;
    AutoPtr<StandardSpriteDrawable> drawable;
    IView* view;        ///< not retained: the view outlives its drag handlers
};

} // namespace Tyx
