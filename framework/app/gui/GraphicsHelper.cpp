/*
 * Static front for the GUI module's graphics helper. Each call fetches the helper anew and passes
 * its arguments through, and any new object returned is wrapped with adopt, so the returned
 * pointer owns it. A missing helper yields 0, null or false. createFilledBitmap builds on
 * createBitmap and createBitmapGraphics.
 */
#include "app/gui/GraphicsHelper.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphicsHelper.h"

namespace Tyx {

int32 GraphicsHelper::countImageFormats ()
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? service->countImageFormats () : 0;
}

const FileType* GraphicsHelper::getImageFormat (int32 index)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? service->getImageFormat (index) : nullptr;
}

AutoPtr<IImage> GraphicsHelper::loadImage (IStream& stream, const FileType& format)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? adopt (service->loadImage (stream, format)) : AutoPtr<IImage> ();
}

bool GraphicsHelper::saveImage (IStream& stream, IImage* image, const FileType& format)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    // False without a helper; otherwise the helper's own result.
    return service && service->saveImage (stream, image, format);
}

AutoPtr<IImage> GraphicsHelper::createBitmap (int32 width, int32 height, int32 mode)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? adopt (service->createBitmap (width, height, mode)) : AutoPtr<IImage> ();
}

AutoPtr<IGraphics> GraphicsHelper::createBitmapGraphics (IImage* bitmap)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? adopt (service->createBitmapGraphics (bitmap)) : AutoPtr<IGraphics> ();
}

AutoPtr<IGraphicsPath> GraphicsHelper::createPath (int32 mode)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? adopt (service->createPath (mode)) : AutoPtr<IGraphicsPath> ();
}

AutoPtr<IGradient> GraphicsHelper::createGradient (int32 mode)
{
    IGraphicsHelper* service = GetGraphicsHelper ();
    return service ? adopt (service->createGradient (mode)) : AutoPtr<IGradient> ();
}

AutoPtr<IImage> GraphicsHelper::createFilledBitmap (const Color& color, int32 width, int32 height, int32 mode)
{
    AutoPtr<IImage> bitmap = createBitmap (width, height, mode);
    // When no port is made, the fill is skipped and the bitmap is returned as it was made, which
    // may be null; the port is released at the end of this block, before the bitmap is returned.
    if (AutoPtr<IGraphics> port = createBitmapGraphics (bitmap))
    {
        SolidBrush brush;
        brush.color = color;
        // The rectangle covers the whole bitmap: a 16 by 8 bitmap is filled from 0,0 to 16,8.
        port->fillRect (Rect (0, 0, width, height), brush);
    }
    return bitmap;
}

} // namespace Tyx
