#pragma once

#include "browser/browser/BrowserModelBase.h"

namespace Tyx {

class BrowserListModel;

/// The tree view's model: the node tree below the browser's effective root. A node the list shows gives the
/// tree exactly the list's nodes.
class BrowserTreeModel : public BrowserModelBase
{
public:
    BrowserTreeModel (Browser* browser, BrowserListModel* listModel);

    BrowserNode* resolveNode (const ItemIndex& item) override;  ///< tree items and object items

    // IItemModel
    bool getRootItem (ItemIndex& item) override;
    bool isFolderItem (const ItemIndex& item) override;
    bool hasSubItems (const ItemIndex& item) override;
    bool canExpandItem (const ItemIndex& item) override;
    bool getSubItems (IUnknownList& items, const ItemIndex& item) override;
    bool onItemFocused (const ItemIndex& item) override;

    BrowserListModel* getListModel () const { return listModel; }

private:
    BrowserListModel* listModel = nullptr;  ///< not retained
};

} // namespace Tyx
