#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// An item of a tree view's item tree: an item index of kind 2 holds one.
class ITreeItem : public IUnknown
{
public:
    virtual IUnknown* getObject () = 0; ///< the object the item shows (borrowed), or null

    static constexpr UIDBytes iid = uidFromText ("{4d8c1e6a-2b7f-4a3e-9c51-7e0d2f6b8a19}");
};

} // namespace Tyx
