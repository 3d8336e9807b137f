#pragma once

#include "tyx/core/containers/IUnknownList.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {

/// The module's IUnknownList: what it hands the program's models to fill, and what it fills for them.
class UnknownArray : public Unknown, public IUnknownList
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IContainer
    IUnknownIterator* createIterator () override;

    // IUnknownList
    bool isEmpty () override { return items.empty (); }
    IUnknown* getFirst () override { return items.empty () ? nullptr : items.front ().get (); }
    IUnknown* getLast () override { return items.empty () ? nullptr : items.back ().get (); }
    bool contains (IUnknown* object) override;
    bool add (IUnknown* object, bool share) override;
    bool remove (IUnknown* object) override;
    void removeAll () override { items.clear (); }

    const std::vector<AutoPtr<IUnknown>>& getItems () const { return items; }

    /// The same object: the same pointer, or the same canonical IUnknown.
    static bool isSameObject (IUnknown* a, IUnknown* b);

private:
    std::vector<AutoPtr<IUnknown>> items;
};

/// Walks a snapshot of objects (each held while the iterator lives).
class UnknownArrayIterator : public Unknown, public IUnknownIterator
{
public:
    explicit UnknownArrayIterator (std::vector<AutoPtr<IUnknown>> items) : items (std::move (items)) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnknownIterator
    bool done () override { return position >= items.size (); }
    IUnknown* nextUnknown () override { return done () ? nullptr : items[position++].get (); }

private:
    std::vector<AutoPtr<IUnknown>> items;
    size_t position = 0;
};

} // namespace Tyx::Gui
