#pragma once

#include "tyx/app/gui/Point.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IColumnHeaderList;
class IDragHandler;
class IGraphics;
struct ItemClickInfo;

/// An item of an item view: {kind, value}: kind 0 a row number, 1 an object, 2 a tree item object.
struct ItemIndex
{
    uint16 kind = 0;
    int64 value = 0;
};

/// Walks items of an item view (its selection).
class IItemIterator : public IUnknown
{
public:
    virtual bool next (ItemIndex& item) = 0;     ///< the next item; false at the end

    static constexpr UIDBytes iid = uidFromText ("{a5e3c7d1-8f24-4b69-9e0a-3d6b1f7c2e84}");
};

/// The item view of a list or tree view (ViewBox::getItemView); its model is the program's.
class IItemView : public IUnknown
{
public:
    virtual void setItemModel (IUnknown* model) = 0;                ///< retained; null detaches
    virtual IUnknown* getItemModel () = 0;                          ///< borrowed
    virtual bool selectItem (const ItemIndex& item, bool state) = 0;
    virtual void invalidateItem (const ItemIndex& item) = 0;
    virtual bool removeItem (const ItemIndex& item) = 0;
    virtual bool findItem (ItemIndex& item, const Point& where) = 0;    ///< the item at a position
    virtual bool getFocusItem (ItemIndex& item) = 0;
    virtual IItemIterator* newSelectedItems () = 0;                 ///< a new iterator (count 1) over the selection
    virtual float getZoomFactor () = 0;
    /// A new item drag handler (count 1) of the mode, or null. Mode 2 (list and tree views): while a drag moves
    /// over the view, the handler asks the verifier (IItemDragVerifier, borrowed: it must outlive the handler, as
    /// a drag handler that holds it as its child does) about the item under the pointer and shows the item it
    /// answers as the drop target (IItemDragRecorder). Other modes, or a verifier without that interface: null.
    virtual IDragHandler* createDragHandler (int32 mode, IUnknown* verifier) = 0;

    static constexpr UIDBytes iid = uidFromText ("{2E0176F9-47D7-4046-9DDB-D5256C572FCF}");
};

/// The set-up of an item view: the item style and the zoom (list and tree views).
class IItemViewOptions : public IUnknown
{
public:
    /// Bits of the second style word of a tree view that the module reads; the others are kept.
    enum TreeStyle : int32
    {
        kColumns = 0x1,         ///< the rows have columns (the model's)
        kShowRoot = 0x2         ///< the root item is a row; without it the rows start below it
    };

    virtual void setItemStyle (int64 style) = 0;    ///< the two style words, the first in the low half
    virtual int64 getItemStyle () = 0;
    virtual void setZoom (float factor) = 0;        ///< IItemView::getZoomFactor answers it
    static constexpr UIDBytes iid = uidFromText ("{0a5d8e72-3b6c-49f1-b7e4-c2f19d6a8035}");
};

/// The headless record of an item view's own drag handler (asked of the handler with queryInterface).
class IItemDragRecorder : public IUnknown
{
public:
    /// The item shown as drop target and its position (IItemDragVerifier::Position); false while none is.
    virtual bool getTarget (ItemIndex& item, int32& position) = 0;
    virtual int32 countVerifications () = 0;    ///< the verifier's calls so far

    static constexpr UIDBytes iid = uidFromText ("{8a4f0d63-e21b-47c9-9d58-3b6e17f0ac92}");
};

/// The headless item view's record and what a user does to it (asked of a list view with queryInterface).
class IItemViewRecorder : public IUnknown
{
public:
    static constexpr int32 kRowHeight = 20;     ///< every row of the headless list view, from the top

    virtual int32 countInvalidatedItems () = 0;                         ///< since the last clear
    virtual bool getInvalidatedItem (int32 index, ItemIndex& item) = 0; ///< false outside 0..count-1
    virtual void clearInvalidatedItems () = 0;
    virtual IColumnHeaderList* getColumnList () = 0;                    ///< the columns the model gave (borrowed)
    virtual void setFocusItem (const ItemIndex& item) = 0;
    virtual void setZoomFactor (float factor) = 0;
    virtual int32 getLastDragMode () = 0;                               ///< of createDragHandler; -1 before
    /// A click in a cell, handed to the model; its answer.
    virtual bool clickItemDetail (const ItemIndex& item, int32 column, const ItemClickInfo& click) = 0;
    /// The model draws a cell (the row's band, the column's share of the width) through the port; its answer.
    virtual bool drawItemDetail (const ItemIndex& item, int32 column, IGraphics& graphics) = 0;
    /// A click on a column header: the model hears "sortColumnChanged" (id, descending).
    virtual void clickColumnHeader (const char* columnID, bool descending) = 0;

    static constexpr UIDBytes iid = uidFromText ("{0c7e5b3a-61d9-4f28-b4a7-e2d9c8f15b36}");
};

} // namespace Tyx
