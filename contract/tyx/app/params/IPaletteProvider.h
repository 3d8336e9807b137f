#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IPalette;

/// The palette a colour or list control offers for choosing a value (a palette of the GUI module).
class IPaletteProvider : public IUnknown
{
public:
    virtual IPalette* getPalette () = 0;                ///< no reference added; null when none
    virtual void setPalette (IPalette* palette) = 0;    ///< retained; not announced

    static constexpr UIDBytes iid = uidFromText ("{9226d84d-ae00-4baa-b838-fff01702b334}");
};

} // namespace Tyx
