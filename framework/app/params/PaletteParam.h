#pragma once

#include "app/params/ListParam.h"
#include "app/params/PaletteProvider.h"

namespace Tyx {

/// A list parameter whose control offers a palette to choose from.
class PaletteParam : public ListParam, public PaletteProvider
{
    TYX_DECLARE_CLASS (PaletteParam, ListParam)

public:
    explicit PaletteParam (const CString& name = CString (), IPalette* palette = nullptr);   ///< retains the palette
    PaletteParam (const PaletteParam& other) = default;     ///< the list copy and the same palette

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return ListParam::retain (); }
    uint32 release () override { return ListParam::release (); }

    Object* clone () const override { return new PaletteParam (*this); }
};

} // namespace Tyx
