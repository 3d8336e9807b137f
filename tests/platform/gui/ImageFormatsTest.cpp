// The graphics service's image formats and files: PNG written and read through libpng and checked from outside
// (pngcheck where installed, else a chunk walk in Python), damaged and oversized files refused, JPEG listed
// only; bitmaps, their ports and pixels, paths and gradients.

#include "platform/gui/GuiTestSupport.h"
#include "support/MemoryStream.h"
#include "support/OutsideTool.h"
#include "support/TempFolder.h"
#include "tyx/TextLib.h"
#include "tyx/gui/IGradient.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/gui/IGraphicsPath.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IOffscreenImage.h"
#include "tyx/strings/CString.h"
#include "support/TreeFolders.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

using ImageFormats = GuiTest;

std::string mimeOf (const FileType* format)
{
    return format ? MutableCString (format->getMimeType (), Encoding::kUTF8).str () : "<none>";
}

/// A 3 by 2 bitmap: a red row over a half-transparent blue pixel, a green one and a cleared one.
AutoPtr<IImage> sampleBitmap ()
{
    // The fill rectangle reaches outside the bitmap on three sides, and its bottom edge at 1 stops
    // before row 1. Clipping therefore leaves exactly row 0 red, as the expected pixels in the
    // round-trip test confirm. The pixel at (2, 1) is never touched and stays cleared.
    AutoPtr<IImage> bitmap = adopt (GetGraphicsHelper ()->createBitmap (3, 2, 1));
    AutoPtr<IGraphics> port = adopt (GetGraphicsHelper ()->createBitmapGraphics (bitmap));
    port->fillRect (Rect (-5, -5, 10, 1), SolidBrush {0, Color (255, 0, 0)});
    UnknownPtr<IBitmapPixels> pixels (bitmap.get ());
    pixels->setPixel (0, 1, Color (0, 0, 255, 128));
    pixels->setPixel (1, 1, Color (0, 200, 0));
    return bitmap;
}

// Reads row by row, left to right, and writes each pixel as eight hex digits in the order red,
// green, blue, alpha. For example, Color (0, 0, 255, 128) becomes "0000ff80".
std::vector<std::string> pixelsOf (IImage* image)
{
    std::vector<std::string> result;
    UnknownPtr<IBitmapPixels> pixels (image);
    for (int32 y = 0; y < image->getHeight (); y++)
        for (int32 x = 0; x < image->getWidth (); x++)
        {
            Color c;
            pixels->getPixel (x, y, c);
            char text[16];
            std::snprintf (text, sizeof (text), "%02x%02x%02x%02x", c.red, c.green, c.blue, c.alpha);
            result.push_back (text);
        }
    return result;
}

// Index 0 is the PNG format, as the first test asserts.
const FileType& png ()
{
    return *GetGraphicsHelper ()->getImageFormat (0);
}

// Wraps the bytes in a memory stream and adopts what the service loads. An empty pointer means the
// data was refused, which the tests check with EXPECT_FALSE.
AutoPtr<IImage> load (const std::vector<uint8>& bytes, const FileType& format)
{
    auto stream = makeAuto<MemoryStream> (bytes);
    return adopt (GetGraphicsHelper ()->loadImage (*stream, format));
}

// Appends the value big-endian, as PNG stores chunk lengths, sizes and CRCs. For example, 13
// becomes 00 00 00 0d.
void put32 (std::vector<uint8>& out, uint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back (static_cast<uint8> (value >> shift));
}

/// A PNG of a header chunk alone (no image data) with a correct CRC: what a file that claims a size looks like.
std::vector<uint8> headerOnlyPng (uint32 width, uint32 height)
{
    // The eight-byte PNG signature comes first. No image data or end chunk follows the header, so
    // a loader has to refuse these files from the header's fields alone.
    std::vector<uint8> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8> chunk = {'I', 'H', 'D', 'R'};
    put32 (chunk, width);
    put32 (chunk, height);
    // These are bit depth 8 and colour type 6 (RGBA), followed by compression, filter and
    // interlace method 0.
    chunk.insert (chunk.end (), {8, 6, 0, 0, 0});
    // The chunk length counts only the 13 data bytes, not the type.
    put32 (out, 13);
    out.insert (out.end (), chunk.begin (), chunk.end ());
    // The CRC covers the type and the data but not the length, as PNG requires. That is why it is
    // computed over `chunk` rather than over `out`.
    put32 (out, Crc32 (chunk.data (), static_cast<int32> (chunk.size ()), 0));
    return out;
}

} // namespace

TEST_F (ImageFormats, PngIsReadAndWrittenAndJpegOnlyListed)
{
    IGraphicsHelper& graphics = *GetGraphicsHelper ();
    // Exactly two formats are listed, and indexes outside 0..1 answer null.
    ASSERT_EQ (graphics.countImageFormats (), 2);
    EXPECT_EQ (mimeOf (graphics.getImageFormat (0)), "image/png");
    EXPECT_EQ (mimeOf (graphics.getImageFormat (1)), "image/jpeg");
    EXPECT_EQ (graphics.getImageFormat (2), nullptr);
    EXPECT_EQ (graphics.getImageFormat (-1), nullptr);

    AutoPtr<IImage> bitmap = sampleBitmap ();
    auto written = makeAuto<MemoryStream> ();
    // Saving as JPEG, or with an empty file type, fails before writing anything, so the stream
    // stays empty until the PNG save.
    EXPECT_FALSE (graphics.saveImage (*written, bitmap, *graphics.getImageFormat (1)));
    EXPECT_FALSE (graphics.saveImage (*written, bitmap, FileType ()));
    EXPECT_TRUE (written->bytes.empty ());
    ASSERT_TRUE (graphics.saveImage (*written, bitmap, png ()));
    EXPECT_FALSE (load (written->bytes, *graphics.getImageFormat (1)));     // listed, not decoded
    EXPECT_FALSE (load (written->bytes, FileType ()));
    EXPECT_TRUE (load (written->bytes, FileType ("any", "PNG")));          // the extension names the format
}

TEST_F (ImageFormats, ASavedPngLoadsBackAndPassesAnOutsideCheck)
{
    AutoPtr<IImage> bitmap = sampleBitmap ();
    const std::vector<std::string> drawn = pixelsOf (bitmap);
    // Row 0 is opaque red. Row 1 is the half-transparent blue (alpha 0x80), the green (0xc8 =
    // 200), and the untouched pixel, which shows that a new bitmap starts as transparent black.
    EXPECT_EQ (drawn, (std::vector<std::string> {"ff0000ff", "ff0000ff", "ff0000ff", "0000ff80", "00c800ff", "00000000"}));
    auto written = makeAuto<MemoryStream> ();
    ASSERT_TRUE (GetGraphicsHelper ()->saveImage (*written, bitmap, png ()));

    AutoPtr<IImage> loaded = load (written->bytes, png ());
    ASSERT_TRUE (loaded);
    EXPECT_EQ (loaded->getWidth (), 3);
    EXPECT_EQ (loaded->getHeight (), 2);
    EXPECT_EQ (pixelsOf (loaded), drawn);

    // The bytes are written to a real file because the outside tools read from a path.
    TempFolder folder ("tyx-png");
    const std::string path = folder.path () + "/sample.png";
    std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (written->bytes.data ()),
                                                  static_cast<std::streamsize> (written->bytes.size ()));
    std::string output;
    if (isInstalled ("pngcheck"))
    {
        EXPECT_EQ (runCommand ("pngcheck '" + path + "'", output), 0) << output;
    }
    // The chunk walk always runs: it also inflates and unfilters the image data.
    ASSERT_EQ (runCommand ("python3 '" + Tyx::Testing::sourceFolder () + "/tests/platform/gui/png_chunks.py' '" + path + "'", output), 0)
        << output;
    std::string hex;
    for (const std::string& pixel : drawn)
        hex += pixel;
    // The script prints "ok", the width, the height, and every pixel's hex joined together. For
    // this bitmap that is "ok 3 2 ff0000ff" and so on.
    EXPECT_EQ (output, "ok 3 2 " + hex + "\n");
}

TEST_F (ImageFormats, DamagedAndOversizedPngsAreRefused)
{
    AutoPtr<IImage> bitmap = sampleBitmap ();
    auto written = makeAuto<MemoryStream> ();
    ASSERT_TRUE (GetGraphicsHelper ()->saveImage (*written, bitmap, png ()));
    const std::vector<uint8> good = written->bytes;
    ASSERT_TRUE (load (good, png ()));

    struct Case
    {
        const char* name;
        std::vector<uint8> bytes;
    };
    // Cut at half the length, so the image data or the end chunk is incomplete.
    std::vector<uint8> truncated (good.begin (), good.begin () + static_cast<long> (good.size () / 2));
    // The last 12 bytes are the IEND chunk: a zero length, the type and the CRC. Dropping them
    // removes exactly that chunk.
    std::vector<uint8> noEnd (good.begin (), good.end () - 12);
    std::vector<uint8> badCrc = good;
    // 8 signature bytes, plus 8 bytes of length and type, plus 13 header bytes, gives offset 29,
    // the first byte of the header's CRC.
    badCrc[8 + 8 + 13] ^= 0x01;                       // the header chunk's CRC
    std::vector<uint8> badDataCrc = good;
    // The file size minus 12 is where IEND starts, so one byte earlier is the last byte of the
    // preceding chunk's CRC.
    badDataCrc[good.size () - 12 - 1] ^= 0x40;        // the last byte before IEND: the image data's CRC
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"truncated", truncated},
        {"without IEND", noEnd},
        {"bad header CRC", badCrc},
        {"bad image data CRC", badDataCrc},
        {"2^31 wide", headerOnlyPng (0x80000000u, 1)},
        {"wider than the limit", headerOnlyPng (IGraphicsHelper::kMaxImageSide + 1, 1)},
        {"more pixels than the limit", headerOnlyPng (10000, 10000)},
        {"no pixels", headerOnlyPng (0, 5)},
    };
    for (const Case& c : cases)
    {
        // Names the failing case in the test output.
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (load (c.bytes, png ()));
    }

    // A stream that takes only part of the file makes the save fail.
    auto full = makeAuto<MemoryStream> ();
    // Twenty bytes take the signature, the header's length and type, and only part of its data, so
    // the writer has to notice the short write.
    full->writeLimit = 20;
    EXPECT_FALSE (GetGraphicsHelper ()->saveImage (*full, bitmap, png ()));
}

TEST_F (ImageFormats, BitmapsPathsAndGradientsAreMadeByTheService)
{
    IGraphicsHelper& graphics = *GetGraphicsHelper ();
    // A zero side is refused, as is any side above kMaxImageSide.
    EXPECT_FALSE (graphics.createBitmap (0, 5, 1));
    EXPECT_FALSE (graphics.createBitmap (IGraphicsHelper::kMaxImageSide + 1, 1, 1));
    AutoPtr<IImage> bitmap = adopt (graphics.createBitmap (2, 2, 1));
    ASSERT_TRUE (bitmap);
    // The bitmap is also an offscreen image whose port is the one just created for it.
    EXPECT_TRUE (UnknownPtr<IOffscreenImage> (bitmap.get ()));
    AutoPtr<IGraphics> port = adopt (graphics.createBitmapGraphics (bitmap));
    ASSERT_TRUE (port);
    EXPECT_EQ (port.get (), UnknownPtr<IOffscreenImage> (bitmap.get ())->getGraphics ());
    UnknownPtr<IBitmapPixels> pixels (bitmap.get ());
    Color c;
    // x = 2 is one past the width of 2; both reads and writes outside the bitmap answer false.
    EXPECT_FALSE (pixels->getPixel (2, 0, c));
    EXPECT_FALSE (pixels->setPixel (0, -1, c));
    // The port may outlive its bitmap: it records on and writes nothing.
    bitmap = nullptr;
    port->fillRect (Rect (0, 0, 1, 1), SolidBrush {});
    // Only the fillRect is counted; releasing the bitmap adds no call.
    EXPECT_EQ (UnknownPtr<IGraphicsRecorder> (port.get ())->countCalls (), 1);
    // A null bitmap gets no port.
    EXPECT_EQ (graphics.createBitmapGraphics (nullptr), nullptr);

    AutoPtr<IGraphicsPath> path = adopt (graphics.createPath (0));
    ASSERT_TRUE (path);
    EXPECT_EQ (path->countLines (), 0);

    AutoPtr<IGradient> gradient = adopt (graphics.createGradient (0));
    ASSERT_TRUE (gradient);
    // A gradient with no stops answers a colour with alpha 0.
    EXPECT_EQ (gradient->getColorAt (0.5f).alpha, 0);
    // A position above 1 is clamped to 1.
    gradient->addStop (1.5f, Color (0, 0, 200));
    gradient->addStop (0.f, Color (100, 0, 0));
    gradient->addStop (1.f, Color (0, 0, 100));            // replaces the stop clamped to 1
    // The stops are at 0 and at 1; the replaced one does not add a third.
    ASSERT_EQ (gradient->countStops (), 2);
    float position = -1;
    ASSERT_TRUE (gradient->getStop (1, position, c));
    EXPECT_EQ (position, 1.f);
    EXPECT_EQ (c.blue, 100);
    const Color middle = gradient->getColorAt (0.25f);
    // At 0.25, between red 100 at 0 and blue 100 at 1: red is 100 × 0.75 = 75 and blue is 100 ×
    // 0.25 = 25.
    EXPECT_EQ (middle.red, 75);
    EXPECT_EQ (middle.blue, 25);
    // Positions below 0 take the first stop's colour.
    EXPECT_EQ (gradient->getColorAt (-3.f).red, 100);
}
