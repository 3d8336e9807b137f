#pragma once

#include "app/params/GuiSeam.h"
#include "app/params/PaletteProvider.h"
#include "app/params/Parameter.h"
#include "tyx/app/params/IImageProvider.h"

namespace Tyx {

/// A parameter whose value is an image (held, one reference); it has no text.
class ImageProvider : public Parameter, public IImageProvider, public PaletteProvider
{
    TYX_DECLARE_CLASS (ImageProvider, Parameter)

public:
    explicit ImageProvider (const CString& name = CString ());     ///< no image, no palette
    ImageProvider (const ImageProvider& other) = default;           ///< the base copy, the same palette and image

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Parameter::retain (); }
    uint32 release () override { return Parameter::release (); }

    Object* clone () const override { return new ImageProvider (*this); }

    // IParameter
    int32 getType () override { return kImage; }
    Variant getValue () override { return Variant (static_cast<IUnknown*> (image.get ()), true); }
    void setValue (const Variant& value, bool update) override;    ///< an object that is an image, else none
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& value) override;    ///< always empty
    void toString (String& text) override { toString (text, getValue ()); }

    // IImageProvider
    IImage* getImage () override { return image; }
    void setImage (IImage* newImage, bool update) override;

private:
    AutoPtr<IImage> image;
};

} // namespace Tyx
