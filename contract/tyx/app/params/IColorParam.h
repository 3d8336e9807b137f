#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

struct Color;

/// A colour parameter; its value is the packed colour as a signed 32-bit integer.
class IColorParam : public IUnknown
{
public:
    virtual void getColor (Color& color) = 0;
    virtual void setColor (const Color& color, bool update) = 0;   ///< announced and reported when it differs

    static constexpr UIDBytes iid = uidFromText ("{82b6bb43-b4ed-4d1c-b1ab-1b25254cc373}");
};

} // namespace Tyx
