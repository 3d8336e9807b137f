#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IImage;

/// A parameter whose value is an image of the GUI module.
class IImageProvider : public IUnknown
{
public:
    virtual IImage* getImage () = 0;                        ///< no reference added; null when none
    virtual void setImage (IImage* image, bool update) = 0;  ///< retained; announced and reported when it differs

    static constexpr UIDBytes iid = uidFromText ("{9e539bc2-6155-4851-8add-5b1083570ab1}");
};

} // namespace Tyx
