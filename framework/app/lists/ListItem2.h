#pragma once

#include "app/lists/ListItem.h"

namespace Tyx {

class IRecognizer;
class ItemList2;
class ListFolderItem;

/// An item of a hierarchical list: it may sit in a folder, belongs to the list while its top-level ancestor
/// does (attached), and may be hidden.
class ListItem2 : public ListItem
{
    TYX_DECLARE_CLASS (ListItem2, ListItem)

public:
    explicit ListItem2 (ItemList* owner = nullptr);     ///< no parent, not attached, visible
    ListItem2 (const ListItem2& other);                  ///< list, component, hidden word, parent and attached flag

    Object* clone () const override;

    virtual void setAttached (bool state);              ///< stores it; the component signals "propertyChanged"
    /// Shows or hides the item; false when it already is so. The list hears of it.
    virtual bool setVisible (bool state);
    virtual void onVisibilityChanged (bool visible);   ///< nothing here

    bool isVisible () const { return hidden == 0; }
    bool isAttached () const { return attached; }
    ListFolderItem* getParent () const { return parent; }  ///< the folder it is in, or null
    void setParent (ListFolderItem* folder) { parent = folder; }
    int32 getDepth () const;                            ///< the number of ancestors
    bool isFirstChild () const;                         ///< it has a folder and comes first there
    bool isLastChild () const;                          ///< it has a folder and comes last there
    bool isDescendantOf (const ListFolderItem* folder) const;
    ListFolderItem* findAncestor (IRecognizer* recognizer) const;  ///< the nearest it accepts, or null
    ItemList2* getList () const;                        ///< the owning list when it is hierarchical, or null

protected:
    ListFolderItem* parent = nullptr;   ///< not retained
    bool attached = false;

    /// Tells the component's observers that the item's tree state changed.
    void announceToComponent ();
};

} // namespace Tyx
