#pragma once

#include "app/controls/Font.h"
#include "tyx/app/gui/IDrawable.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/Graphics.h"
#include "tyx/gui/IImage.h"

#include <algorithm>
#include <vector>

namespace Tyx {

class StandardSpriteDrawable;

/// The sprite drawable's own interface, so that code holding only a sprite's IDrawable can reach the lines
/// (and leaves any other drawable alone).
class IStandardSpriteDrawable : public IUnknown
{
public:
    virtual StandardSpriteDrawable& getSpriteDrawable () = 0;     ///< the object behind the interface

    static constexpr UIDBytes iid = uidFromText ("{0b7e5c9a-2f64-4d31-a8e3-97c1d2f05b46}");
};

/// The picture of a drag sprite: lines of an optional icon and a text, kept in the order of their keys, laid
/// out below one another (or to the right of a line that asks for it) inside a margin, and painted on a
/// background colour with an optional border, or on a background image.
class StandardSpriteDrawable : public Unknown, public IDrawable, public IStandardSpriteDrawable
{
public:
    /// Bits of a line's flags.
    enum ItemFlags : int32
    {
        kNextToTheRight = 1 << 0,  ///< the next line goes to the right of this one, not below
        kLargeIcon = 1 << 1        ///< the icon is 32 pixels instead of 16
    };

    static constexpr int32 kSmallIconSize = 16;
    static constexpr int32 kLargeIconSize = 32;
    static constexpr int32 kIconLineOrder = -100;  ///< the key of the large icon line put in front

    /// One line of the sprite.
    class Item : public Unknown
    {
    public:
        Item (IImage* icon, const String& text, const Font& font, const SolidBrush& brush);   ///< retains the icon

        const Rect& getRect () const { return rect; }          ///< its place once laid out, else its size at (0, 0)
        int32 getOrder () const { return order; }              ///< its sort key
        const String& getText () const { return text; }
        const Font& getFont () const { return font; }
        const SolidBrush& getBrush () const { return brush; }
        IImage* getIcon () const { return icon; }              ///< borrowed; or null
        int32 getFlags () const { return flags; }              ///< ItemFlags bits
        int32 getIconSize () const { return flags & kLargeIcon ? kLargeIconSize : kSmallIconSize; }
        bool isHeader () const { return font.isBold () && !icon; } ///< a bold line without an icon

    private:
        friend class StandardSpriteDrawable;

        void measure ();

        Rect rect;
        int32 order = 0;
        String text;
        Font font;
        SolidBrush brush;
        AutoPtr<IImage> icon;
        int32 flags = 0;
    };

    StandardSpriteDrawable ();     ///< black fill and border of width 0, margin 3, spacing 2, no lines

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDrawable
    void draw (const DrawArgs& args) override;     ///< paints the clip rectangle (else the target)
    float getOpacity () override { return 0.8f; }

    // IStandardSpriteDrawable
    StandardSpriteDrawable& getSpriteDrawable () override { return *this; }

    /// Adds a line measured in its font; it goes after every line whose key is not greater.
    void addItem (IImage* icon, const String& text, int32 order, const Font& font, const SolidBrush& brush);
    /// Puts a single icon of a single line in front, large, when the first lines are at most one header and
    /// that line; then lays the lines out.
    void prepareLayout ();
    /// Places the lines and computes the size.
    void layout ();
    /// Sets the text of a line (the large icon line in front does not count) and lays out again; false when there
    /// is no such line or the text is the same, ignoring letter case.
    bool replaceItemText (int32 index, const String& text);

    int32 getWidth () const { return width; }              ///< laid out, margins included
    int32 getHeight () const { return height; }            ///< laid out, margins included
    int32 getMaxOrder () const { return maxOrder; }        ///< the highest key; -1 while empty
    int32 countItems () const { return static_cast<int32> (items.size ()); }
    const Item* getItem (int32 index) const;               ///< borrowed; null outside 0..count-1

    void setBackgroundColor (const Color& color) { backBrush.color = color; }
    void setBackgroundImage (IImage* image) { backImage.share (image); }   ///< retained; it replaces fill and border
    void setBorder (float borderWidth, const Color& color);
    /// The largest margin or spacing, either way: the layout's sums of them stay far inside the integer range.
    static constexpr int32 kMaxGap = 0x10000;
    void setMargin (int32 value) { margin = std::clamp (value, -kMaxGap, kMaxGap); }
    void setSpacing (int32 value) { spacing = std::clamp (value, -kMaxGap, kMaxGap); }
    int32 getMargin () const { return margin; }
    int32 getSpacing () const { return spacing; }
    const SolidBrush& getBackgroundBrush () const { return backBrush; }
    const Pen& getBorderPen () const { return borderPen; }

private:
    SolidBrush backBrush;
    Pen borderPen;
    AutoPtr<IImage> backImage;
    int32 margin = 3;
    int32 spacing = 2;
    int32 width = 0;
    int32 height = 0;
    int32 maxOrder = -1;
    std::vector<AutoPtr<Item>> items;
};

} // namespace Tyx
