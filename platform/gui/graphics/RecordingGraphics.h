/*
 * Declares the recording port used as a headless IGraphics. Every drawing call becomes a line of
 * text in an in-memory list. IGraphicsRecorder exposes that list by count and index and can clear
 * it. PixelGraphics derives from this class so that fills are also painted into its image.
 */
#pragma once

#include "tyx/gui/IGraphics.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {

/// A graphics port that draws nothing and records every call with its arguments as a line of text.
class RecordingGraphics : public Unknown, public IGraphics, public IGraphicsRecorder
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    // Counting goes to Unknown, so IGraphics and IGraphicsRecorder share one count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGraphics
    void setMode (int32 newMode) override;
    // Not a pure query: it also records its own call.
    int32 getMode () override;
    // PixelGraphics overrides this and calls this version first, so fills are still recorded.
    void fillRect (const Rect& rect, const SolidBrush& brush) override;
    void frameRect (const Rect& rect, const Pen& pen) override;
    void drawLine (const Point& from, const Point& to, const Pen& pen) override;
    void drawLines (const Point* points, int32 count, const Pen& pen) override;
    void drawCurve (const Point* points, int32 count, const Pen& pen, float tension) override;
    void drawImage (IImage* image, const Point* position, const ImageMode* imageMode) override;
    void drawText (const Rect& rect, const String& text, const FontDescription& font, const SolidBrush& brush,
                   int32 alignment) override;
    // Measures without recording anything.
    int32 getTextWidth (const String& text, const FontDescription& font) override;
    void drawImageRect (IImage* image, const Rect& source, const Rect& target, const ImageMode* imageMode) override;
    void drawEllipse (const Rect& rect, const Pen& pen) override;
    void fillEllipse (const Rect& rect, const SolidBrush& brush) override;
    void drawPath (IGraphicsPath* path, const Pen& pen) override;       ///< "drawPath <lines> x y x y ... open|closed pen ..."
    void fillPath (IGraphicsPath* path, const SolidBrush& brush) override;

    // IGraphicsRecorder
    int32 countCalls () override { return static_cast<int32> (calls.size ()); }
    bool getCall (int32 index, String& call) override;
    // OffscreenImage::setSize calls this, so a resized image starts with an empty record.
    void clearCalls () override { calls.clear (); }

private:
    // Starts at 0 and changes only through setMode.
    int32 mode = 0;
    // One line per recorded call in call order; it keeps growing until clearCalls.
    std::vector<String> calls;
};

} // namespace Tyx::Gui
