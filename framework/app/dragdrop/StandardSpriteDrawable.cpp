/*
 * Builds and paints the picture of a drag sprite. Lines arrive already measured and are kept
 * sorted by key; prepareLayout may put a large copy of a lone icon in front, layout places every
 * line and sums the size with margins, and draw paints the background and then each line offset by
 * the margin. replaceItemText edits one line and lays out again, so width and height stay current
 * after each change.
 */
#include "app/dragdrop/StandardSpriteDrawable.h"

#include "tyx/gui/IGraphics.h"

#include <algorithm>

namespace Tyx {

StandardSpriteDrawable::Item::Item (IImage* newIcon, const String& text, const Font& font, const SolidBrush& brush)
    : text (text), font (font), brush (brush)
{
    // Shared, so the line holds its own reference to the icon; a null icon leaves the line without
    // one.
    icon.share (newIcon);
}

void StandardSpriteDrawable::Item::measure ()
{
    // The text's size; an icon widens it by its size plus a 2-pixel gap and makes it at least as
    // tall as the icon, e.g. a text 60 wide and 14 high with a small icon becomes 78 wide and 16
    // high.
    rect = Font::measureString (text, font);
    if (icon)
    {
        const int32 size = getIconSize ();
        rect.right += size + 2;
        rect.bottom = std::max (rect.bottom, rect.top + size);
    }
}

StandardSpriteDrawable::StandardSpriteDrawable ()
{
    // A zero-width pen means no border is drawn until setBorder gives one.
    borderPen.width = 0.0f;
}

tresult StandardSpriteDrawable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDrawable> (this, iid, object) || answerInterface<IStandardSpriteDrawable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const StandardSpriteDrawable::Item* StandardSpriteDrawable::getItem (int32 index) const
{
    if (index < 0 || index >= countItems ())
        return nullptr;
    return items[static_cast<size_t> (index)];
}

void StandardSpriteDrawable::setBorder (float borderWidth, const Color& color)
{
    borderPen.width = borderWidth;
    borderPen.color = color;
}

void StandardSpriteDrawable::addItem (IImage* icon, const String& text, int32 order, const Font& font,
                                      const SolidBrush& brush)
{
    auto item = makeAuto<Item> (icon, text, font, brush);
    item->measure ();
    item->order = order;
    // Keys arriving in rising order are appended; a smaller key is inserted before the first line
    // with a greater key, so lines with equal keys keep the order they were added in, and maxOrder
    // only ever rises.
    if (maxOrder > order)
    {
        auto after = std::find_if (items.begin (), items.end (), [order] (const AutoPtr<Item>& line) { return line->order > order; });
        items.insert (after, item);
    }
    else
    {
        maxOrder = order;
        items.push_back (item);
    }
}

void StandardSpriteDrawable::prepareLayout ()
{
    int32 headers = 0;
    int32 others = 0;
    IImage* icon = nullptr;
    // Only the first three lines are classified; with more than three lines the test below fails
    // anyway.
    const size_t looked = std::min<size_t> (items.size (), 3);
    for (size_t i = 0; i < looked; i++)
    {
        if (items[i]->isHeader ())
            headers++;
        else
        {
            others++;
            // When others ends at 1, this is the icon of the one non-header line.
            icon = items[i]->icon;
        }
    }
    // Example: a header and one item with an icon give headers 1 and others 1, so the item's icon
    // moves into a new line in front.
    if (items.size () <= 3 && headers <= 1 && others == 1 && icon)
    {
        AutoPtr<IImage> large;
        // The extra reference keeps the icon alive while the lines drop theirs.
        large.share (icon);
        for (auto& line : items)
            if (line->icon)
            {
                line->icon.release ();
                line->measure ();
            }
        SolidBrush black;
        auto iconLine = makeAuto<Item> (large, String (), Font::getDefaultFont (), black);
        // The next line starts to the right of the large icon, so a header sits beside it and
        // later lines stack below that header.
        iconLine->flags = kLargeIcon | kNextToTheRight;
        iconLine->order = kIconLineOrder;
        iconLine->measure ();
        items.insert (items.begin (), iconLine);
    }
    layout ();
}

void StandardSpriteDrawable::layout ()
{
    Point position;
    // Lines are placed from (0, 0); the size is the furthest right and bottom edge any line
    // reaches.
    width = height = 0;
    for (auto& line : items)
    {
        line->rect.moveTo (position);
        width = std::max (width, line->rect.right);
        height = std::max (height, line->rect.bottom);
        if (line->flags & kNextToTheRight)
            position = Point (line->rect.right + spacing, line->rect.top);
        else
            position = Point (line->rect.left, line->rect.bottom + spacing);
    }
    // An empty drawable stays 0 by 0 instead of growing to just its margins; lines reaching 100 by
    // 40 with margin 3 give 106 by 46.
    if (width != 0 || height != 0)
    {
        const auto margins = static_cast<int32> (2.0 * margin);
        width += margins;
        height += margins;
    }
}

bool StandardSpriteDrawable::replaceItemText (int32 index, const String& text)
{
    // Leading lines with keys at or below the icon line's key are skipped, so index 0 still means
    // the first caller line after prepareLayout inserted the large icon.
    int32 iconLines = 0;
    for (const auto& line : items)
    {
        if (line->order > kIconLineOrder)
            break;
        iconLines++;
    }
    if (index < 0 || index >= countItems () - iconLines)
        return false;
    index += iconLines;
    Item& line = *items[static_cast<size_t> (index)];
    // A change only in letter case counts as no change and returns false, so the caller neither
    // resizes nor repaints.
    if (line.text.compare (text, false) == 0)
        return false;
    line.text = text;
    line.measure ();
    layout ();
    return true;
}

void StandardSpriteDrawable::draw (const DrawArgs& args)
{
    IGraphics* graphics = args.graphics;
    // The clip rectangle limits painting when given; otherwise the whole target is painted.
    const Rect* update = args.clip ? args.clip : args.target;
    if (!graphics || !update)
        return;
    // A background image is stretched over the full laid-out size and replaces both fill and
    // border.
    if (backImage)
        graphics->drawImageRect (backImage, Rect (0, 0, backImage->getWidth (), backImage->getHeight ()),
                                 Rect (0, 0, width, height), nullptr);
    else
    {
        graphics->fillRect (*update, backBrush);
        if (borderPen.width > 0.0f)
            graphics->frameRect (*update, borderPen);
    }
    for (const auto& line : items)
    {
        Rect r = line->rect;
        // Layout coordinates start at 0, so each line is shifted by the margin to keep the frame
        // free.
        r.moveTo (Point (r.left + margin, r.top + margin));
        if (line->icon)
        {
            const int32 size = line->getIconSize ();
            graphics->drawImageRect (line->icon, Rect (0, 0, line->icon->getWidth (), line->icon->getHeight ()),
                                     Rect (r.left, r.top, r.left + size, r.top + size), nullptr);
            // The text starts after the icon and the same 2-pixel gap that measure added.
            r.left += size + 2;
        }
        graphics->drawText (r, line->text, line->font.getDescription (), line->brush, kAlignLeft);
    }
}

} // namespace Tyx
