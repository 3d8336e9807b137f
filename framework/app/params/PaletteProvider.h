#pragma once

#include "app/params/GuiSeam.h"
#include "tyx/app/params/IPaletteProvider.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

/// Holds the palette of a colour, image or palette-list parameter. Embedded in a parameter it answers through
/// its owner; on its own it is not reference counted (retain and release answer 1) and its owner deletes it.
class PaletteProvider : public IPaletteProvider
{
public:
    PaletteProvider () = default;
    explicit PaletteProvider (IPalette* palette) { this->palette.share (palette); }    ///< retains it
    PaletteProvider (const PaletteProvider& other) : IPaletteProvider () { palette.share (other.palette); }
    PaletteProvider& operator= (const PaletteProvider&) = delete;
    virtual ~PaletteProvider () = default;                                  ///< releases the palette

    // IUnknown (the owner's answers replace these where it is embedded)
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    // IPaletteProvider
    IPalette* getPalette () override { return palette; }
    void setPalette (IPalette* newPalette) override { palette.share (newPalette); }

protected:
    AutoPtr<IPalette> palette;
};

} // namespace Tyx
