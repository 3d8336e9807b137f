#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;

/// Decides which ids of one attribute list are added to another (IAttributeList::addFrom).
class IAttributeFilter : public IUnknown
{
public:
    virtual bool accepts (const CString& id) = 0;       ///< the entry with this id passes

    static constexpr UIDBytes iid = uidFromText ("{f8080968-7c0b-4761-b2ea-69eae1e1d147}");
};

} // namespace Tyx
