#pragma once

#include "app/lists/ListItem2.h"
#include "core/containers/ObjectArray.h"

namespace Tyx {

/// A folder of a hierarchical list: it owns its child items and shows them below itself while it and every
/// folder above it are expanded.
class ListFolderItem : public ListItem2
{
    TYX_DECLARE_CLASS (ListFolderItem, ListItem2)

public:
    explicit ListFolderItem (ItemList* owner = nullptr);    ///< collapsed, no children
    ListFolderItem (const ListFolderItem& other);           ///< also the expanded flag and clones of the children
    ~ListFolderItem () override;                            ///< releases the children
    void leaveList (ItemList* list) override;               ///< the children let go of it too

    Object* clone () const override;

    void setAttached (bool state) override;         ///< then brings in or takes out its shown children
    bool setVisible (bool state) override;          ///< the children follow
    virtual void onExpandedChanged (bool expanded); ///< nothing here

    /// Puts the item into the folder at the index (appends when it is not valid), taking over the caller's
    /// reference; it is shown at once when the folder's children are. Null does nothing.
    void addChild (ListItem2* item, int32 index = -1);
    /// Takes the child out of the list and the folder and releases it.
    void removeChild (ListItem2* item);
    void removeAllChildren ();
    /// Expands or collapses; false when it already is so.
    bool setExpanded (bool state);
    void sortChildren ();                           ///< to the order of the list's items array
    /// The first child the recognizer accepts; deep: a folder child's children before the next child.
    ListItem2* findChild (IRecognizer* recognizer, bool deep) const;

    bool isExpanded () const { return expanded; }
    bool hasChildren () const { return !children.isEmpty (); }
    const ObjectArray& getChildren () const { return children; }
    ListItem2* getChild (int32 index) const { return static_cast<ListItem2*> (children.at (index)); }
    bool isFirstChild (const ListItem2* item) const { return hasChildren () && children.at (0) == item; }
    bool isLastChild (const ListItem2* item) const
    {
        return hasChildren () && children.at (children.count () - 1) == item;
    }
    /// Whether its children are in the list now: attached, and it and every folder above it expanded.
    bool areChildrenShown () const;

private:
    bool expanded = false;
    ObjectArray children;      ///< owns the children

    /// Expanded all the way up, attached or not.
    bool isExpandedChain () const;
    /// Takes the shown children out (nested ones first) or brings them in (each folder's right behind it).
    void takeOutShownChildren ();
    void bringInChildren ();
};

} // namespace Tyx
