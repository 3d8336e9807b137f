#pragma once

// The drawing records the framework hands to the graphics port and the graphics helper.

#include "tyx/app/gui/Color.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// A line style: the framework passes style 0.
struct Pen
{
    int32 style = 0;        ///< 0 solid
    Color color;            ///< the line colour
    float width = 1.0f;     ///< in pixels
};

/// A fill of one colour: the framework passes style 0.
struct SolidBrush
{
    int32 style = 0;        ///< 0 solid
    Color color;            ///< the fill colour
};

/// How an image is painted.
struct ImageMode
{
    int32 mode = 0;         ///< 0 normal; other values are passed through
    float opacity = 1.0f;   ///< 0..1
};

/// A font: its face name and three numbers.
struct FontDescription
{
    /// Bits of style.
    enum Style : int32
    {
        kBold = 1 << 0,
        kItalic = 1 << 1,
        kUnderline = 1 << 2
    };

    String face;            ///< the family name ("Lucida Grande")
    float size = 11.0f;     ///< in points
    int32 style = 0;        ///< Style bits
    int32 smoothing = 0;    ///< 0 the system's choice; passed through

    bool operator== (const FontDescription& other) const    ///< all four fields equal
    {
        return face == other.face && size == other.size && style == other.style && smoothing == other.smoothing;
    }
};

/// Alignment of text in a rectangle: the Rect alignment bits (low four horizontal, next four vertical).
enum TextAlignment : int32
{
    kAlignCenter = 0x00,
    kAlignLeft = 0x01,
    kAlignRight = 0x02,
    kAlignTop = 0x10,
    kAlignBottom = 0x20
};

/// Drawing modes of the graphics port.
enum GraphicsMode : int32
{
    kAntiAlias = 1 << 0
};

} // namespace Tyx
