#pragma once

#include "app/models/AbstractItemModel.h"
#include "app/models/ItemViewObserver.h"
#include "core/objects/Object.h"

namespace Tyx {
class Browser;
class BrowserNode;
class IColumnHeaderList;
} // namespace Tyx

namespace Veltaron {

class YVMBrowserComponentBase;

/// The item model of a library list over a browser: items are the browser's nodes by list position, titled by
/// their file names without extension, drawn with the library panel's file icon; menus and commands go to the
/// nodes, and "Edit"/"Delete" removes the selected preset files after asking.
class CMBrowserModelBase : public Tyx::Object, public Tyx::ItemViewObserver<Tyx::AbstractItemModel>
{
public:
    /// The browser is not held (it owns the model).
    explicit CMBrowserModelBase (Tyx::Browser* browser);
    ~CMBrowserModelBase () override;

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;     ///< IItemModel
    Tyx::uint32 retain () override { return Object::retain (); }
    Tyx::uint32 release () override { return Object::release (); }

    /// The node at a list position, or null.
    virtual Tyx::BrowserNode* getItem (Tyx::int32 position) = 0;
    /// The file name without its extension; false for a position without a node or a node without a file.
    bool getItemTitle (Tyx::String& title, const Tyx::ItemIndex& item) override;
    Tyx::IImage* getItemIcon (const Tyx::ItemIndex& item) override;                ///< the node's own
    bool getItemDetail (Tyx::Variant& value, const Tyx::ItemIndex& item, Tyx::int32 column) override;
    /// Column 0 the panel's file icon (else the node's), column 1 the title.
    bool drawItemDetail (const Tyx::ItemIndex& item, Tyx::int32 column, const Tyx::ItemDrawInfo& info) override;
    virtual bool reservedHook () { return false; }                                 ///< no class answers otherwise
    bool getColumns (Tyx::IColumnHeaderList& receiver) override;
    Tyx::IUnknown* getItemObject (const Tyx::ItemIndex& item) override;           ///< the node's, retained
    bool appendItemMenu (Tyx::IMenu& menu, const Tyx::ItemIndex& item, Tyx::IUnknownList* selection) override;
    bool interpretItemCommand (const Tyx::CommandMsg& command, const Tyx::ItemIndex& item,
                               Tyx::IUnknownList* selection) override;
    virtual bool canRemoveFiles () const { return false; }                        ///< the removal flag
    virtual bool reservedTrue () { return true; }                                   ///< no class answers otherwise
    /// The browser's data-target rules for the item's node.
    bool canInsertData (const Tyx::ItemIndex& item, Tyx::IUnknown* data) override;
    bool insertData (const Tyx::ItemIndex& item, Tyx::IUnknown* data) override;

    bool canSelectItem (const Tyx::ItemIndex&) override { return true; }
    bool canRemoveItem (const Tyx::ItemIndex&) override { return canRemoveFiles (); }
    bool onItemDetailClicked (const Tyx::ItemIndex&, Tyx::int32, const Tyx::ItemClickInfo&) override { return false; }

    /// The node an item stands for: a list position, or the node object itself; null otherwise.
    Tyx::BrowserNode* nodeOf (const Tyx::ItemIndex& item);
    /// Retains the column list and releases the old one.
    void setColumns (Tyx::IColumnHeaderList* list);
    /// The panel whose file icon the list draws (not held), or null for the nodes' own icons.
    void setPanel (YVMBrowserComponentBase* newPanel) { panel = newPanel; }
    Tyx::Browser* getBrowser () const { return browser; }

protected:
    Tyx::Browser* browser;
    Tyx::IColumnHeaderList* columns = nullptr;     ///< retained
    YVMBrowserComponentBase* panel = nullptr;

    Tyx::CString getColumnID (Tyx::int32 column) const;
};

} // namespace Veltaron
