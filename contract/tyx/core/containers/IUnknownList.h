#pragma once

#include "tyx/core/containers/IContainer.h"

namespace Tyx {

/// A list of interface pointers handed between modules; it owns one reference to each element. The GUI module
/// fills one for the program's item models (IItemModel::getSubItems) and hands one to them (a tree item's
/// selection), so it lives in the contract.
class IUnknownList : public IContainer
{
public:
    virtual bool isEmpty () = 0;
    virtual IUnknown* getFirst () = 0;                      ///< no reference added; null when empty
    virtual IUnknown* getLast () = 0;                       ///< no reference added; null when empty
    virtual bool contains (IUnknown* object) = 0;           ///< the same object, by canonical IUnknown
    virtual bool add (IUnknown* object, bool share) = 0;    ///< share: retain it, else take the caller's reference
    virtual bool remove (IUnknown* object) = 0;             ///< its reference passes back to the caller
    virtual void removeAll () = 0;                          ///< releases every element

    static constexpr UIDBytes iid = uidFromText ("{462f2bf1-256f-402f-a575-f62c55615f71}");
};

} // namespace Tyx
