#pragma once

#include "tyx/gui/IItemView.h"
#include "tyx/gui/IPopupSelector.h"
#include "views/View.h"

#include <vector>

namespace Tyx::Gui {

class ColumnHeaderList;

/// The headless list view: a view of rows (IItemViewRecorder::kRowHeight high) that its item model
/// describes. It keeps the selection and the focus item, tells the model "selectionChanged", "viewAttached",
/// "viewRemoved" and "sortColumnChanged", and records the items it was asked to redraw.
class ListView : public View, public IItemView, public IItemViewRecorder, public IItemViewOptions
{
public:
    ListView ();
    ~ListView () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IView: drags go to the item model first
    bool handleEvent (GUIEvent& event) override;

    // IItemView
    void setItemModel (IUnknown* model) override;
    IUnknown* getItemModel () override { return model; }
    bool selectItem (const ItemIndex& item, bool state) override;
    void invalidateItem (const ItemIndex& item) override;
    bool removeItem (const ItemIndex& item) override;
    bool findItem (ItemIndex& item, const Point& where) override;
    bool getFocusItem (ItemIndex& item) override;
    IItemIterator* newSelectedItems () override;
    float getZoomFactor () override { return zoomFactor; }
    IDragHandler* createDragHandler (int32 mode, IUnknown* verifier) override;

    // IItemViewRecorder
    int32 countInvalidatedItems () override { return static_cast<int32> (invalidated.size ()); }
    bool getInvalidatedItem (int32 index, ItemIndex& item) override;
    void clearInvalidatedItems () override { invalidated.clear (); }
    IColumnHeaderList* getColumnList () override;
    void setFocusItem (const ItemIndex& item) override;
    void setZoomFactor (float factor) override { zoomFactor = factor; }
    int32 getLastDragMode () override { return lastDragMode; }
    bool clickItemDetail (const ItemIndex& item, int32 column, const ItemClickInfo& click) override;
    bool drawItemDetail (const ItemIndex& item, int32 column, IGraphics& graphics) override;
    void clickColumnHeader (const char* columnID, bool descending) override;

    // IItemViewOptions
    void setItemStyle (int64 style) override { itemStyle = style; }
    int64 getItemStyle () override { return itemStyle; }
    void setZoom (float factor) override { zoomFactor = factor; }

protected:
    void sendViewEvent (int32 code, int64 value, const Rect& rect) override;

private:
    AutoPtr<IUnknown> model;
    AutoPtr<ColumnHeaderList> columns;
    std::vector<ItemIndex> selection;
    std::vector<ItemIndex> invalidated;
    ItemIndex focus;
    bool hasFocus = false;
    float zoomFactor = 1.f;
    int32 lastDragMode = -1;
    int64 itemStyle = 0;

    Rect getCellRect (const ItemIndex& item, int32 column);
};

} // namespace Tyx::Gui
