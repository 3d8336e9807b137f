/*
 * Declares the graphics service object, which is reference-counted through Unknown and answers
 * IGraphicsHelper. It covers colour names, text measurement, image formats, loading and saving
 * images, and factories for bitmaps, bitmap ports, paths and gradients. The image formats are a
 * fixed table of two file types held in each instance, and getImageFormat and isPng read it by
 * index.
 */
#pragma once

#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// Colour names, the default font and the headless text metric; image formats and PNG files, bitmaps (offscreen
/// images), paths and gradients.
class GraphicsHelper : public Unknown, public IGraphicsHelper
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    // Both counting calls forward to Unknown, so the object keeps one count whichever base
    // interface a caller holds.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGraphicsHelper
    bool colorFromName (const char* name, Color& color) override;
    void colorToName (const Color& color, uchar* buffer, int32 size) override;
    void getDefaultFont (FontDescription& font) override;
    void getTextExtent (Rect& extent, const String& text, const FontDescription& font) override;
    void shortenText (String& text, int32 width, const FontDescription& font) override;
    int32 getLineHeight (const FontDescription& font) override;
    // Valid indices for getImageFormat are therefore 0 and 1.
    int32 countImageFormats () override { return kFormatCount; }
    const FileType* getImageFormat (int32 index) override;
    IImage* loadImage (IStream& stream, const FileType& format) override;
    bool saveImage (IStream& stream, IImage* image, const FileType& format) override;
    IImage* createBitmap (int32 width, int32 height, int32 mode) override;
    IGraphics* createBitmapGraphics (IImage* bitmap) override;
    IGraphicsPath* createPath (int32 mode) override;
    IGradient* createGradient (int32 mode) override;

private:
    static constexpr int32 kFormatCount = 2;
    // Index 0 is PNG and index 1 is JPEG; isPng depends on PNG staying first.
    const FileType formats[kFormatCount] = {FileType ("PNG Image", "png", "image/png", "PNGf"),
                                            FileType ("JPEG Image", "jpg", "image/jpeg", "JPEG")};

    // Compares with FileType's equality against the table entry, so any FileType equal to the PNG
    // entry matches, not only the table's own object.
    bool isPng (const FileType& format) const { return format == formats[0]; }
};

} // namespace Tyx::Gui
