/*
 * Holds one image together with an image file format, taken from the graphics helper's list of
 * formats, and reads or writes the image in that format through a stream. Static helpers count the
 * formats, look one up by index or by MIME type, and test whether a url's file type is among them.
 * Asking for IImage reaches the held image.
 */
#include "browser/fileinfo/ImageFile.h"

#include "app/gui/GraphicsHelper.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/IImage.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ImageFile, StorableObject);

int32 ImageFile::countImageFormats ()
{
    return GraphicsHelper::countImageFormats ();
}

const FileType& ImageFile::getImageFormat (int32 index)
{
    // Out-of-range indices get this shared empty type instead of a null reference.
    static const FileType empty;
    const FileType* format = GraphicsHelper::getImageFormat (index);
    return format ? *format : empty;
}

const FileType* ImageFile::findImageFormat (const CString& mimeType)
{
    const String wanted (mimeType.str ());
    const int32 count = GraphicsHelper::countImageFormats ();
    for (int32 index = 0; index < count; index++)
    {
        const FileType* format = GraphicsHelper::getImageFormat (index);
        // The MIME types are compared as strings, so "image/PNG" does not match "image/png".
        if (format && format->getMimeType () == wanted)
            return format;
    }
    return nullptr;
}

bool ImageFile::isImageFile (const IUrl& url)
{
    const FileType& type = url.getFileType ();
    const int32 count = countImageFormats ();
    for (int32 index = 0; index < count; index++)
        if (getImageFormat (index) == type)
            return true;
    return false;
}

ImageFile::ImageFile (const CString& mimeType, IImage* newImage)
{
    setFormat (mimeType);
    setImage (newImage);
}

ImageFile::ImageFile (const ImageFile& other)
    : StorableObject (), image (other.image), format (other.format)
{
}

// Here, where the image's interface is complete, for the holder's release.
ImageFile::~ImageFile () = default;

void ImageFile::setImage (IImage* newImage)
{
    image.share (newImage);
}

bool ImageFile::setFormat (const CString& mimeType)
{
    const FileType* found = findImageFormat (mimeType);
    // An unmatched type still replaces the previous format, with an empty one.
    format = found ? *found : FileType ();
    return found != nullptr;
}

tresult ImageFile::queryInterface (UIDRef iid, void** object)
{
    // The query goes to the held image, so the answered pointer is the image's own object, not
    // this holder.
    if (image && iid == IImage::iid)
        return image->queryInterface (iid, object);
    return StorableObject::queryInterface (iid, object);
}

bool ImageFile::getFormat (FileType& out)
{
    // The format is copied even when no image is held; only the result reports the image.
    out = format;
    return image != nullptr;
}

bool ImageFile::save (IStream* stream)
{
    return image && stream && GraphicsHelper::saveImage (*stream, image, format);
}

bool ImageFile::load (IStream* stream)
{
    // A null stream or a failed read leaves no image, dropping any image held before.
    image = stream ? GraphicsHelper::loadImage (*stream, format) : AutoPtr<IImage> ();
    return image != nullptr;
}

} // namespace Tyx
