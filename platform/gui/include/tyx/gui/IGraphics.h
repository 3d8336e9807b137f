#pragma once

#include "tyx/gui/Graphics.h"
#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGraphicsPath;
class IImage;

/// The drawing port the GUI module hands to drawing code (the draw event of a view).
class IGraphics : public IUnknown
{
public:
    virtual void setMode (int32 mode) = 0;                                             ///< GraphicsMode bits
    virtual int32 getMode () = 0;                                                      ///< GraphicsMode bits
    virtual void fillRect (const Rect& rect, const SolidBrush& brush) = 0;
    virtual void frameRect (const Rect& rect, const Pen& pen) = 0;
    virtual void drawLine (const Point& from, const Point& to, const Pen& pen) = 0;
    virtual void drawLines (const Point* points, int32 count, const Pen& pen) = 0;     ///< a polyline
    virtual void drawCurve (const Point* points, int32 count, const Pen& pen, float tension) = 0;  ///< a spline through the points
    virtual void drawImage (IImage* image, const Point* position, const ImageMode* mode) = 0;     ///< null mode: normal, opaque
    /// The text inside the rectangle, aligned by TextAlignment bits.
    virtual void drawText (const Rect& rect, const String& text, const FontDescription& font, const SolidBrush& brush,
                           int32 alignment) = 0;
    virtual int32 getTextWidth (const String& text, const FontDescription& font) = 0; ///< in pixels
    /// The source part of the image scaled into the target rectangle.
    virtual void drawImageRect (IImage* image, const Rect& source, const Rect& target, const ImageMode* mode) = 0;

    virtual void drawEllipse (const Rect& rect, const Pen& pen) = 0;                   ///< the outline inside the rectangle
    virtual void fillEllipse (const Rect& rect, const SolidBrush& brush) = 0;          ///< the area inside the rectangle
    virtual void drawPath (IGraphicsPath* path, const Pen& pen) = 0;                   ///< strokes the path's lines
    virtual void fillPath (IGraphicsPath* path, const SolidBrush& brush) = 0;          ///< fills the closed figure

    static constexpr UIDBytes iid = uidFromText ("{99f41e19-f95a-415a-88dc-7c36aba5a333}");
};

/// The headless port's record of what was drawn: one text line per call, "operation arguments".
class IGraphicsRecorder : public IUnknown
{
public:
    virtual int32 countCalls () = 0;
    /// The call at the index, e.g. "fillRect 0 0 10 10 brush 0 #FF0000"; false outside 0..count-1.
    virtual bool getCall (int32 index, String& call) = 0;
    virtual void clearCalls () = 0;

    static constexpr UIDBytes iid = uidFromText ("{337443dd-9945-4927-a742-a9b483dbd389}");
};

} // namespace Tyx
