#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// The clipboard: a text kept in memory, handed to the system at flush.
class IClipboard : public IUnknown
{
public:
    virtual void setText (const String& text) = 0;
    virtual bool getText (String& text) = 0;            ///< false when it holds no text
    virtual void clear () = 0;
    virtual void flush () = 0;                          ///< hands the contents over at shut-down
    virtual int32 countFlushes () = 0;                  ///< flush calls so far

    static constexpr UIDBytes iid = uidFromText ("{16b6cde9-db9d-4c46-ade7-fac28991bb4a}");
};

} // namespace Tyx
