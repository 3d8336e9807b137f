#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class ITreeItem;
class String;

/// The expanded items of a tree in a form that outlives the items: their paths relative to the item that
/// captured them (ITreeItem::captureExpandState), UTF-8, "" for that item itself.
///
/// Stored in an attribute list (anything answering IObject, such as the framework's Attributes) under a prefix:
/// "<prefix>count" the number of paths (an int), "<prefix>path<i>" path i (a string), i from 0.
class IExpandState : public IUnknown
{
public:
    virtual int32 countPaths () = 0;
    virtual bool getPath (int32 index, String& path) = 0;       ///< false outside 0..count-1
    virtual void addPath (const char* path) = 0;                ///< UTF-8; a path held already is not added again

    /// Writes the paths into the attributes; false when they answer no IObject or refuse a value.
    virtual bool save (IUnknown* attributes, const char* prefix) = 0;
    /// Replaces the paths by those read; a missing or negative count reads none, values that are no strings are
    /// skipped, and at most kMaxPaths are read (the file behind the attributes may be edited by hand). False
    /// when the attributes answer no IObject.
    virtual bool load (IUnknown* attributes, const char* prefix) = 0;

    static constexpr int32 kMaxPaths = 100000;

    static constexpr UIDBytes iid = uidFromText ("{3f6a2c81-94d7-4e5b-a0c3-7b18e2f4d965}");
};

/// The items of a tree view (made by class, kItemTreeClass): a root item and what was built below it from the
/// item model (ITreeItem says when).
///
/// The root item shows the root object that was set; without one, the model's root item (IItemModel::getRootItem,
/// an object item) when the root is first asked for. The tree view showing the tree rebuilds the root when its
/// model signals "newRootItem".
class IItemTree : public IUnknown
{
public:
    virtual void setItemModel (IUnknown* model) = 0;    ///< the IItemModel the items come from; retained
    virtual IUnknown* getItemModel () = 0;              ///< borrowed
    /// Replaces every item by a root item for the object (null: the model's root, asked when needed).
    virtual void setRootObject (IUnknown* object) = 0;
    virtual ITreeItem* getRootItem () = 0;              ///< borrowed; null without root object and model root
    virtual IExpandState* createExpandState () = 0;     ///< a new, empty expand state (count 1)

    static constexpr UIDBytes iid = uidFromText ("{b2d47e19-0c65-4f8a-93e1-5a6c0d8b7f24}");
};

} // namespace Tyx
