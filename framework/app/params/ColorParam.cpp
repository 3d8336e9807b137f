/*
 * Implements a colour parameter whose value is the packed colour and whose text is the GUI
 * services' colour name. setValue, fromString and the palette steps all end in setColor, which
 * ignores an unchanged colour and otherwise calls finishChange. Stepping and numeric behaviour
 * depend on the palette set through the "palette" property also being a colour palette.
 */
#include "app/params/ColorParam.h"

#include "app/params/ParamMath.h"
#include "tyx/strings/String.h"

#include <cstring>

namespace Tyx {

ColorParam::ColorParam (const CString& name)
: Parameter (name)
{
}

tresult ColorParam::queryInterface (UIDRef iid, void** object)
{
    if (object && (answerInterface<IColorParam> (this, iid, object) || answerInterface<IPaletteProvider> (this, iid, object)))
        return kResultOk;
    return Parameter::queryInterface (iid, object);
}

void ColorParam::setValue (const Variant& value, bool update)
{
    if (ParamMath::isNaN (value))
        return;
    // Only the low 32 bits of the 64-bit integer count, so two values that differ only above bit
    // 31 set the same colour.
    setColor (Color::fromPacked (static_cast<uint32> (ParamMath::toInt64 (value))), update);
}

void ColorParam::setColor (const Color& newColor, bool update)
{
    if (newColor == color)
        return;
    color = newColor;
    finishChange (update);
}

bool ColorParam::isNumeric ()
{
    // A palette that is not a colour palette leaves the parameter non-numeric, and increment and
    // decrement then do nothing.
    UnknownPtr<IColorPalette> colors (palette.get ());
    return colors.get () != nullptr;
}

void ColorParam::stepPalette (bool next)
{
    UnknownPtr<IColorPalette> colors (palette.get ());
    if (!colors)
        return;
    setColor (next ? colors->nextColor (color, 0, 0) : colors->previousColor (color, 0, 0), true);
}

void ColorParam::toString (String& text, const Variant& value)
{
    text.clear ();
    if (IParamGuiServices* gui = getParamGuiServices ())
        gui->colorToName (text, Color::fromPacked (static_cast<uint32> (ParamMath::toInt64 (value))));
}

void ColorParam::fromString (const String& text, bool update)
{
    IParamGuiServices* gui = getParamGuiServices ();
    if (!gui)
        return;
    char name[256] = {};
    text.toCString (Encoding::kASCII, name, sizeof (name));
    Color read;         // opaque black unless the name says otherwise
    // A name the GUI services do not recognise leaves the colour unchanged, and no change is
    // announced.
    if (gui->colorFromName (read, name))
        setColor (read, update);
}

bool ColorParam::getProperty (Variant& value, const MemberID& id)
{
    if (std::strcmp (id.name, "palette") == 0)
    {
        value = Variant (static_cast<IUnknown*> (palette.get ()));
        return true;
    }
    return Parameter::getProperty (value, id);
}

bool ColorParam::setProperty (const MemberID& id, const Variant& value)
{
    if (std::strcmp (id.name, "palette") == 0)
    {
        UnknownPtr<IPalette> newPalette (value.getObject ());
        setPalette (newPalette);
        return true;
    }
    return Parameter::setProperty (id, value);
}

} // namespace Tyx
