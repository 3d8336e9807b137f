#pragma once

#include "graphics/RecordingGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IOffscreenImage.h"

#include <vector>

namespace Tyx::Gui {

class OffscreenImage;

/// The port of an offscreen image: records every call, and copies the brush colour of fillRect into the image's
/// pixels. It may outlive its image (a caller may hold it); it then only records.
class PixelGraphics : public RecordingGraphics
{
public:
    explicit PixelGraphics (OffscreenImage* image) : image (image) {}

    void fillRect (const Rect& rect, const SolidBrush& brush) override;
    void forgetImage () { image = nullptr; }

private:
    OffscreenImage* image;      ///< not retained: the image owns the port
};

/// The stand-in's offscreen image, the graphics service's bitmap: a size, RGBA pixels (allocated on the first
/// write, within IGraphicsHelper's limits) and a port that records what was drawn (IGraphicsRecorder).
class OffscreenImage : public Unknown, public IOffscreenImage, public IImage, public IBitmapPixels
{
public:
    OffscreenImage ();
    ~OffscreenImage () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IOffscreenImage
    void setSize (int32 newWidth, int32 newHeight) override;   ///< also forgets what was drawn
    IGraphics* getGraphics () override { return port; }

    // IImage
    int32 getWidth () override { return width; }
    int32 getHeight () override { return height; }
    int32 countFrames () override { return 1; }
    IImage* getFrame (int32 index) override { return index == 0 ? this : nullptr; }
    void getName (String& name) override;                      ///< "offscreen"

    // IBitmapPixels
    bool getPixel (int32 x, int32 y, Color& color) override;
    bool setPixel (int32 x, int32 y, const Color& color) override;

    /// Whether the size is within the graphics service's limits (pixels can be kept).
    static bool fitsLimits (int32 width, int32 height);
    /// Fills the part of the rectangle inside the image.
    void fill (const Rect& rect, const Color& color);
    /// The pixels, RGBA row by row (allocated when empty and the size fits); null when they cannot be kept.
    uint8* getPixels ();

private:
    PixelGraphics* port;        ///< owned
    int32 width = 0;
    int32 height = 0;
    std::vector<uint8> pixels;  ///< empty until written: transparent black
};

} // namespace Tyx::Gui
