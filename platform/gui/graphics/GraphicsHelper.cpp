/*
 * Implements the graphics helper service by delegating to other units. ColorNames handles colour
 * names, TextMetric measures text, and PngCodec reads and writes images. Bitmaps, paths and
 * gradients are new OffscreenImage, GraphicsPath and Gradient objects. Images are only loaded or
 * saved in PNG. Saving and bitmap graphics accept only images that are OffscreenImage objects.
 */
#include "graphics/GraphicsHelper.h"

#include "graphics/ColorNames.h"
#include "graphics/Gradient.h"
#include "graphics/GraphicsPath.h"
#include "graphics/OffscreenImage.h"
#include "graphics/PngCodec.h"
#include "graphics/TextMetric.h"

namespace Tyx::Gui {

tresult GraphicsHelper::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IGraphicsHelper> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool GraphicsHelper::colorFromName (const char* name, Color& color)
{
    return ColorNames::parse (name, color);
}

void GraphicsHelper::colorToName (const Color& color, uchar* buffer, int32 size)
{
    // A null buffer or a non-positive size writes nothing.
    if (buffer && size > 0)
        ColorNames::format (color).copyTo (buffer, size);
}

void GraphicsHelper::getDefaultFont (FontDescription& font)
{
    // The font is reset first, so every field other than face and size has its default.
    font = FontDescription ();
    font.face = "Lucida Grande";
    font.size = 11.0f;
}

void GraphicsHelper::getTextExtent (Rect& extent, const String& text, const FontDescription& font)
{
    extent = TextMetric::extent (text, font);
}

void GraphicsHelper::shortenText (String& text, int32 width, const FontDescription& font)
{
    // Text that already fits is left as it is.
    if (TextMetric::extent (text, font).getWidth () <= width)
        return;
    const String ellipsis ("...");
    String shortened = text;
    // One unit is dropped from the end per pass and the text is measured again with the ellipsis.
    // For example, "Hello" becomes "Hel..." when that is the first candidate that fits.
    while (!shortened.isEmpty ())
    {
        shortened.truncate (shortened.length () - 1);
        String candidate = shortened;
        candidate.append (ellipsis);
        if (TextMetric::extent (candidate, font).getWidth () <= width)
        {
            text = candidate;
            return;
        }
    }
    // Not even the ellipsis fits: the text is cut to what fits of it.
    text = ellipsis;
    // The ellipsis itself is trimmed, for example to "." or to nothing.
    while (!text.isEmpty () && TextMetric::extent (text, font).getWidth () > width)
        text.truncate (text.length () - 1);
}

int32 GraphicsHelper::getLineHeight (const FontDescription& font)
{
    return TextMetric::lineHeight (font);
}

const FileType* GraphicsHelper::getImageFormat (int32 index)
{
    // Indexes outside the format table give null.
    return index >= 0 && index < kFormatCount ? &formats[index] : nullptr;
}

IImage* GraphicsHelper::loadImage (IStream& stream, const FileType& format)
{
    // Formats other than PNG are refused before the stream is read.
    if (!isPng (format))
        return nullptr;
    OffscreenImage* image = PngCodec::read (stream);
    return image ? static_cast<IImage*> (image) : nullptr;
}

bool GraphicsHelper::saveImage (IStream& stream, IImage* image, const FileType& format)
{
    auto* bitmap = dynamic_cast<OffscreenImage*> (image);
    // Images that are not OffscreenImage objects, and formats other than PNG, give false without
    // writing.
    return bitmap && isPng (format) && PngCodec::write (stream, *bitmap);
}

IImage* GraphicsHelper::createBitmap (int32 width, int32 height, int32)
{
    // Non-positive sizes and sizes beyond OffscreenImage's limits give null; the third argument is
    // ignored.
    if (width < 1 || height < 1 || !OffscreenImage::fitsLimits (width, height))
        return nullptr;
    auto* bitmap = new OffscreenImage;
    bitmap->setSize (width, height);
    return static_cast<IImage*> (bitmap);
}

IGraphics* GraphicsHelper::createBitmapGraphics (IImage* bitmap)
{
    auto* image = dynamic_cast<OffscreenImage*> (bitmap);
    if (!image)
        return nullptr;
    IGraphics* port = image->getGraphics ();
    // The caller receives an extra reference to the image's graphics port.
    port->retain ();
    return port;
}

IGraphicsPath* GraphicsHelper::createPath (int32)
{
    // The argument is ignored, here and in createGradient.
    return new GraphicsPath;
}

IGradient* GraphicsHelper::createGradient (int32)
{
    return new Gradient;
}

} // namespace Tyx::Gui
