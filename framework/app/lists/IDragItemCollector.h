#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Gathers what a drag of list items carries: the list hands it the components of the dragged items.
class IDragItemCollector : public IUnknown
{
public:
    virtual void begin () = 0;
    virtual void addItem (IUnknown* component) = 0;    ///< borrowed for the call
    virtual void setMultiple (bool several) = 0;       ///< true when more than one selected item was added
    virtual void finish () = 0;

    static constexpr UIDBytes iid = uidFromText ("{e6396930-5747-4f25-acee-cc0d733ecf89}");
};

} // namespace Tyx
