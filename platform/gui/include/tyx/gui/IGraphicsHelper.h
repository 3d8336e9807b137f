#pragma once

#include "tyx/gui/Graphics.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGradient;
class IGraphics;
class IGraphicsPath;
class IImage;
class IStream;

/// Colours by name, fonts and text measuring; image formats, image files, bitmaps, paths and gradients.
///
/// Colour names: "#RRGGBB" (opaque), "#RRGGBBAA" (hexadecimal digits of either case) or a name of the fixed
/// table, ignoring letter case: black, white, red, green, blue, yellow, cyan, magenta, gray (grey), darkgray
/// (darkgrey), lightgray (lightgrey), orange and transparent.
///
/// Text metric of the headless module: every UTF-16 unit of a text is 0.6 times the font size wide and a line
/// is 1.25 times the font size high; the extent of a text is (0, 0, round (units * size * 0.6), round (size *
/// 1.25)), rounding halves away from zero.
class IGraphicsHelper : public IUnknown
{
public:
    /// Reads a colour name; false, and the colour unchanged, for a text it does not know.
    virtual bool colorFromName (const char* name, Color& color) = 0;
    /// Writes the colour's name ("#RRGGBB" when opaque, else "#RRGGBBAA") zero-terminated into the buffer.
    virtual void colorToName (const Color& color, uchar* buffer, int32 size) = 0;
    /// The font of plain text.
    virtual void getDefaultFont (FontDescription& font) = 0;
    /// The rectangle the text covers, from (0, 0).
    virtual void getTextExtent (Rect& extent, const String& text, const FontDescription& font) = 0;
    /// Cuts the text so it fits the width, ending it with "..." when something was cut.
    virtual void shortenText (String& text, int32 width, const FontDescription& font) = 0;
    /// The height of one line of text in the font.
    virtual int32 getLineHeight (const FontDescription& font) = 0;

    /// Largest width or height of an image read or made, and largest pixel count, so that a small file cannot
    /// claim a huge image.
    static constexpr int32 kMaxImageSide = 16384;
    static constexpr int64 kMaxImagePixels = 16 * 1024 * 1024;

    /// The image file formats: 0 "image/png" (read and written as PNG), 1 "image/jpeg" (listed, neither read nor
    /// written).
    virtual int32 countImageFormats () = 0;
    virtual const FileType* getImageFormat (int32 index) = 0;      ///< the module's own (borrowed); null outside
    /// A new bitmap (count 1) read from the stream in the format (found by extension, as FileType compares); null
    /// for a format that is not read, a damaged, truncated or incomplete image, and one past the limits above.
    virtual IImage* loadImage (IStream& stream, const FileType& format) = 0;
    /// Writes a bitmap (an image that answers IBitmapPixels) in the format: 8-bit RGBA PNG. False for another
    /// image or format, an empty image, or a stream that takes less than it is given.
    virtual bool saveImage (IStream& stream, IImage* image, const FileType& format) = 0;
    /// A new bitmap (count 1; an offscreen image) of the size, transparent black; null when a side is below 1 or
    /// past the limits. The mode (1) is kept by nobody.
    virtual IImage* createBitmap (int32 width, int32 height, int32 mode) = 0;
    /// The port (a new reference) that draws into a bitmap; null for another image.
    virtual IGraphics* createBitmapGraphics (IImage* bitmap) = 0;
    virtual IGraphicsPath* createPath (int32 mode) = 0;             ///< a new, empty path (count 1); mode 0
    virtual IGradient* createGradient (int32 mode) = 0;             ///< a new gradient without stops (count 1); mode 0

    static constexpr UIDBytes iid = uidFromText ("{7baa5f09-8d09-41cb-a3c4-9bca0b5a2c63}");
};

} // namespace Tyx
