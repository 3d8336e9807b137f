/*
 * Connects libpng to the platform's streams for PngCodec. Reading sets libpng limits, takes its
 * input through readFromStream and decodes into vectors owned by read's frame. Only after that
 * does it build an OffscreenImage and copy the bytes in. Writing points row pointers at the
 * image's own pixels and hands them to encode. libpng errors long-jump from onPngError back to the
 * setjmp in decode or encode, which then return false, and the caller destroys the libpng structs
 * afterwards in both outcomes.
 */
#include "graphics/PngCodec.h"

#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/streams/IStream.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

namespace Tyx::Gui {

namespace {

/// Ancillary chunks are kept in memory by libpng: more than this is a damaged or hostile file.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

void onPngError (png_structp png, png_const_charp)
{
    // Back to the setjmp of the reading or writing function; the message is of no use to the caller.
    png_longjmp (png, 1);
}

// Warnings are ignored, and libpng carries on after them.
void onPngWarning (png_structp, png_const_charp) {}

void readFromStream (png_structp png, png_bytep data, size_t length)
{
    auto* stream = static_cast<IStream*> (png_get_io_ptr (png));
    size_t done = 0;
    while (done < length)
    {
        // At most 2^30 bytes are asked for per call, so the count fits the int32 that read takes.
        // A short read loops, and a zero or negative result aborts decoding through png_error.
        const size_t wanted = std::min<size_t> (length - done, 1 << 30);
        const int32 got = stream->read (data + done, static_cast<int32> (wanted));
        if (got <= 0)
            png_error (png, "truncated");
        done += static_cast<size_t> (got);
    }
}

void writeToStream (png_structp png, png_bytep data, size_t length)
{
    auto* stream = static_cast<IStream*> (png_get_io_ptr (png));
    size_t done = 0;
    while (done < length)
    {
        const size_t chunk = std::min<size_t> (length - done, 1 << 30);
        // Any write shorter than requested counts as failure; nothing is retried.
        if (stream->write (data + done, static_cast<int32> (chunk)) != static_cast<int32> (chunk))
            png_error (png, "short write");
        done += chunk;
    }
}

// Nothing is buffered here, so flushing has nothing to do.
void flushStream (png_structp) {}

/// Decodes into pixels (owned by the caller's frame, so that a long jump leaks nothing); only plain values
/// live in this frame.
bool decode (png_structp png, png_infop info, std::vector<uint8>& pixels, std::vector<png_bytep>& rows,
             png_uint_32& width, png_uint_32& height)
{
    // A non-zero result means onPngError jumped back; all state that survives is in the
    // out-parameters, which belong to read's frame.
    if (setjmp (png_jmpbuf (png)))
        return false;
    png_read_info (png, info);
    width = png_get_image_width (png, info);
    height = png_get_image_height (png, info);
    // Size limits are checked before any pixel buffer exists; png_set_user_limits has already made
    // png_read_info reject sides above kMaxImageSide.
    if (width == 0 || height == 0 || !OffscreenImage::fitsLimits (static_cast<int32> (width), static_cast<int32> (height)))
        return false;
    // Every colour type and depth becomes 8-bit RGBA.
    const int colorType = png_get_color_type (png, info);
    if (png_get_bit_depth (png, info) == 16)
        png_set_strip_16 (png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb (png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);
    if (png_get_valid (png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha (png);
    // Also raises grey and palette depths below 8 bits to 8.
    png_set_expand (png);
    // Adds an opaque alpha byte after RGB when the image has none, so every pixel ends up as 4
    // bytes.
    png_set_filler (png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image handle interlaced images over all their passes.
    png_set_interlace_handling (png);
    png_read_update_info (png, info);
    // After the transformations a row must be exactly width * 4 bytes to fit the buffer layout;
    // any other size is refused.
    if (png_get_rowbytes (png, info) != static_cast<size_t> (width) * 4)
        return false;
    pixels.assign (static_cast<size_t> (width) * height * 4, 0);
    rows.resize (height);
    for (png_uint_32 y = 0; y < height; y++)
        rows[y] = pixels.data () + static_cast<size_t> (y) * width * 4;
    png_read_image (png, rows.data ());
    png_read_end (png, nullptr);
    return true;
}

bool encode (png_structp png, png_infop info, std::vector<png_bytep>& rows, png_uint_32 width, png_uint_32 height)
{
    if (setjmp (png_jmpbuf (png)))
        return false;
    // Always 8-bit RGBA without interlacing, the same layout as OffscreenImage's pixels.
    png_set_IHDR (png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    png_write_image (png, rows.data ());
    png_write_end (png, nullptr);
    return true;
}

} // namespace

OffscreenImage* PngCodec::read (IStream& stream)
{
    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct (png);
    if (!info)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return nullptr;
    }
    // Set before reading, so oversized headers fail inside png_read_info.
    png_set_user_limits (png, IGraphicsHelper::kMaxImageSide, IGraphicsHelper::kMaxImageSide);
    png_set_chunk_malloc_max (png, kMaxChunkBytes);
    png_set_read_fn (png, &stream, readFromStream);
    std::vector<uint8> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const bool decoded = decode (png, info, pixels, rows, width, height);
    // Destroyed before any image is created, whether decoding succeeded or failed.
    png_destroy_read_struct (&png, &info, nullptr);
    if (!decoded)
        return nullptr;
    auto* image = new OffscreenImage;
    image->setSize (static_cast<int32> (width), static_cast<int32> (height));
    // getPixels allocates width * height * 4 bytes here, the same as pixels.size (), because
    // decode already checked fitsLimits for this size.
    std::copy (pixels.begin (), pixels.end (), image->getPixels ());
    return image;
}

bool PngCodec::write (IStream& stream, OffscreenImage& image)
{
    // An undrawn image gets its buffer allocated here and is written as transparent black; a zero
    // or oversized size gives null.
    uint8* pixels = image.getPixels ();
    if (!pixels)
        return false;
    const auto width = static_cast<png_uint_32> (image.getWidth ());
    const auto height = static_cast<png_uint_32> (image.getHeight ());
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct (png);
    if (!info)
    {
        png_destroy_write_struct (&png, nullptr);
        return false;
    }
    png_set_write_fn (png, &stream, writeToStream, flushStream);
    // The row pointers refer to the image's pixels directly, so no copy is made.
    std::vector<png_bytep> rows (height);
    for (png_uint_32 y = 0; y < height; y++)
        rows[y] = pixels + static_cast<size_t> (y) * width * 4;
    const bool encoded = encode (png, info, rows, width, height);
    png_destroy_write_struct (&png, &info);
    return encoded;
}

} // namespace Tyx::Gui
