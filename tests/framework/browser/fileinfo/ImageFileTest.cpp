/*
 * Tests for ImageFile and the graphics helper. The first test finds image formats by their exact
 * mime type. The others check that an ImageFile with no image saves and answers nothing, and that
 * a PNG saved from a bitmap loads back with the same size and pixels. Where python3 is installed,
 * the saved PNG's chunks and checksums are also walked. The last test checks that GraphicsHelper
 * creates paths, gradients and bitmaps.
 */
#include "FileInfoTestSupport.h"

#include "app/gui/GraphicsHelper.h"
#include "browser/fileinfo/ImageFile.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IOffscreenImage.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

using Testing::FileInfoTest;

class ImageFileTest : public FileInfoTest
{
};

TEST_F (ImageFileTest, FormatsAreFoundByTheirExactMimeType)
{
    ASSERT_GE (ImageFile::countImageFormats (), 2);
    const FileType* png = ImageFile::findImageFormat (CString ("image/png"));
    ASSERT_TRUE (png);
    EXPECT_EQ (png->getExtension (), String ("png"));
    EXPECT_TRUE (ImageFile::findImageFormat (CString ("image/jpeg")));
    // Lookup compares the mime text with its case, so "IMAGE/PNG" finds nothing, while "image/gif"
    // is simply not among the formats.
    EXPECT_EQ (ImageFile::findImageFormat (CString ("IMAGE/PNG")), nullptr);
    EXPECT_EQ (ImageFile::findImageFormat (CString ("image/gif")), nullptr);
    EXPECT_FALSE (ImageFile::getImageFormat (ImageFile::countImageFormats ()).isValid ()) << "past the end: empty";
    // isImageFile accepts "a.PNG", so the extension check here does not depend on letter case,
    // unlike the mime lookup.
    EXPECT_TRUE (ImageFile::isImageFile (fileUrl (work ("a.PNG"))));
    EXPECT_FALSE (ImageFile::isImageFile (fileUrl (work ("a.txt"))));

    AutoPtr<ImageFile> other = makeAuto<ImageFile> (CString ("Image/Png"));
    EXPECT_TRUE (other->getFileFormat ().getMimeType ().isEmpty ()) << "letter case counts";
    EXPECT_FALSE (other->setFormat (CString ("IMAGE/PNG")));
    EXPECT_TRUE (other->setFormat (CString ("image/png")));
    EXPECT_EQ (other->getFileFormat ().getMimeType (), String ("image/png"));
}

TEST_F (ImageFileTest, WithoutAnImageNothingIsSavedOrAnswered)
{
    AutoPtr<ImageFile> file = makeAuto<ImageFile> ();
    FileType format;
    // With no image, getFormat answers false but still fills in the PNG format.
    EXPECT_FALSE (file->getFormat (format));
    EXPECT_EQ (format.getMimeType (), String ("image/png"));
    // Saving fails and leaves no file behind.
    EXPECT_FALSE (StorableObject::saveStorableToFile (*file, fileUrl (work ("none.png"))));
    EXPECT_FALSE (std::filesystem::exists (work ("none.png")));
    void* image = nullptr;
    EXPECT_NE (file->queryInterface (IImage::iid, &image), kResultOk);
}

TEST_F (ImageFileTest, ASavedImageIsAValidPngThatLoadsBack)
{
    Color red;
    red.red = 255;
    red.alpha = 255;
    AutoPtr<IImage> bitmap = GraphicsHelper::createFilledBitmap (red, 3, 2);
    ASSERT_TRUE (bitmap);
    AutoPtr<ImageFile> file = makeAuto<ImageFile> (CString (ImageFile::kPng), bitmap);
    FileType format;
    EXPECT_TRUE (file->getFormat (format));
    void* answered = nullptr;
    // queryInterface answers the held bitmap itself, and the reference it adds is released right
    // after.
    ASSERT_EQ (file->queryInterface (IImage::iid, &answered), kResultOk);
    EXPECT_EQ (answered, static_cast<void*> (bitmap.get ()));
    static_cast<IImage*> (answered)->release ();

    const std::string path = work ("red.png");
    ASSERT_TRUE (StorableObject::saveStorableToFile (*file, fileUrl (path)));
    // The script reads the file as length, kind, body and CRC per chunk. It checks each CRC,
    // expects IHDR first, IEND last and at least one IDAT, and prints the header's width and
    // height. The path is passed in single quotes for the shell.
    if (Testing::isInstalled ("python3"))
    {
        const std::string walk = python (R"(import struct, sys, zlib
data = open (sys.argv[1], 'rb').read ()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, kinds = 8, []
while pos < len (data):
    length, = struct.unpack ('>I', data[pos:pos + 4])
    kind = data[pos + 4:pos + 8]
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack ('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32 (kind + body) & 0xffffffff == crc, kind
    if kind == b'IHDR':
        width, height = struct.unpack ('>II', body[:8])
    kinds.append (kind.decode ())
    pos += 12 + length
assert kinds[0] == 'IHDR' and kinds[-1] == 'IEND' and 'IDAT' in kinds, kinds
print ('ok', width, height)
)", "'" + path + "'");
        EXPECT_EQ (walk, "ok 3 2\n");
    }

    AutoPtr<ImageFile> loaded = makeAuto<ImageFile> ();
    ASSERT_TRUE (StorableObject::loadStorableFromFile (*loaded, fileUrl (path)));
    ASSERT_TRUE (loaded->getImage ());
    EXPECT_EQ (loaded->getImage ()->getWidth (), 3);
    EXPECT_EQ (loaded->getImage ()->getHeight (), 2);
    UnknownPtr<IBitmapPixels> pixels (loaded->getImage ());
    ASSERT_TRUE (pixels);
    Color pixel;
    // The pixel at (2, 1) is the last one of the 3 by 2 image, so the whole fill came back.
    ASSERT_TRUE (pixels->getPixel (2, 1, pixel));
    EXPECT_EQ (pixel, red);

    AutoPtr<Object> copy = adopt (loaded->clone ());
    // The clone shares the same image object rather than holding a copy.
    EXPECT_EQ (static_cast<ImageFile*> (copy.get ())->getImage (), loaded->getImage ());

    // A file that holds no image of the format leaves no image, even where one was held.
    writeFile (work ("broken.png"), "not an image at all");
    // A failed load also drops the image that was held before.
    EXPECT_FALSE (StorableObject::loadStorableFromFile (*loaded, fileUrl (work ("broken.png"))));
    EXPECT_EQ (loaded->getImage (), nullptr);
}

TEST_F (ImageFileTest, TheGraphicsServiceMakesPathsAndGradients)
{
    EXPECT_TRUE (GraphicsHelper::createPath ());
    AutoPtr<IGradient> gradient = GraphicsHelper::createGradient ();
    ASSERT_TRUE (gradient);
    EXPECT_EQ (gradient->countStops (), 0);
    // A bitmap with a side of 0 is refused; 2 by 2 succeeds and can be drawn into.
    EXPECT_FALSE (GraphicsHelper::createBitmap (0, 5)) << "a side below 1";
    AutoPtr<IImage> bitmap = GraphicsHelper::createBitmap (2, 2);
    ASSERT_TRUE (bitmap);
    EXPECT_TRUE (GraphicsHelper::createBitmapGraphics (bitmap));
}

} // namespace
} // namespace Tyx
