#pragma once

#include "app/models/AbstractItemModel.h"
#include "app/models/ItemViewObserver.h"
#include "core/objects/Object.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class Browser;
class BrowserNode;
class IColumnHeaderList;
class IDragSession;
class IView;

/// What the browser's two item models share: every item question becomes a question to the node behind the
/// item, or to the browser; node menus and item commands. The model observes its view and hands what the view
/// tells it on to the browser.
class BrowserModelBase : public Object, public ItemViewObserver<AbstractItemModel>
{
public:
    explicit BrowserModelBase (Browser* browser);
    ~BrowserModelBase () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    /// The node behind an item, or null.
    virtual BrowserNode* resolveNode (const ItemIndex& item) = 0;

    // IItemModel
    bool getItemTitle (String& title, const ItemIndex& item) override;
    bool getItemName (String& name, const ItemIndex& item) override;
    IImage* getItemIcon (const ItemIndex& item) override;
    bool getItemDetail (Variant& value, const ItemIndex& item, int32 column) override;
    bool drawItemIcon (const ItemIndex& item, const ItemDrawInfo& info) override;
    bool drawItemDetail (const ItemIndex& item, int32 column, const ItemDrawInfo& info) override;
    bool onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& info) override;
    bool openItem (const ItemIndex& item) override;
    bool getColumns (IColumnHeaderList& receiver) override;
    IUnknown* getItemObject (const ItemIndex& item) override;
    bool appendItemMenu (IMenu& menu, const ItemIndex& item, IUnknownList* selection) override;
    bool interpretItemCommand (const CommandMsg& command, const ItemIndex& item, IUnknownList* selection) override;
    bool canRemoveItem (const ItemIndex&) override { return false; }
    bool canSelectItem (const ItemIndex& item) override;
    /// A drag over an item (the item view hands its drag session as the data): the browser's rule for the node.
    virtual bool canInsertData (const ItemIndex& item, IUnknown* data, IDragSession* session, IView* view);
    /// A drop on an item: the browser's rule for the node.
    virtual bool insertData (const ItemIndex& item, IUnknown* data, IDragSession* session);
    void attachView (IItemView* view) override;

    // IItemModel's drop entries: the data is the drag session; the view is the one attached to this model.
    bool canInsertData (const ItemIndex& item, IUnknown* data) override;
    bool insertData (const ItemIndex& item, IUnknown* data) override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;    ///< to the browser

    /// Retains the description and releases the old one; null clears it.
    void setColumns (IColumnHeaderList* list);
    /// The column identifier of a column index: the description's, else empty.
    CString getColumnID (int32 column) const;
    Browser* getBrowser () const { return browser; }

protected:
    Browser* browser = nullptr;             ///< owns the model; not retained

private:
    AutoPtr<IColumnHeaderList> columns;
    /// The identity of the last menu built for the effective root (no item): its commands go to the root. Only
    /// compared, never called.
    IUnknown* rootMenuIdentity = nullptr;
};

} // namespace Tyx
