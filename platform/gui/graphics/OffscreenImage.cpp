/*
 * Implements the offscreen bitmap and its port. Drawing goes through PixelGraphics, which records
 * each call and, for fillRect, also paints the brush colour into the image. The image keeps RGBA
 * bytes, four per pixel and row by row, allocated only by getPixels and only when the size is
 * non-zero and within IGraphicsHelper's limits. Reading an unallocated image reports transparent
 * black, and setSize discards both the pixels and the record.
 */
#include "graphics/OffscreenImage.h"

#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/strings/String.h"

#include <algorithm>

namespace Tyx::Gui {

void PixelGraphics::fillRect (const Rect& rect, const SolidBrush& brush)
{
    // The call is recorded first, even after the image is gone, so the record matches what the
    // caller drew.
    RecordingGraphics::fillRect (rect, brush);
    if (image)
        image->fill (rect, brush.color);
}

OffscreenImage::OffscreenImage () : port (new PixelGraphics (this)) {}

OffscreenImage::~OffscreenImage ()
{
    // A caller may still hold the port after the image dies; detaching it first keeps its fillRect
    // from reaching the destroyed image.
    port->forgetImage ();
    port->release ();
}

tresult OffscreenImage::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IOffscreenImage> (this, iid, object) || answerInterface<IImage> (this, iid, object) ||
        answerInterface<IBitmapPixels> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void OffscreenImage::setSize (int32 newWidth, int32 newHeight)
{
    // Negative sizes clamp to 0, for which getPixels returns null.
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    pixels.clear ();
    // Releases the old buffer; the next write allocates at the new size.
    pixels.shrink_to_fit ();
    port->clearCalls ();
}

void OffscreenImage::getName (String& name)
{
    name = String ("offscreen");
}

bool OffscreenImage::fitsLimits (int32 width, int32 height)
{
    // The area is multiplied in 64 bits, so two large sides are compared with the pixel limit
    // without int32 overflow.
    return width >= 0 && height >= 0 && width <= IGraphicsHelper::kMaxImageSide &&
           height <= IGraphicsHelper::kMaxImageSide &&
           static_cast<int64> (width) * height <= IGraphicsHelper::kMaxImagePixels;
}

uint8* OffscreenImage::getPixels ()
{
    if (width == 0 || height == 0 || !fitsLimits (width, height))
        return nullptr;
    if (pixels.empty ())
        pixels.assign (static_cast<size_t> (width) * static_cast<size_t> (height) * 4, 0);
    return pixels.data ();
}

bool OffscreenImage::getPixel (int32 x, int32 y, Color& color)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    if (pixels.empty ())
    {
        color = Color (0, 0, 0, 0);
        return true;
    }
    // Pixel (x, y) starts at byte (y * width + x) * 4; with width 10, pixel (3, 2) starts at byte
    // 92.
    const uint8* p = &pixels[(static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)) * 4];
    color = Color (p[0], p[1], p[2], p[3]);
    return true;
}

bool OffscreenImage::setPixel (int32 x, int32 y, const Color& color)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // This is where the first write allocates, so writing to a blank image succeeds only when the
    // size fits the limits.
    uint8* data = getPixels ();
    if (!data)
        return false;
    uint8* p = data + (static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)) * 4;
    p[0] = color.red;
    p[1] = color.green;
    p[2] = color.blue;
    p[3] = color.alpha;
    return true;
}

void OffscreenImage::fill (const Rect& rect, const Color& color)
{
    // Clipping to the image first means a rect (-5, -5, 3, 3) paints only columns and rows 0 to 2;
    // an empty or inverted rect paints nothing.
    const int32 left = std::max (rect.left, 0);
    const int32 top = std::max (rect.top, 0);
    const int32 right = std::min (rect.right, width);
    const int32 bottom = std::min (rect.bottom, height);
    for (int32 y = top; y < bottom; y++)
        for (int32 x = left; x < right; x++)
            setPixel (x, y, color);
}

} // namespace Tyx::Gui
