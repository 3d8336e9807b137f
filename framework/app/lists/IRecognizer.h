#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Picks objects out of a collection: the searches of lists and trees hand each candidate to it.
class IRecognizer : public IUnknown
{
public:
    virtual bool recognize (IUnknown* object) = 0;     ///< true for the object looked for

    static constexpr UIDBytes iid = uidFromText ("{0ee026ba-6979-4694-91c6-e25bc37ea2b6}");
};

} // namespace Tyx
