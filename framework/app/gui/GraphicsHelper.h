#pragma once

#include "tyx/app/gui/Color.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/IGradient.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IGraphicsPath.h"
#include "tyx/gui/IImage.h"

namespace Tyx {

class FileType;
class IStream;

/// The GUI module's graphics service for the program: image formats, image files, bitmaps, paths and
/// gradients. Each function takes the service at every call and hands its arguments on; without the GUI
/// module there are no formats and every object is null.
class GraphicsHelper
{
public:
    static int32 countImageFormats ();
    static const FileType* getImageFormat (int32 index);                   ///< the module's own (borrowed); or null
    /// A new image read from the stream in the format; null when none was read.
    static AutoPtr<IImage> loadImage (IStream& stream, const FileType& format);
    static bool saveImage (IStream& stream, IImage* image, const FileType& format);
    /// A new bitmap, transparent black; callers make both sides at least 1 and pass the mode 1.
    static AutoPtr<IImage> createBitmap (int32 width, int32 height, int32 mode = 1);
    static AutoPtr<IGraphics> createBitmapGraphics (IImage* bitmap);       ///< the port that draws into it
    static AutoPtr<IGraphicsPath> createPath (int32 mode = 0);             ///< a new empty path of lines
    static AutoPtr<IGradient> createGradient (int32 mode = 0);             ///< a new gradient without stops
    /// A bitmap filled from 0,0 to width,height with the colour.
    static AutoPtr<IImage> createFilledBitmap (const Color& color, int32 width, int32 height, int32 mode = 1);
};

} // namespace Tyx
