/*
 * Helpers that draw parts of an item-model cell into the rectangle of an ItemDrawInfo: icons,
 * check boxes, buttons, text lines, bars and image frames. Each takes the theme from the cell
 * view's attribute; without one, images go straight to the graphics port, check boxes and button
 * frames are left out and theme metrics count as 0. Most shapes are centred in info.rect, text
 * colour comes from the cell style's brush with its alpha set by the enabled state, and a popup
 * selector can be run for a parameter under the cell.
 */
#include "app/models/ItemModelPainter.h"

#include "app/controls/CreateInstance.h"
#include "app/controls/Font.h"
#include "app/params/ParamMath.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IImageFrames.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemePainter.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/strings/String.h"

#include <algorithm>

namespace Tyx {

namespace {

// The frame names of filmstrip images that every theme knows.
constexpr char kNormalFrame[] = "normal";
constexpr char kPressedFrame[] = "pressed";

/// The theme of the cell's view (borrowed by the view), or null.
UnknownPtr<ITheme> themeOf (const ItemDrawInfo& info)
{
    Variant value;
    if (!info.view || !info.view->getAttribute (value, kAttrTheme))
        return {};
    // Null when the attribute's object does not answer ITheme.
    return UnknownPtr<ITheme> (value.getObject ());
}

int32 metricOf (ITheme* theme, int32 metric)
{
    return theme ? theme->getMetric (metric) : 0;
}

/// An image at the position through the theme's image painter, else straight through the port.
void paintImage (const ItemDrawInfo& info, ITheme* theme, IImage* image, const Point& position, float opacity)
{
    if (!info.graphics || !image)
        return;
    // Both paths take the opacity; the theme's drawImage chooses how to apply it.
    if (theme)
        theme->drawImage (*info.graphics, image, position, opacity);
    else
    {
        const ImageMode mode {0, opacity};
        info.graphics->drawImage (image, &position, &mode);
    }
}

/// A rectangle of the image's size centred in the cell.
Rect centredImageRect (IImage& image, const Rect& cell)
{
    // Example: a 16x16 image in the cell (0, 0, 100, 20) lands at left 42, top 2.
    Rect rect (0, 0, image.getWidth (), image.getHeight ());
    rect.centerH (cell);
    rect.centerV (cell);
    return rect;
}

void selectFrame (IImage& image, const char* name)
{
    // An image without frames keeps drawing as it is.
    if (UnknownPtr<IImageFrames> frames (&image); frames)
        frames->setCurrentFrame (frames->getFrameIndex (name));
}

int32 visualState (bool enabled)
{
    return enabled ? IThemePainter::kNormal : IThemePainter::kDisabled;
}

void fillPart (IGraphics& graphics, const Rect& rect, const Color& color)
{
    // An empty part is skipped, so a bar at fraction 0 or 1 fills only one colour.
    if (!rect.isEmpty ())
        graphics.fillRect (rect, SolidBrush {0, color});
}

} // namespace

void ItemModelPainter::drawIcon (const ItemDrawInfo& info, IImage* image, bool enabled)
{
    if (!image)
        return;
    UnknownPtr<ITheme> theme = themeOf (info);
    // Disabled icons are drawn at kDisabledOpacity, not greyed.
    paintImage (info, theme, image, centredImageRect (*image, info.rect).getLeftTop (),
                enabled ? 1.f : kDisabledOpacity);
}

void ItemModelPainter::drawIconWithOverlay (const ItemDrawInfo& info, IImage* image, IImage* overlay, bool enabled)
{
    if (!image)
        return;
    UnknownPtr<ITheme> theme = themeOf (info);
    // The normal frame is chosen before drawing, so a frame left pressed elsewhere does not show
    // here.
    selectFrame (*image, kNormalFrame);
    const Rect rect = centredImageRect (*image, info.rect);
    paintImage (info, theme, image, rect.getLeftTop (), enabled ? 1.f : kDisabledOpacity);
    if (overlay)
        paintImage (info, theme, overlay,
                    Point {rect.right - overlay->getWidth (), rect.bottom - overlay->getHeight ()}, 1.f);
}

void ItemModelPainter::drawCheckBox (const ItemDrawInfo& info, bool checked, bool enabled)
{
    UnknownPtr<ITheme> theme = themeOf (info);
    UnknownPtr<IThemePainter> painter (theme.get ());
    if (!painter || !info.graphics)
        return;
    // The box side is the theme's check-box metric, centred in the cell.
    const int32 side = metricOf (theme, kCheckBoxSizeMetric);
    Rect box (0, 0, side, side);
    box.centerH (info.rect);
    box.centerV (info.rect);
    const int32 state = (checked ? IThemePainter::kChecked : 0) | IThemePainter::kBoxFrame;
    painter->drawCheckBox (*info.graphics, box, state, visualState (enabled));
}

void ItemModelPainter::measureButton (Rect& rect, const ItemDrawInfo& info, const String& text)
{
    UnknownPtr<ITheme> theme = themeOf (info);
    // No text or no graphics counts as width 0.
    const int32 textWidth = text.isEmpty () || !info.graphics ? 0 : info.graphics->getTextWidth (text, info.style.font);
    // Text plus padding on both sides, but no less than the minimum width: text 40, padding 6 and
    // minimum 60 give 60.
    const int32 width =
        std::max (textWidth + 2 * metricOf (theme, kButtonPaddingMetric), metricOf (theme, kButtonMinWidthMetric));
    rect = Rect (0, 0, width, metricOf (theme, kButtonHeightMetric));
    rect.centerH (info.rect);
    rect.centerV (info.rect);
}

void ItemModelPainter::drawButton (const ItemDrawInfo& info, const String& text, bool enabled)
{
    if (!info.graphics)
        return;
    Rect rect;
    measureButton (rect, info, text);
    UnknownPtr<ITheme> theme = themeOf (info);
    if (UnknownPtr<IThemePainter> painter (theme.get ()); painter)
        painter->drawButtonFrame (*info.graphics, rect, visualState (enabled));
    if (text.isEmpty ())
        return;
    // The frame is drawn first so the text lies over it, centred in the measured button rectangle.
    Color color;
    getTextColor (color, info, enabled);
    info.graphics->drawText (rect, text, info.style.font, SolidBrush {0, color}, kAlignCenter);
}

void ItemModelPainter::getTextColor (Color& color, const ItemDrawInfo& info, bool enabled)
{
    // Only a brush of style 0 gives its colour; other styles fall back to black. The alpha is
    // replaced in both cases.
    color = info.style.textBrush.style == 0 ? info.style.textBrush.color : Color (0, 0, 0);
    color.alpha = enabled ? 255 : kDisabledAlpha;
}

void ItemModelPainter::drawText (const ItemDrawInfo& info, const String& text, int32 alignment, bool enabled,
                                 int32 extraFontStyle)
{
    if (!info.graphics)
        return;
    FontDescription font = info.style.font;
    // Extra style bits are added to the cell font, never removed from it.
    font.style |= extraFontStyle;
    Color color;
    getTextColor (color, info, enabled);
    info.graphics->drawText (info.rect, text, font, SolidBrush {0, color}, alignment);
}

void ItemModelPainter::drawTruncatedText (const ItemDrawInfo& info, const String& text, bool enabled,
                                          int32 extraFontStyle)
{
    FontDescription font = info.style.font;
    font.style |= extraFontStyle;
    // The text is shortened to the cell width with the extra style applied; drawText applies the
    // same bits again, so the drawn font matches the measured one.
    drawText (info, Font::shortenString (text, info.rect.getWidth (), Font (font)), kAlignLeft, enabled,
              extraFontStyle);
}

int32 ItemModelPainter::splitTwoLines (Rect& upper, Rect& lower, const ItemDrawInfo& info)
{
    const Rect& cell = info.rect;
    // A 2-pixel margin at the top and the bottom, the rest split in two equal lines: a cell of
    // height 40 gives lines from top+2 to top+20 and from top+20 to top+38; with an odd height,
    // one pixel stays unused below. The split line's y is returned.
    const int32 half = (cell.getHeight () - 4) / 2;
    upper = Rect (cell.left, cell.top + 2, cell.right, cell.top + 2 + half);
    lower = Rect (cell.left, upper.bottom, cell.right, upper.bottom + half);
    return upper.bottom;
}

void ItemModelPainter::drawTwoLines (const ItemDrawInfo& info, const String& first, const String& second, bool enabled,
                                     int32 extraFontStyle)
{
    ItemDrawInfo line = info;
    Rect upper, lower;
    splitTwoLines (upper, lower, info);
    if (!first.isEmpty ())
    {
        line.rect = upper;
        // The first line is bold on top of the extra style.
        drawTruncatedText (line, first, enabled, extraFontStyle | FontDescription::kBold);
    }
    if (!second.isEmpty ())
    {
        line.rect = lower;
        drawTruncatedText (line, second, enabled, extraFontStyle);
    }
}

void ItemModelPainter::drawVerticalBar (IGraphics& graphics, const Rect& rect, const Color& background,
                                        const Color& bar, int32 inset, float fraction)
{
    const Rect inner (rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset);
    // The fraction scales the inner height, is truncated and clamped to 0 to the height, so values
    // outside 0 to 1 fill nothing or all: inner height 50 at 0.3 gives 15, at 1.5 gives 50. A
    // negative inner height counts as 0.
    const int32 height = std::clamp (ParamMath::truncateToInt32 (inner.getHeight () * static_cast<double> (fraction)),
                                     0, std::max (inner.getHeight (), 0));
    // The bar grows upwards from the inner bottom, the background fills what is left above.
    const int32 split = inner.bottom - height;
    fillPart (graphics, Rect (inner.left, split, inner.right, inner.bottom), bar);
    fillPart (graphics, Rect (inner.left, inner.top, inner.right, split), background);
}

void ItemModelPainter::drawHorizontalBar (IGraphics& graphics, const Rect& rect, const Color& background,
                                          const Color& bar, int32 inset, float fraction)
{
    const Rect inner (rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset);
    const int32 width = std::clamp (ParamMath::truncateToInt32 (inner.getWidth () * static_cast<double> (fraction)), 0,
                                    std::max (inner.getWidth (), 0));
    // The bar grows rightwards from the inner left edge.
    const int32 split = inner.left + width;
    fillPart (graphics, Rect (inner.left, inner.top, split, inner.bottom), bar);
    fillPart (graphics, Rect (split, inner.top, inner.right, inner.bottom), background);
}

void ItemModelPainter::drawImageFrame (const ItemDrawInfo& info, IImage* image, bool pressed)
{
    if (!image)
        return;
    // The pressed frame when pressed, else the normal one; the image is centred at full opacity.
    selectFrame (*image, pressed ? kPressedFrame : kNormalFrame);
    UnknownPtr<ITheme> theme = themeOf (info);
    paintImage (info, theme, image, centredImageRect (*image, info.rect).getLeftTop (), 1.f);
}

bool ItemModelPainter::runPopupSelector (IParameter* parameter, const ItemDrawInfo& info)
{
    AutoPtr<IPopupSelector> selector = createInstance<IPopupSelector> (kPopupSelectorClass);
    // A missing selector or parameter answers false; otherwise the answer is the popup's.
    if (!selector || !parameter)
        return false;
    UnknownPtr<ITheme> theme = themeOf (info);
    selector->setTheme (theme);
    // The popup opens at the cell's bottom-left corner, in the cell view, with the cell's theme.
    return selector->popup (parameter, info.view, Point {info.rect.left, info.rect.bottom}, Point {0x7FFF, 0x7FFF});
}

} // namespace Tyx
