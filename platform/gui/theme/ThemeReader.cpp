/*
 * Parses a theme description as XML callbacks and fills the reader's ThemeData. startElement
 * tracks nesting depth in `open`: the root must be <Theme>, depth 1 is a section, depth 2 an item
 * of that section, and depth 3 an entry of the current style or a control of the current form.
 * Style and form items record `currentName` so that their children are filed under them. Attribute
 * readers report each problem through fail and answer false, and the callers turn that into a
 * non-ok result that stops the parse.
 */
#include "theme/ThemeReader.h"

#include "graphics/ColorNames.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/xml/IStringDictionary.h"

#include <cmath>

namespace Tyx::Gui {

namespace {

std::string utf8 (const String& text)
{
    return MutableCString (text, Encoding::kUTF8).str ();
}

/// The most frames an image may claim: a filmstrip is a few hundred frames, a bigger number is a typo.
constexpr int32 kMaxFrames = 4096;

} // namespace

bool ThemeReader::readName (std::string& target, const IStringDictionary& attributes, const char* element)
{
    const String& name = attribute (attributes, "name");
    if (name.isEmpty ())
    {
        // The element name comes from the caller (e.g. "Image"), so the message names the element
        // that was read.
        fail (String ("a <").append (element).append ("> needs a name"));
        return false;
    }
    target = utf8 (name);
    return true;
}

bool ThemeReader::readInt (int32& target, const IStringDictionary& attributes, const char* name, bool required)
{
    // An absent or empty attribute is not an error unless required; then the target keeps the
    // value the caller put there.
    const String& text = attribute (attributes, name);
    if (text.isEmpty ())
    {
        if (required)
            fail (String ("the attribute \"").append (name).append ("\" is missing"));
        return !required;
    }
    int64 value = 0;
    // Parsed as 64-bit first so that out-of-range text fails instead of wrapping, e.g.
    // "3000000000" exceeds INT32_MAX and is rejected.
    if (!text.getIntValue (value) || value < INT32_MIN || value > INT32_MAX)
    {
        fail (String ("\"").append (name).append ("\" is not a whole number: ").append (text));
        return false;
    }
    target = static_cast<int32> (value);
    return true;
}

bool ThemeReader::readFloat (float& target, const IStringDictionary& attributes, const char* name, bool required)
{
    const String& text = attribute (attributes, name);
    if (text.isEmpty ())
    {
        if (required)
            fail (String ("the attribute \"").append (name).append ("\" is missing"));
        return !required;
    }
    double value = 0;
    // NaN and infinities are refused even when they parse, so every stored float is finite.
    if (!text.getFloatValue (value) || !std::isfinite (value))
    {
        fail (String ("\"").append (name).append ("\" is not a number: ").append (text));
        return false;
    }
    target = static_cast<float> (value);
    return true;
}

bool ThemeReader::readColor (Color& target, const IStringDictionary& attributes)
{
    const String& text = attribute (attributes, "value");
    // An absent value reaches the parser as an empty string, and if the parser rejects it the
    // message quotes empty text.
    if (!ColorNames::parse (utf8 (text).c_str (), target))
    {
        fail (String ("\"").append (text).append ("\" is not a colour"));
        return false;
    }
    return true;
}

bool ThemeReader::readFont (FontDescription& target, const IStringDictionary& attributes)
{
    FontDescription font;
    // A missing face falls back to a fixed default face; size and smoothing keep FontDescription's
    // defaults unless given.
    font.face = attribute (attributes, "face");
    if (font.face.isEmpty ())
        font.face = "Lucida Grande";
    if (!readFloat (font.size, attributes, "size", false) || !readInt (font.smoothing, attributes, "smoothing", false))
        return false;
    // Also rejects a size left at a default of 0 or below when no "size" attribute is given.
    if (font.size <= 0.0f)
    {
        fail ("a font size must be above 0");
        return false;
    }
    const std::string style = utf8 (attribute (attributes, "style"));
    size_t start = 0;
    // Words are split on spaces and commas, and empty words are skipped. E.g. "bold, italic"
    // yields "bold", "" (between ',' and ' ') and "italic", so both flags are set.
    while (start < style.size ())
    {
        size_t end = style.find_first_of (" ,", start);
        if (end == std::string::npos)
            end = style.size ();
        const std::string word = style.substr (start, end - start);
        if (word == "bold")
            font.style |= FontDescription::kBold;
        else if (word == "italic")
            font.style |= FontDescription::kItalic;
        else if (word == "underline")
            font.style |= FontDescription::kUnderline;
        else if (!word.empty ())
        {
            String message ("unknown font style \"");
            message.appendCString (Encoding::kUTF8, word.c_str ());
            fail (message.append ("\""));
            return false;
        }
        start = end + 1;
    }
    // The target is written only after every check passed, so a failing font leaves the caller's
    // value untouched.
    target = font;
    return true;
}

tresult ThemeReader::startElement (const String& name, const IStringDictionary& attributes)
{
    // The depth is taken before the push, and the name is pushed before any check so that
    // endElement's pop matches each start.
    const size_t depth = open.size ();
    open.push_back (name);
    if (depth == 0)
    {
        if (name != "Theme")
            return fail ("the root element must be <Theme>");
        data.name = attribute (attributes, "name");
        return kResultOk;
    }
    if (depth == 1)
    {
        // Section names are matched exactly; the section name is later cut to form the expected
        // item name.
        for (const char* section : {"Images", "Cursors", "Fonts", "Metrics", "Colors", "Styles", "Forms"})
            if (name == section)
                return kResultOk;
        return fail (String ("<").append (name).append ("> is no section of a theme"));
    }
    if (depth == 2)
        return readSectionItem (open[1], name, attributes);
    // Depth 3 is allowed only under styles and forms; anything deeper, or a child of an image,
    // cursor, font, metric or colour, is rejected below.
    if (depth == 3 && open[1] == "Styles")
        return readStyleItem (name, attributes);
    if (depth == 3 && open[1] == "Forms")
    {
        if (name != "Control" && name != "View")
            return fail (String ("<").append (name).append ("> where a <Control> or a <View> belongs"));
        return readControl (attributes, name == "View");
    }
    return fail (String ("<").append (name).append ("> is nested too deep"));
}

tresult ThemeReader::endElement (const String&)
{
    if (!open.empty ())
        open.pop_back ();
    return kResultOk;
}

tresult ThemeReader::readSectionItem (const String& section, const String& name, const IStringDictionary& attributes)
{
    // Each section holds elements of one kind, named after it without the plural "s".
    const String expected = section.subString (0, section.length () - 1);
    // E.g. "Images" expects "Image" and "Colors" expects "Color". Each allowed section ends in
    // "s", so the cut is always one letter.
    if (name != expected)
        return fail (String ("<").append (name).append ("> where a <").append (expected).append ("> belongs"));

    std::string key;
    if (!readName (key, attributes, MutableCString (expected).str ()))
        return kResultFalse;
    // Reports a second item with the same name in one section; the first one stays.
    auto duplicate = [this, &name, &key] {
        String message ("a second <");
        message.append (name).append ("> named \"");
        message.appendCString (Encoding::kUTF8, key.c_str ());
        return fail (message.append ("\""));
    };

    if (name == "Image")
    {
        int32 width = 0;
        int32 height = 0;
        int32 frames = 1;
        if (!readInt (width, attributes, "width", true) || !readInt (height, attributes, "height", true)
            || !readInt (frames, attributes, "frames", false))
            return kResultFalse;
        // A size of 0 x 0 is allowed; frames must lie from 1 to kMaxFrames (4096).
        if (width < 0 || height < 0 || frames < 1 || frames > kMaxFrames)
            return fail ("an image needs a size of at least 0 x 0 and 1 to 4096 frames");
        // Checked with count because assignment through operator[] would silently replace an
        // existing image.
        if (data.images.count (key))
            return duplicate ();
        // The image keeps the raw "name" attribute, and the file path is taken unchecked, so it
        // may be empty.
        data.images[key] = makeAuto<ThemeImage> (attribute (attributes, "name"), attribute (attributes, "file"), width, height, frames);
    }
    else if (name == "Cursor")
    {
        CursorData cursor;
        cursor.image = utf8 (attribute (attributes, "image"));
        if (!readInt (cursor.hotSpot.x, attributes, "x", false) || !readInt (cursor.hotSpot.y, attributes, "y", false))
            return kResultFalse;
        // The other kinds rely on emplace, whose false second means the key was already present.
        if (!data.cursors.emplace (key, cursor).second)
            return duplicate ();
    }
    else if (name == "Font")
    {
        FontDescription font;
        if (!readFont (font, attributes))
            return kResultFalse;
        if (!data.fonts.emplace (key, font).second)
            return duplicate ();
    }
    else if (name == "Metric")
    {
        int32 value = 0;
        if (!readInt (value, attributes, "value", true))
            return kResultFalse;
        if (!data.metrics.emplace (key, value).second)
            return duplicate ();
    }
    else if (name == "Color")
    {
        Color color;
        if (!readColor (color, attributes))
            return kResultFalse;
        if (!data.colors.emplace (key, color).second)
            return duplicate ();
    }
    else if (name == "Style")
    {
        // The style starts empty; its entries arrive through readStyleItem, which finds it by
        // currentName.
        if (!data.styles.emplace (key, StyleData ()).second)
            return duplicate ();
        currentName = key;
    }
    else if (name == "Form")
    {
        FormData form;
        form.name = attribute (attributes, "name");
        form.title = attribute (attributes, "title");
        int32 width = 0;
        int32 height = 0;
        if (!readInt (width, attributes, "width", false) || !readInt (height, attributes, "height", false))
            return kResultFalse;
        // A form's size is anchored at 0,0; absent width or height gives 0.
        form.size = Rect (0, 0, width, height);
        if (!data.forms.emplace (key, form).second)
            return duplicate ();
        currentName = key;
    }
    return kResultOk;
}

tresult ThemeReader::readStyleItem (const String& name, const IStringDictionary& attributes)
{
    // currentName names the style opened last; depth-3 items under <Styles> arrive only after
    // their <Style>, which set it.
    StyleData& style = data.styles[currentName];
    std::string key;
    if (!readName (key, attributes, MutableCString (name, Encoding::kUTF8).str ()))
        return kResultFalse;
    if (name == "Color")
    {
        Color color;
        if (!readColor (color, attributes))
            return kResultFalse;
        // Unlike section items, a repeated name inside a style replaces the earlier entry.
        style.colors[key] = color;
    }
    else if (name == "Font")
    {
        FontDescription font;
        if (!readFont (font, attributes))
            return kResultFalse;
        style.fonts[key] = font;
    }
    else if (name == "Metric")
    {
        // Style metrics are floats, while section metrics are whole numbers.
        float value = 0;
        if (!readFloat (value, attributes, "value", true))
            return kResultFalse;
        style.metrics[key] = value;
    }
    else if (name == "Image")
    {
        const String& image = attribute (attributes, "image");
        if (image.isEmpty ())
            return fail ("a style's <Image> names a theme image with \"image\"");
        style.images[key] = utf8 (image);
    }
    else
        return fail (String ("<").append (name).append ("> is nothing a style holds"));
    return kResultOk;
}

tresult ThemeReader::readControl (const IStringDictionary& attributes, bool isView)
{
    FormControlData control;
    control.isView = isView;
    control.controlClass = attribute (attributes, "class");
    control.name = attribute (attributes, "name");
    // A <View> is identified by its name and a <Control> by its class; each needs its own key
    // attribute.
    if (isView && control.name.isEmpty ())
        return fail ("a <View> needs a name");
    if (!isView && control.controlClass.isEmpty ())
        return fail ("a <Control> needs a class");
    control.title = attribute (attributes, "title");
    control.style = attribute (attributes, "style");
    control.form = attribute (attributes, "form");
    int32 left = 0;
    int32 top = 0;
    int32 width = 0;
    int32 height = 0;
    if (!readInt (left, attributes, "left", false) || !readInt (top, attributes, "top", false)
        || !readInt (width, attributes, "width", false) || !readInt (height, attributes, "height", false))
        return kResultFalse;
    // Width and height become right and bottom edges, e.g. left 10, width 80 gives right 90.
    control.size = Rect (left, top, left + width, top + height);
    // The control is appended to the form that currentName names, in document order.
    data.forms[currentName].controls.push_back (control);
    return kResultOk;
}

} // namespace Tyx::Gui
