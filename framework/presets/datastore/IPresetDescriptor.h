#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx {

class IMemoryStream;
class String;

/// What a preset sees of the record that describes its file: the title and the data stream it writes its
/// meta information into.
class IPresetDescriptor : public IUnknown
{
public:
    virtual const String& getTitle () = 0;
    /// The data stream; made empty (and kept) when the descriptor has none. Not retained for the caller.
    virtual IMemoryStream* getData () = 0;

    static constexpr UIDBytes iid = uidFromText ("{8EF87E9E-80A4-4CB3-AABE-36319B0E23D4}");
};

} // namespace Tyx
