/*
 * Holds an image as a parameter value, answers as an image and as a palette provider, and shows no
 * text.
 */
#include "app/params/ImageProvider.h"

#include "tyx/strings/String.h"

namespace Tyx {

ImageProvider::ImageProvider (const CString& name)
: Parameter (name)
{
}

tresult ImageProvider::queryInterface (UIDRef iid, void** object)
{
    // Both extra interfaces are tried before the base parameter's.
    if (object
        && (answerInterface<IImageProvider> (this, iid, object) || answerInterface<IPaletteProvider> (this, iid, object)))
        return kResultOk;
    return Parameter::queryInterface (iid, object);
}

void ImageProvider::setValue (const Variant& value, bool update)
{
    // A variant that holds no image gives null here, which clears the image.
    UnknownPtr<IImage> newImage (value.getObject ());
    setImage (newImage, update);
}

void ImageProvider::setImage (IImage* newImage, bool update)
{
    // Setting the same image again skips finishChange.
    if (newImage == image)
        return;
    image.share (newImage);
    finishChange (update);
}

void ImageProvider::toString (String& text, const Variant&)
{
    text.clear ();
}

} // namespace Tyx
