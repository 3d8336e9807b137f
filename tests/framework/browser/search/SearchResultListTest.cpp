// The standard result viewer: file node rows for url hits, the provider's say on each row, the signals of a
// search's begin and of each batch.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/filenodes/FileNode.h"
#include "browser/search/SearchDescription.h"
#include "browser/search/SearchProvider.h"
#include "browser/browser/SearchResultList.h"

#include "core/containers/UnknownList.h"
#include "core/kernel/Kernel.h"
#include "support/MessageRecorder.h"
#include "support/References.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A provider that notes the rows it was asked to prepare and disables them.
class PreparingProvider : public SearchProviderBase
{
public:
    PreparingProvider () : SearchProviderBase (Url ()) {}
    void prepareResultItem (IUnknown* itemNode, IUnknown*) override
    {
        prepared++;
        if (auto* row = Tyx::unknownCast<ListViewItem> (itemNode))
            row->setEnabled (false);
    }
    int prepared = 0;
};

/// A provider that ends the list's search from the row it prepares, so the list drops its reference while it asks.
class EndingProvider : public SearchProviderBase
{
public:
    EndingProvider (SearchResultList& list, int& prepared) : SearchProviderBase (Url ()), list (list), prepared (prepared) {}
    void prepareResultItem (IUnknown*, IUnknown*) override
    {
        list.endResults (true);
        prepared++;     // still inside the call: this provider must be alive here
    }

private:
    SearchResultList& list;
    int& prepared;
};

class SearchResultListTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        list = makeAuto<SearchResultList> ();
        recorder = makeAuto<MessageRecorder> ();
        list->addObserver (recorder);
        description = makeAuto<SearchDescription> (Url (), String ("x"));
    }

    void TearDown () override
    {
        list->removeObserver (recorder);
        list = nullptr;
        BrowserTest::TearDown ();
    }

    /// A batch of hits: urls of the paths, and a plain object for every "-".
    void add (std::initializer_list<const char*> paths)
    {
        auto hits = makeAuto<UnknownList> ();
        for (const char* path : paths)
        {
            if (std::string (path) == "-")
                hits->add (new Unknown, false);
            else
                hits->add ((new Url (fileUrl (path)))->asUnknown (), false);
        }
        list->addResults (*hits);
    }

    std::string rowTitle (int32 row)
    {
        ListViewItem* item = list->rowAt (row);
        return item ? std::string (MutableCString (item->getTitle (), Encoding::kUTF8).str ()) : std::string ();
    }

    AutoPtr<SearchResultList> list;
    AutoPtr<MessageRecorder> recorder;
    AutoPtr<SearchDescription> description;
};

} // namespace

TEST_F (SearchResultListTest, UrlHitsBecomeFileNodeRowsAndEachBatchIsAnnouncedOnce)
{
    auto provider = makeAuto<PreparingProvider> ();
    list->beginResults (*description, provider);
    EXPECT_EQ (recorder->ids, (std::vector<std::string> {"changed"}));
    EXPECT_EQ (countOf (provider->asUnknown ()), 2u);
    add ({"/a/one.txt", "-", "/a/one.txt"});
    ASSERT_EQ (list->countItems (), 2);                 // the plain object gives no row; the same url twice two
    EXPECT_EQ (rowTitle (0), "one.txt");
    EXPECT_EQ (rowTitle (1), "one.txt");
    EXPECT_TRUE (Tyx::unknownCast<Browsable::FileNode> (list->rowAt (0)->asUnknown ()));
    EXPECT_EQ (Tyx::unknownCast<Browsable::FileNode> (list->rowAt (0)->asUnknown ())->getParent (), nullptr);
    EXPECT_EQ (provider->prepared, 2);
    EXPECT_FALSE (list->rowAt (1)->isEnabled ());
    EXPECT_EQ (recorder->ids, (std::vector<std::string> {"changed", "itemAdded"}));
    add ({"/a/two.txt"});
    EXPECT_EQ (recorder->count ("itemAdded"), 2);

    list->endResults (false);
    EXPECT_EQ (list->countItems (), 3);                 // the rows stay
    EXPECT_EQ (countOf (provider->asUnknown ()), 1u);   // the provider does not
    add ({"/a/three.txt"});
    EXPECT_EQ (provider->prepared, 3);

    list->beginResults (*description, nullptr);
    EXPECT_EQ (list->countItems (), 0);
    EXPECT_EQ (recorder->count ("changed"), 2);
}

TEST_F (SearchResultListTest, TwoColumnsAndAListViewOfTheModel)
{
    IColumnHeaderList* columns = list->getColumns ();
    ASSERT_TRUE (columns);
    ASSERT_EQ (columns->countColumns (), 2);
    EXPECT_STREQ (columns->getColumnID (0), "icon");
    EXPECT_EQ (columns->getColumnWidth (0), 20);
    EXPECT_STREQ (columns->getColumnID (1), "title");
    EXPECT_EQ (columns->getColumnWidth (1), 300);

    AutoPtr<IView> view = adopt (list->createView (Rect (0, 0, 200, 100)));
    ASSERT_TRUE (view);
    UnknownPtr<IItemView> itemView (view.get ());
    ASSERT_TRUE (itemView);
    EXPECT_EQ (Object::unknownCast (itemView->getItemModel ()), list.get ());
    UnknownPtr<IItemViewOptions> options (view.get ());
    ASSERT_TRUE (options);
    EXPECT_EQ (options->getItemStyle (), (StyleFlags {0, 2}).toInt64 ());
    itemView->setItemModel (nullptr);

    UnknownPtr<ISearchResultViewer> viewer (list->asUnknown ());
    EXPECT_TRUE (viewer);
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("SearchResultList"), nullptr);
    EXPECT_TRUE (list->canCast (ListViewModel::metaClass));
}

TEST_F (SearchResultListTest, AProviderThatEndsTheSearchFromARowLivesThroughItsCall)
{
    int prepared = 0;
    list->beginResults (*description, makeAuto<EndingProvider> (*list, prepared));     // the list's is the only reference
    add ({"/a/one.txt", "/a/two.txt"});
    EXPECT_EQ (prepared, 1);                            // the search ended at the first row: the second is not asked
    EXPECT_EQ (list->countItems (), 2);
    EXPECT_EQ (list->getProvider (), nullptr);
}
