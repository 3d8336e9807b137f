#pragma once

#include "core/storables/StorableObject.h"
#include "tyx/core/filetypes/FileType.h"

namespace Tyx {

class IImage;
class IUrl;

/// One image and the image file format it is read and written in, through the GUI module's graphics service.
class ImageFile : public StorableObject
{
    TYX_DECLARE_CLASS (ImageFile, StorableObject)

public:
    static constexpr const char* kPng = "image/png";       ///< the default format
    static constexpr const char* kJpeg = "image/jpeg";

    /// The format of that MIME type (letter case significant), empty when none matches; the image retained.
    explicit ImageFile (const CString& mimeType = CString (kPng), IImage* image = nullptr);
    ImageFile (const ImageFile& other);
    ~ImageFile () override;

    // IUnknown
    /// IImage is answered by the held image itself.
    tresult queryInterface (UIDRef iid, void** object) override;

    Object* clone () const override { return new ImageFile (*this); }

    // IStorable
    bool getFormat (FileType& format) override;     ///< the format copied out; whether an image is held
    bool save (IStream* stream) override;           ///< false without an image
    bool load (IStream* stream) override;           ///< replaces the image, even by none; whether one was read

    bool setFormat (const CString& mimeType);       ///< true when a format matched
    const FileType& getFileFormat () const { return format; }
    IImage* getImage () const { return image; }    ///< borrowed; may be null
    void setImage (IImage* newImage);               ///< retained

    // The graphics service's image formats
    static int32 countImageFormats ();
    static const FileType& getImageFormat (int32 index);    ///< an empty type when there is none
    static const FileType* findImageFormat (const CString& mimeType);
    static bool isImageFile (const IUrl& url);      ///< the url's type is one of the formats (by extension)

protected:
    AutoPtr<IImage> image;
    FileType format;
};

} // namespace Tyx
