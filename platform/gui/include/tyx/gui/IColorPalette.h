#pragma once

#include "tyx/app/gui/Color.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A palette a colour parameter steps through.
class IPalette : public IUnknown
{
public:
    virtual int32 countColors () = 0;
    virtual bool getColorAt (int32 index, Color& color) = 0;

    static constexpr UIDBytes iid = uidFromText ("{bc2a3778-2bb7-4144-932d-dd5e85f41415}");
};

/// A palette of colours in order.
class IColorPalette : public IPalette
{
public:
    virtual Color nextColor (const Color& color, int32 reserved1, int32 reserved2) = 0;     ///< the entry after the colour's
    virtual Color previousColor (const Color& color, int32 reserved1, int32 reserved2) = 0; ///< the entry before it

    static constexpr UIDBytes iid = uidFromText ("{f1b7737d-26ca-45ce-9338-1c693c17d650}");
};

} // namespace Tyx
