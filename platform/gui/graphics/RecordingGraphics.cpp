/*
 * Implements the recording port. Each IGraphics call builds one text line, the method name
 * followed by its arguments, each preceded by a space, and appends it to calls; nothing is drawn.
 * The operators in the anonymous namespace format points, rectangles, pens and brushes, with
 * colours written through ColorNames::format. getMode both records and answers, while getTextWidth
 * is the only IGraphics call that adds no line.
 */
#include "graphics/RecordingGraphics.h"

#include "graphics/ColorNames.h"
#include "graphics/TextMetric.h"
#include "tyx/gui/IGraphicsPath.h"
#include "tyx/gui/IImage.h"

namespace Tyx::Gui {

namespace {

// The argument texts of the record: numbers in decimal, rectangles as four numbers, colours by name.

String& operator<< (String& text, int32 value)
{
    // Every argument writer puts a space first, so a fillRect of (1, 2, 3, 4) begins "fillRect 1 2
    // 3 4 brush".
    return text.append (" ").appendIntValue (value);
}

String& operator<< (String& text, float value)
{
    return text.append (" ").appendFloatValue (static_cast<double> (value), 2);
}

String& operator<< (String& text, const String& word)
{
    return text.append (" ").append (word);
}

String& operator<< (String& text, const char* word)
{
    return text.append (" ").append (word);
}

String& operator<< (String& text, const Point& point)
{
    return text << point.x << point.y;
}

String& operator<< (String& text, const Rect& rect)
{
    return text << rect.left << rect.top << rect.right << rect.bottom;
}

String& operator<< (String& text, const Pen& pen)
{
    // A pen is written as the word pen, then its style, its colour name and its width.
    return text << "pen" << pen.style << ColorNames::format (pen.color) << pen.width;
}

String& operator<< (String& text, const SolidBrush& brush)
{
    return text << "brush" << brush.style << ColorNames::format (brush.color);
}

String& points (String& text, const Point* points, int32 count)
{
    // The count comes first; a null list writes the count alone.
    text << count;
    for (int32 i = 0; points && i < count; i++)
        text << points[i];
    return text;
}

String imageName (IImage* image)
{
    // A null image is written as (none) and an empty name as (unnamed), so a word for the image is
    // always present.
    if (!image)
        return String ("(none)");
    String name;
    image->getName (name);
    return name.isEmpty () ? String ("(unnamed)") : name;
}

String& lines (String& text, IGraphicsPath* path)
{
    // A null path is written as zero lines followed by open.
    const int32 count = path ? path->countLines () : 0;
    text << count;
    for (int32 i = 0; i < count; i++)
    {
        Point from, to;
        // Indices stay below countLines, the range getLine accepts.
        path->getLine (i, from, to);
        text << from << to;
    }
    return text << (path && path->isClosed () ? "closed" : "open");
}

} // namespace

tresult RecordingGraphics::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IGraphics> (this, iid, object) || answerInterface<IGraphicsRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void RecordingGraphics::setMode (int32 newMode)
{
    // The mode is stored before recording, so a later getMode reports the new value.
    mode = newMode;
    String call ("setMode");
    calls.push_back (call << newMode);
}

int32 RecordingGraphics::getMode ()
{
    String call ("getMode");
    // Reading the mode also adds a line to the record.
    calls.push_back (call << mode);
    return mode;
}

void RecordingGraphics::fillRect (const Rect& rect, const SolidBrush& brush)
{
    String call ("fillRect");
    calls.push_back (call << rect << brush);
}

void RecordingGraphics::frameRect (const Rect& rect, const Pen& pen)
{
    String call ("frameRect");
    calls.push_back (call << rect << pen);
}

void RecordingGraphics::drawLine (const Point& from, const Point& to, const Pen& pen)
{
    String call ("drawLine");
    calls.push_back (call << from << to << pen);
}

void RecordingGraphics::drawLines (const Point* list, int32 count, const Pen& pen)
{
    String call ("drawLines");
    points (call, list, count);
    calls.push_back (call << pen);
}

void RecordingGraphics::drawCurve (const Point* list, int32 count, const Pen& pen, float tension)
{
    String call ("drawCurve");
    points (call, list, count);
    calls.push_back (call << pen << tension);
}

void RecordingGraphics::drawImage (IImage* image, const Point* position, const ImageMode* imageMode)
{
    String call ("drawImage");
    // A null position is recorded as a default Point.
    call << imageName (image) << (position ? *position : Point ());
    const ImageMode normal;
    // A null mode is recorded with the fields of a default ImageMode.
    const ImageMode& used = imageMode ? *imageMode : normal;
    calls.push_back (call << used.mode << used.opacity);
}

void RecordingGraphics::drawImageRect (IImage* image, const Rect& source, const Rect& target, const ImageMode* imageMode)
{
    String call ("drawImageRect");
    call << imageName (image) << source << target;
    const ImageMode normal;
    const ImageMode& used = imageMode ? *imageMode : normal;
    calls.push_back (call << used.mode << used.opacity);
}

void RecordingGraphics::drawText (const Rect& rect, const String& text, const FontDescription& font, const SolidBrush& brush,
                                  int32 alignment)
{
    String call ("drawText");
    call << rect << brush << alignment << font.face << font.size;
    // The text goes last and in quotes because it may contain spaces; the rectangle, brush,
    // alignment, face and size come before it.
    calls.push_back (call.append (" \"").append (text).append ("\""));
}

void RecordingGraphics::drawEllipse (const Rect& rect, const Pen& pen)
{
    String call ("drawEllipse");
    calls.push_back (call << rect << pen);
}

void RecordingGraphics::fillEllipse (const Rect& rect, const SolidBrush& brush)
{
    String call ("fillEllipse");
    calls.push_back (call << rect << brush);
}

void RecordingGraphics::drawPath (IGraphicsPath* path, const Pen& pen)
{
    String call ("drawPath");
    calls.push_back (lines (call, path) << pen);
}

void RecordingGraphics::fillPath (IGraphicsPath* path, const SolidBrush& brush)
{
    String call ("fillPath");
    calls.push_back (lines (call, path) << brush);
}

int32 RecordingGraphics::getTextWidth (const String& text, const FontDescription& font)
{
    // Uses the headless metric, round (length * size * 0.6); for example, 5 units at size 10 give
    // 30.
    return TextMetric::extent (text, font).getWidth ();
}

bool RecordingGraphics::getCall (int32 index, String& call)
{
    // Out-of-range indices return false and leave call unchanged.
    if (index < 0 || index >= countCalls ())
        return false;
    call = calls[static_cast<size_t> (index)];
    return true;
}

} // namespace Tyx::Gui
