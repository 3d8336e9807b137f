#pragma once

#include "browser/browser/Browser.h"
#include "browser/browser/SearchResultList.h"

namespace Tyx {

/// The result list of a browser's search: a hit row that is a node, when focused or clicked, goes to the
/// browser like a node of its own views.
class Browser::SearchResultList : public Tyx::SearchResultList
{
public:
    explicit SearchResultList (Browser* browser) : browser (browser) {}

    // IItemModel
    bool onItemFocused (const ItemIndex& item) override;
    bool onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& info) override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;   ///< "itemDragDone" goes to the browser

private:
    Browser* browser;   ///< holds the search component that holds the list
    BrowserNode* nodeOf (const ItemIndex& item) const;
};

} // namespace Tyx
