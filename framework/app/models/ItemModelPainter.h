#pragma once

#include "tyx/app/gui/Color.h"
#include "tyx/gui/ItemDrawInfo.h"

namespace Tyx {

class IGraphics;
class IImage;
class IParameter;
class String;

/// Cell drawing in the look of the current theme, for item models: icons (dimmed when disabled), check boxes,
/// button-like cells, one- and two-line texts, proportion bars, image frames and a pop-up selector. The theme
/// is the one of the draw information's view (attribute 4); it keeps no state.
class ItemModelPainter
{
public:
    /// Theme metrics the painter reads (ITheme::getMetric).
    enum Metric : int32
    {
        kButtonPaddingMetric = 1,  ///< space left and right of a button's text
        kButtonMinWidthMetric = 2, ///< the narrowest button
        kButtonHeightMetric = 3,   ///< the height of a button
        kCheckBoxSizeMetric = 5    ///< the side of a check box
    };

    static constexpr float kDisabledOpacity = 0.5f; ///< of icons of disabled items
    static constexpr uint8 kDisabledAlpha = 127;    ///< of texts of disabled items

    /// The image centred in the cell, at half opacity when disabled.
    static void drawIcon (const ItemDrawInfo& info, IImage* image, bool enabled);
    /// The image's "normal" frame centred in the cell; the overlay (full opacity) in its bottom-right corner.
    static void drawIconWithOverlay (const ItemDrawInfo& info, IImage* image, IImage* overlay, bool enabled);
    /// A check box of the theme's size centred in the cell.
    static void drawCheckBox (const ItemDrawInfo& info, bool checked, bool enabled);
    /// The rectangle of a button with the text, centred in the cell.
    static void measureButton (Rect& rect, const ItemDrawInfo& info, const String& text);
    /// A button frame with the text centred in it.
    static void drawButton (const ItemDrawInfo& info, const String& text, bool enabled);
    /// The style's plain text colour (else black); alpha 127 when disabled, else 255.
    static void getTextColor (Color& color, const ItemDrawInfo& info, bool enabled);
    /// The text in the cell in the style's font, its style bits or-ed with the extra ones.
    static void drawText (const ItemDrawInfo& info, const String& text, int32 alignment, bool enabled,
                          int32 extraFontStyle = 0);
    /// The text shortened to the cell's width, aligned left.
    static void drawTruncatedText (const ItemDrawInfo& info, const String& text, bool enabled,
                                   int32 extraFontStyle = 0);
    /// Two lines inside the cell (2 pixels kept above); answers the coordinate where the lower one starts.
    static int32 splitTwoLines (Rect& upper, Rect& lower, const ItemDrawInfo& info);
    /// The first text in bold in the upper line, the second plain in the lower one; empty texts are skipped.
    static void drawTwoLines (const ItemDrawInfo& info, const String& first, const String& second, bool enabled,
                              int32 extraFontStyle = 0);
    /// A bar rising from the bottom of the rectangle shrunk by the inset; fraction 0..1 of its height.
    static void drawVerticalBar (IGraphics& graphics, const Rect& rect, const Color& background, const Color& bar,
                                 int32 inset, float fraction);
    /// A bar growing from the left of the rectangle shrunk by the inset; fraction 0..1 of its width.
    static void drawHorizontalBar (IGraphics& graphics, const Rect& rect, const Color& background, const Color& bar,
                                   int32 inset, float fraction);
    /// The image's "pressed" or "normal" frame centred in the cell.
    static void drawImageFrame (const ItemDrawInfo& info, IImage* image, bool pressed);
    /// Shows the list parameter's entries below the cell; true when the user chose one. False without a
    /// pop-up selector class.
    static bool runPopupSelector (IParameter* parameter, const ItemDrawInfo& info);
};

} // namespace Tyx
