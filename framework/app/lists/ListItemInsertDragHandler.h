#pragma once

#include "app/dragdrop/DragHandler.h"
#include "app/graphics/SolidDrawable.h"
#include "app/lists/IItemListDragHandler.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx {

class ItemList;
class ListItemContainer;

/// The drop target a ListItemContainer installs while its own items are dragged inside it: it reorders the
/// items or drops data between or onto them, picks the drop effect from the modifier keys and the list's drag
/// options, shows a 4-pixel insertion marker (or a highlight of the target item) and, after the drop, asks the
/// list to move or insert.
class ListItemInsertDragHandler : public DragHandler, public IItemListDragHandler
{
public:
    /// Bits of the mode.
    enum Mode : int32
    {
        kModeInsert = 0x1,      ///< between items
        kModeDropOnto = 0x2     ///< onto an item
    };

    /// Positions at an item.
    enum Position : int32
    {
        kOnto = 0,
        kBefore = 1,
        kAfter = 2
    };

    ListItemInsertDragHandler (ListItemContainer* container, int32 mode);   ///< the container is not retained

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IItemListDragHandler, else the handler's
    uint32 retain () override { return DragHandler::retain (); }
    uint32 release () override { return DragHandler::release (); }

    // IItemListDragHandler
    bool getInsertPosition (int32& index, int32& position) override;

    // IDragHandler
    bool dragEnter (const DragEvent& event) override;      ///< the key alternatives, then the handler's steps
    bool dragOver (const DragEvent& event) override;       ///< effect, position and marker
    bool afterDrop (const DragEvent& event) override;      ///< moves or inserts the dragged items

    bool describeKeys (IHelpInfo& info) override;          ///< one line per alternative with a text

    void setActive (bool state) { active = state; }
    bool isActive () const { return active; }
    SolidDrawable* getMarker () const { return marker; }  ///< borrowed

private:
    struct Alternative
    {
        int32 keys;         ///< KeyState bits
        String text;        ///< what a drop with them does
    };

    bool active = false;
    ListItemContainer* container;
    bool vertical;
    int32 thickness = 4;
    int32 mode;
    AutoPtr<SolidDrawable> marker;
    int32 index = -1;
    int32 position = kOnto;
    std::vector<Alternative> alternatives;

    ItemList* getItemList () const;
    /// The drop effect for the keys among those the list's drag options allow; 0 when none.
    int32 chooseEffect (int32 keys) const;
    /// Places the marker for the stored position over the item's rectangle (or behind the last item).
    void placeMarker (const Rect& itemRect, bool haveItem);
    /// The base's handling without its moving the sprite to the pointer: the marker stays where it was put.
    template <class Step>
    bool withMarkerInPlace (Step&& step);
};

} // namespace Tyx
