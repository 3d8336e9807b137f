/*
 * Collects lines of icon and text into a sprite drawable and turns them into a sprite on the
 * builder's view. getDrawable makes the drawable when it is first needed, taking font, colors,
 * background, margin, spacing and border from the theme's sprite style, or fixed defaults when
 * there is no style. createSprite lays the drawable out, hands it to a new sprite and lets go of
 * it. replaceItemText later changes a line inside a live sprite and fits the sprite to the new
 * text.
 */
#include "app/dragdrop/DragSpriteBuilder.h"

#include "app/controls/CreateInstance.h"
#include "app/controls/ViewBox.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IVisualStyle.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/base/Saturating.h"

namespace Tyx {

DragSpriteBuilder::DragSpriteBuilder (IView* view) : font (Font::getDefaultFont ()), view (view) {}

StandardSpriteDrawable* DragSpriteBuilder::getDrawable ()
{
    // Without a view no drawable is made, so every line that is added is dropped.
    if (!view)
        return nullptr;
    if (drawable)
        return drawable;

    ITheme* theme = ViewBox (view).getTheme ();
    IVisualStyle* style = theme ? theme->getVisualStyle ("Standard.Sprite") : nullptr;
    drawable = makeAuto<StandardSpriteDrawable> ();

    const Color black;
    const Color white (255, 255, 255);
    // The builder's own font and brush are replaced here, so lines added without a font or brush
    // of their own use the style's.
    font = Font (style ? style->getFont ("textfont", Font::getDefaultFont ().getDescription ())
                       : Font::getDefaultFont ().getDescription ());
    textBrush.color = style ? style->getColor ("textcolor", black) : black;
    drawable->setBackgroundColor (style ? style->getColor ("backcolor", white) : white);
    drawable->setBackgroundImage (style ? style->getImage ("background") : nullptr);
    // A theme may hold any number: saturated, as every metric of a theme is.
    drawable->setMargin (truncateToInt32 (style ? style->getMetric ("margin", 3.0f) : 3.0f));
    drawable->setSpacing (truncateToInt32 (style ? style->getMetric ("spacing", 2.0f) : 2.0f));
    drawable->setBorder (style ? style->getMetric ("border", 0.0f) : 0.0f,
                         style ? style->getColor ("bordercolor", black) : black);
    return drawable;
}

void DragSpriteBuilder::addItem (IImage* icon, const String& text, int32 order, const Font* itemFont,
                                 const SolidBrush* brush)
{
    StandardSpriteDrawable* target = getDrawable ();
    if (!target)
        return;
    // A null font or brush means the builder's current one.
    target->addItem (icon, text, order, itemFont ? *itemFont : font, brush ? *brush : textBrush);
}

void DragSpriteBuilder::addItem (const String& text, int32 order, const Font* itemFont, const SolidBrush* brush)
{
    addItem (nullptr, text, order, itemFont, brush);
}

void DragSpriteBuilder::addHeader (IImage* icon, const String& text, int32 order)
{
    // Taken before the line makes the drawable, which may bring the style's font.
    Font headerFont = font;
    headerFont.setBold (true);
    addItem (icon, text, order, &headerFont, nullptr);
}

void DragSpriteBuilder::addHeader (const String& text, int32 order)
{
    addHeader (nullptr, text, order);
}

int32 DragSpriteBuilder::getMaxOrder ()
{
    StandardSpriteDrawable* target = getDrawable ();
    return target ? target->getMaxOrder () : 0;
}

AutoPtr<ISprite> DragSpriteBuilder::createSprite ()
{
    if (!view)
        return AutoPtr<ISprite> ();
    AutoPtr<ISprite> sprite = createInstance<ISprite> (kSpriteClass);
    StandardSpriteDrawable* target = getDrawable ();
    if (!sprite || !target)
        return AutoPtr<ISprite> ();
    // Layout runs before the size is read, so the sprite's rectangle matches its lines.
    target->prepareLayout ();
    if (sprite->setup (view, Rect (0, 0, target->getWidth (), target->getHeight ()), target) != kResultOk)
        return AutoPtr<ISprite> ();
    // After a successful setup the builder lets go of its drawable, and a later line makes
    // getDrawable build a new, empty one.
    drawable.release ();
    return sprite;
}

void DragSpriteBuilder::replaceItemText (ISprite* sprite, int32 index, const String& text)
{
    if (!sprite)
        return;
    UnknownPtr<IStandardSpriteDrawable> own = sprite->getDrawable ();
    if (!own)
        return;
    StandardSpriteDrawable& target = own->getSpriteDrawable ();
    // When the drawable reports no change, the sprite is left as it is.
    if (!target.replaceItemText (index, text))
        return;
    const Rect current = sprite->getSize ();
    // The top-left corner stays and only the width and height follow the text. A sprite at
    // (10,20,110,40) whose text is now 130 wide becomes (10,20,140,40) and is resized; an
    // unchanged size is only refreshed.
    const Rect wanted (current.left, current.top, current.left + target.getWidth (), current.top + target.getHeight ());
    if (wanted == current)
        sprite->refresh ();
    else
        sprite->resize (wanted);
}

} // namespace Tyx
