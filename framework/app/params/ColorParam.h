#pragma once

#include "app/params/GuiSeam.h"
#include "app/params/PaletteProvider.h"
#include "app/params/Parameter.h"
#include "tyx/app/params/IColorParam.h"

namespace Tyx {

/// A colour parameter. Its value is the packed colour read as a signed 32-bit integer; its text is the GUI
/// module's name of the colour; a colour palette, when it has one, gives its steps.
class ColorParam : public Parameter, public IColorParam, public PaletteProvider
{
    TYX_DECLARE_CLASS (ColorParam, Parameter)

public:
    explicit ColorParam (const CString& name = CString ());    ///< opaque black, no palette
    ColorParam (const ColorParam& other) = default;             ///< the base copy, the same palette, the colour

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Parameter::retain (); }
    uint32 release () override { return Parameter::release (); }

    Object* clone () const override { return new ColorParam (*this); }

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;        ///< "palette", then the base's
    bool setProperty (const MemberID& id, const Variant& value) override;  ///< "palette", then the base's

    // IParameter
    int32 getType () override { return kColor; }
    Variant getValue () override { return Variant (int32 (color.toPacked ())); }
    void setValue (const Variant& value, bool update) override;    ///< the low 32 bits of the integer
    bool isNumeric () override;                                     ///< only with a colour palette
    void increment () override { stepPalette (true); }
    void decrement () override { stepPalette (false); }
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& value) override;
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;

    // IColorParam
    void getColor (Color& out) override { out = color; }
    void setColor (const Color& newColor, bool update) override;

private:
    Color color;

    void stepPalette (bool next);
};

} // namespace Tyx
