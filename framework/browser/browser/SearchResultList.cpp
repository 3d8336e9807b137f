/*
 * A list model that shows search hits as rows of file nodes. beginResults clears the rows, signals
 * "changed" and shares the provider. addResults turns each url hit into a FileNode row, lets the
 * provider adjust it, then signals "itemAdded" once. endResults drops the provider but keeps the
 * rows, and createView makes a list view bound to this model.
 */
#include "browser/browser/SearchResultList.h"

#include "app/controls/CreateInstance.h"
#include "browser/filenodes/FileNode.h"
#include "browser/search/ISearchProvider.h"
#include "core/objects/Message.h"
#include "core/url/Url.h"
#include "tyx/base/Variant.h"
#include "tyx/core/containers/IContainer.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"

namespace Tyx {

// made only by its users: nothing creates a result list by name
MetaClass SearchResultList::metaClass (&ListViewModel::metaClass, "SearchResultList", nullptr, nullptr, true);

SearchResultList::SearchResultList ()
{
    // The two columns are added only when the model has a column list.
    if (IColumnHeaderList* list = getColumns ())
    {
        list->addColumn (20, "icon", String (), 0, 0);
        list->addColumn (300, "title", String (), 0, 0);
    }
}

tresult SearchResultList::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<ISearchResultViewer> (this, iid, object))
        return kResultOk;
    return ListViewModel::queryInterface (iid, object);
}

IView* SearchResultList::createView (const Rect& size)
{
    AutoPtr<IView> view = createInstance<IView> (kListViewClass);
    // When no list view class can be created, there is no view and null is returned.
    if (!view)
        return nullptr;
    view->setSize (size, 0);
    view->setAttribute (kAttrStyle, Variant (StyleFlags {0, 3}.toInt64 ()));
    view->setAttribute (kAttrTitle, Variant (String (), true));
    view->setAttribute (kAttrSizeMode, Variant (int32 (kAttachAll)));
    if (UnknownPtr<IItemView> itemView (view); itemView)
        itemView->setItemModel (static_cast<IItemModel*> (this));
    if (UnknownPtr<IItemViewOptions> options (view); options)
        options->setItemStyle (StyleFlags {0, 2}.toInt64 ());
    // detach hands the view's reference to the caller.
    return view.detach ();
}

void SearchResultList::beginResults (ISearchDescription&, ISearchProvider* newProvider)
{
    removeAllItems ();
    Message changed (CString ("changed"));
    signal (changed);
    // The provider is taken only after the old rows are cleared and "changed" is signaled.
    provider.share (newProvider);
}

void SearchResultList::endResults (bool)
{
    // Dropping the reference leaves getProvider null until the next beginResults.
    provider = nullptr;
}

void SearchResultList::addResults (IContainer& hits)
{
    AutoPtr<IUnknownIterator> iterator = adopt (hits.createIterator ());
    while (iterator && !iterator->done ())
    {
        IUnknown* hit = iterator->nextUnknown ();
        UnknownPtr<IUrl> hitUrl (hit);
        // A hit that is not a url gets no row.
        if (!hitUrl)
            continue;
        AutoPtr<Url> url = makeAuto<Url> (*hitUrl);
        auto* node = new Browsable::FileNode (url);
        // Held for its call: a provider that ends the search from there drops the list's reference.
        if (AutoPtr<ISearchProvider> current = provider)
            current->prepareResultItem (node->asUnknown (), hit);
        addItem (node);
    }
    // One signal covers the whole batch, and it is sent even when no row was added.
    Message added (CString ("itemAdded"), Variant (int32 (0)));
    signal (added);
}

} // namespace Tyx
