#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class Variant;

namespace Configuration {

/// The process-wide store of configuration values, addressed by a section and a key. Every change is
/// announced to the store's observers as "changed" (section, key).
class IRegistry : public IUnknown
{
public:
    /// Stores the value (an object as a clone) and announces the change.
    virtual void setValue (const CString& section, const CString& key, const Variant& value) = 0;
    /// The stored value; false, with an empty value, when the key has none.
    virtual bool getValue (Variant& value, const CString& section, const CString& key) = 0;

    static constexpr UIDBytes iid = uidFromText ("{109CF9C7-202C-4D43-B127-E9B996053745}");
};

} // namespace Configuration
} // namespace Tyx
