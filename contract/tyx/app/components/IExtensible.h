#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;

/// Named extensions of a component; "Resolver" is the one parameters ask for.
class IExtensible : public IUnknown
{
public:
    virtual IUnknown* getExtension (const CString& name) = 0;  ///< no reference added; null when none

    static constexpr UIDBytes iid = uidFromText ("{e28156bc-674a-4663-81e3-77274637f226}");
};

} // namespace Tyx
