#pragma once

#include "graphics/OffscreenImage.h"

namespace Tyx {
class IStream;
}

namespace Tyx::Gui {

/// PNG files through libpng: read into a bitmap (any PNG colour type, 8-bit RGBA after the transformations),
/// written from one as 8-bit RGBA. Every error of libpng becomes a refusal; nothing of it reaches the caller.
class PngCodec
{
public:
    /// A new bitmap (count 1), or null for anything that is no complete PNG within the graphics service's
    /// limits (checked before the pixels are allocated).
    static OffscreenImage* read (IStream& stream);
    /// False when the image has no pixels to write or the stream takes less than it is given.
    static bool write (IStream& stream, OffscreenImage& image);
};

} // namespace Tyx::Gui
