/*
 * Drives ListViewModel and ListViewItem through the GUI module's recording list view. The fixture
 * attaches a ModelListener, builds rows and columns from short strings, and clicks or draws
 * through the view recorder, so that check marks, sorting, focus, selection and redraw requests
 * can be read back. ModelListener turns each announcement into a string, LoggingRow records which
 * detail ids it is asked to draw, and compareTitles orders rows by title for sorters. TearDown
 * removes the listener and detaches the model from the view before the base fixture ends. Later
 * cases cover clones, the references held by model and row, and the model's selection and attach
 * hooks.
 */
#include "ModelTestSupport.h"

#include "app/models/ListViewItem.h"
#include "app/models/ListViewModel.h"
#include "app/models/ListViewSorter.h"
#include "core/attributes/Attributes.h"
#include "core/objects/Message.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IPopupSelector.h"

namespace Tyx {
namespace {

using Testing::GuiFixture;
using Testing::TestImage;
using Testing::utf8;

/// Logs the model's announcements: "changed", "sortColumnChanged", "itemChecked" or "itemChecked:<title>".
class ModelListener : public Object
{
public:
    // One entry per message in arrival order; the cases clear it between steps to see what a
    // single step announced.
    std::vector<std::string> heard;

    ~ModelListener () override { detachSignals (); }

    void notify (ISubject*, IMessage& message) override
    {
        std::string entry (message.getID ().str ());
        // Only a ListViewItem first argument adds a title. A check change that touches many rows
        // carries none, which is how the cases tell a one-row change from a bulk one.
        if (auto* row = Tyx::unknownCast<ListViewItem> (message.getArg (0).getObject ()))
            entry += ":" + utf8 (row->getTitle ());
        heard.push_back (entry);
    }
};

/// A row that logs the column ids it is asked to draw.
class LoggingRow : public ListViewItem
{
public:
    using ListViewItem::ListViewItem;
    std::vector<std::string> drawn;

    // Records the id, then draws as usual, so the log shows which columns reached the row while
    // the drawn output stays the same.
    bool drawDetail (const ItemDrawInfo& info, const CString& id) override
    {
        drawn.push_back (id.str ());
        return ListViewItem::drawDetail (info, id);
    }
};

// A qsort-style comparison: each argument points to an element that is itself a ListViewItem
// pointer, so both are dereferenced twice. The result is String::compare of the two titles.
int compareTitles (const void* first, const void* second)
{
    auto* a = *static_cast<ListViewItem* const*> (first);
    auto* b = *static_cast<ListViewItem* const*> (second);
    return a->getTitle ().compare (b->getTitle ());
}

class ListViewModelTest : public GuiFixture
{
protected:
    // Each case gets a fresh model and listener; SetUp attaches the listener after the base
    // fixture has made the view.
    AutoPtr<ListViewModel> model = makeAuto<ListViewModel> ();
    AutoPtr<ModelListener> listener = makeAuto<ModelListener> ();
    UnknownPtr<IItemView> itemView;
    UnknownPtr<IItemViewRecorder> viewRecord;

    void SetUp () override
    {
        GuiFixture::SetUp ();
        // Both pointers come from the same view: itemView for the public IItemView calls, and
        // viewRecord for the recorder's clicks, drawing and invalidation log.
        itemView = view.get ();
        viewRecord = view.get ();
        model->addObserver (listener);
    }
    void TearDown () override
    {
        model->removeObserver (listener);
        // The model is detached before the base TearDown runs, whether or not the case attached
        // it.
        if (itemView)
            itemView->setItemModel (nullptr);
        GuiFixture::TearDown ();
    }

    /// Rows of those titles; a prefix '-' makes a disabled row, '+' a checked one.
    void addRows (std::initializer_list<const char*> titles)
    {
        for (std::string title : titles)
        {
            bool enabled = true;
            bool checked = false;
            // Each leading mark is used up in turn: '-' sets enabled to false and '+' sets checked
            // to true. So "-+c" gives a disabled, checked row titled "c".
            for (; !title.empty () && (title[0] == '-' || title[0] == '+'); title.erase (0, 1))
                (title[0] == '-' ? enabled : checked) = title[0] == '+';
            auto* row = new ListViewItem (String (title.c_str ()));
            row->setEnabled (enabled);
            row->setChecked (checked);
            model->addItem (row);
        }
    }

    std::string titles () const
    {
        std::string text;
        for (int32 i = 0; i < model->countItems (); i++)
            text += (i ? " " : "") + utf8 (model->rowAt (i)->getTitle ());
        return text;
    }

    std::string marks () const
    {
        std::string text;
        // One character per row in model order, 'x' for checked and '.' for unchecked; the click
        // case starts from "x.x.".
        for (int32 i = 0; i < model->countItems (); i++)
            text += model->rowAt (i)->isChecked () ? 'x' : '.';
        return text;
    }

    void addColumns (std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            model->getColumns ()->addColumn (40, id, String (id), 0, 0);
    }

    bool click (int32 row, int32 keys, int32 column = 2)
    {
        ItemClickInfo info;
        info.keys = keys;
        // The default column 2 is the third column added, which is the check column in the click
        // case; the row goes into an ItemIndex of kind 0.
        return viewRecord->clickItemDetail (ItemIndex {0, row}, column, info);
    }
};

TEST_F (ListViewModelTest, ClicksInTheCheckColumnMarkOneAllOrOnlyTheClickedRow)
{
    // The marks start as "x.x.": a and the disabled c are checked.
    addRows ({"+a", "b", "-+c", "d"});
    addColumns ({"title", "icon", "check"});
    itemView->setItemModel (model->asUnknown ());
    using Heard = std::vector<std::string>;

    EXPECT_TRUE (click (1, 0)) << "a plain click flips the row";
    EXPECT_EQ (marks (), "xxx.");
    EXPECT_EQ (listener->heard, Heard ({"itemChecked:b"}));
    ItemIndex redrawn;
    // The last invalidated item is the flipped row, index 1.
    ASSERT_TRUE (viewRecord->getInvalidatedItem (viewRecord->countInvalidatedItems () - 1, redrawn));
    EXPECT_EQ (redrawn.value, 1);

    listener->heard.clear ();
    EXPECT_TRUE (click (0, kOption)) << "0x20: every enabled row the opposite of the clicked row's old mark";
    // a was checked, so every enabled row is cleared. c keeps its mark because it is disabled, and
    // the announcement carries no row.
    EXPECT_EQ (marks (), "..x.");
    EXPECT_EQ (listener->heard, Heard ({"itemChecked"}));

    listener->heard.clear ();
    model->checkAll (true, true);
    model->checkAll (true, true);
    EXPECT_EQ (marks (), "xxxx");
    EXPECT_EQ (listener->heard, Heard ({"itemChecked"})) << "the second time every mark was in place";

    listener->heard.clear ();
    EXPECT_TRUE (click (3, kCommand)) << "0x10: only the clicked row, which is selected";
    EXPECT_EQ (marks (), "..x.") << "the clicked row was checked: now none of the enabled rows is";
    EXPECT_EQ (listener->heard, Heard ({"itemChecked"}));
    ItemIndex selected;
    AutoPtr<IItemIterator> selection = adopt (itemView->newSelectedItems ());
    ASSERT_TRUE (selection->next (selected));
    EXPECT_EQ (selected.value, 3);
    EXPECT_TRUE (click (1, kCommand));
    // b was unchecked, so this command click checks b alone, and the disabled c stays marked.
    EXPECT_EQ (marks (), ".xx.");

    listener->heard.clear ();
    EXPECT_FALSE (click (2, 0)) << "a disabled row";
    EXPECT_FALSE (click (2, kOption));
    EXPECT_FALSE (click (1, 0, 1)) << "another column";
    EXPECT_FALSE (click (9, 0)) << "no such row";
    EXPECT_EQ (marks (), ".xx.");
    // None of the refused clicks above changes a mark or announces anything; row 9 lies past the
    // four rows.
    EXPECT_TRUE (listener->heard.empty ());
}

TEST_F (ListViewModelTest, SortingByColumnAnnouncesChangedThenTheSortColumn)
{
    addRows ({"b", "c", "a"});
    model->addSorter (new ListViewSorter (CString ("title"), String ("Name"), compareTitles));
    itemView->setItemModel (model->asUnknown ());

    // Only "title" has a sorter, so "size" is looked up and ignored.
    model->sortByColumn (CString ("size"), false);
    EXPECT_EQ (titles (), "b c a") << "an unknown id changes nothing";
    EXPECT_TRUE (listener->heard.empty ());

    // A header click sorts through the model, which announces changed for the new order before
    // sortColumnChanged.
    viewRecord->clickColumnHeader ("title", false);
    EXPECT_EQ (titles (), "a b c");
    EXPECT_EQ (listener->heard, std::vector<std::string> ({"changed", "sortColumnChanged"}));
    String id;
    bool descending = true;
    ASSERT_TRUE (model->getSortColumn (id, descending));
    EXPECT_EQ (id, String ("title"));
    EXPECT_FALSE (descending);

    listener->heard.clear ();
    // Renaming the first row to "z" puts it out of order, so any resort would show in the titles.
    model->rowAt (0)->setTitle (String ("z"));
    model->sortByColumn (CString ("title"), false);
    EXPECT_EQ (titles (), "z b c") << "the same sorter and direction do not sort again";
    EXPECT_TRUE (listener->heard.empty ());

    // Descending with the same sorter counts as a change, so the rows are sorted again into "z c
    // b".
    viewRecord->clickColumnHeader ("title", true);
    EXPECT_EQ (titles (), "z c b");
    EXPECT_EQ (listener->heard, std::vector<std::string> ({"changed", "sortColumnChanged"}));
    ASSERT_TRUE (model->getSortColumn (id, descending));
    EXPECT_TRUE (descending);

    // Without a sorter the rows go by their titles.
    model->setSorter (nullptr);
    EXPECT_EQ (titles (), "b c z");
    EXPECT_FALSE (model->getSortColumn (id, descending));
}

TEST_F (ListViewModelTest, ASorterWithoutAComparisonReversesThePresentOrderWhenDescending)
{
    addRows ({"b", "c", "a", "d"});
    // A sorter with a null comparison cannot order rows; when descending, it reverses the present
    // order, so "b c a d" becomes "d a c b".
    auto sorter = makeAuto<ListViewSorter> (CString ("added"), String ("Added"), nullptr);
    sorter->setDescending (true);
    model->setSorter (sorter);
    EXPECT_EQ (titles (), "d a c b");
    sorter->setDescending (false);
    // Switching back to ascending does not undo the reversal; resort keeps the present order.
    model->resort ();
    EXPECT_EQ (titles (), "d a c b");
}

TEST_F (ListViewModelTest, ResettingTheHeldSorterOrIconNeverFreesIt)
{
    addRows ({"b", "a"});
    auto* sorter = new ListViewSorter (CString ("title"), String ("Name"), compareTitles);
    model->setSorter (sorter);
    sorter->release (); // the model is the only holder now
    model->resort ();
    // Hands the model the sorter it already holds. The count staying at 1 shows the sorter is
    // kept, not released and freed before it is stored again.
    model->setSorter (model->getSorter ());
    ASSERT_EQ (model->getSorter (), sorter);
    EXPECT_EQ (model->getSorter ()->getRetainCount (), 1);
    EXPECT_EQ (titles (), "a b");

    ListViewItem* row = model->rowAt (0);
    auto* icon = new TestImage ("icon", 16, 16);
    row->setIcon (icon);
    icon->release ();
    // The same check for a row's icon: setting the held icon again keeps it alive at count 1.
    row->setIcon (row->getIcon ());
    EXPECT_EQ (row->getIcon (), icon);
    EXPECT_EQ (icon->getRetainCount (), 1);
}

TEST_F (ListViewModelTest, WithoutColumnsTheFirstColumnShowsTitlesAndTheOthersAskTheRow)
{
    auto* row = new LoggingRow (String ("Kick"));
    // An attribute stored under the empty id is what a detail column with id "" shows, here
    // "detail".
    row->getAttributes ().setAttribute (CString (""), Variant (String ("detail"), true), 0);
    model->addItem (row);
    MutableCString id ("x");
    // With no columns, column 0 is the title column and any other is a detail column. The detail
    // answer also turns id from "x" into the empty id.
    EXPECT_EQ (model->getColumnType (id, 0), ListViewModel::kTitleColumn);
    EXPECT_EQ (model->getColumnType (id, 3), ListViewModel::kDetailColumn);
    EXPECT_EQ (id, "");

    EXPECT_TRUE (model->drawItemDetail (ItemIndex {0, 0}, 0, cell (Rect (0, 0, 100, 20))));
    // Column 1 asks the row, which logs "" and draws its empty-id attribute. Column 0 draws the
    // title without calling the row, and row 1 does not exist, so drawn ends with one entry.
    EXPECT_TRUE (model->drawItemDetail (ItemIndex {0, 0}, 1, cell (Rect (100, 0, 200, 20))));
    EXPECT_FALSE (model->drawItemDetail (ItemIndex {0, 1}, 0, cell (Rect (0, 20, 100, 40))));
    EXPECT_EQ (row->drawn, std::vector<std::string> ({""}));
    const std::vector<std::string> expected = {
        "drawText 0 0 100 20 brush 0 #FF0000 1 Face 10.00 \"Kick\"",
        "drawText 100 0 200 20 brush 0 #FF0000 1 Face 10.00 \"detail\"",
    };
    EXPECT_EQ (takeCalls (), expected);

    // No columns to hand to a view either.
    itemView->setItemModel (model->asUnknown ());
    EXPECT_EQ (viewRecord->getColumnList ()->countColumns (), 0);

    // Without the GUI module's column list class a model never gets columns.
    ASSERT_EQ (TyxModuleMain (nullptr, 2), 1);
    auto alone = makeAuto<ListViewModel> ();
    // With no column list class, the new model's column list stays null, yet column 0 still counts
    // as the title column.
    EXPECT_EQ (alone->getColumns (), nullptr);
    EXPECT_EQ (alone->getColumnType (id, 0), ListViewModel::kTitleColumn);
}

TEST_F (ListViewModelTest, ColumnsReachTheViewAndDrawByTheirKind)
{
    addRows ({"Kick", "-Snare"});
    model->rowAt (1)->setChecked (true);
    auto icon = makeAuto<TestImage> ("drum", 16, 16);
    model->rowAt (1)->setIcon (icon);
    model->rowAt (1)->getAttributes ().setAttribute (CString ("gain"), Variant (int32 (-6)), 0);
    // Four 40-pixel columns: icon 0..40, title 40..80, check 80..120 and gain 120..160. Row 1 is
    // drawn at y 20..40.
    addColumns ({"icon", "title", "check", "gain"});
    itemView->setItemModel (model->asUnknown ());
    IColumnHeaderList* shown = viewRecord->getColumnList ();
    ASSERT_EQ (shown->countColumns (), 4);
    EXPECT_STREQ (shown->getColumnID (3), "gain");

    // Only metric 5 remains, at 12, and the check box drawn below is 12 pixels square.
    theme->metrics = {{5, 12}};
    for (int32 column = 0; column < 4; column++)
        EXPECT_TRUE (viewRecord->drawItemDetail (ItemIndex {0, 1}, column, *graphics));
    const std::vector<std::string> calls = takeCalls ();
    ASSERT_EQ (calls.size (), 4u);
    // The 16-pixel icon centred in 0..40 by 20..40 starts at 12,22, at half opacity because Snare
    // is disabled.
    EXPECT_EQ (calls[0], "drawImage drum 12 22 0 0.50");
    // The title and gain texts of the disabled row are black at alpha 7F, and the int32 attribute
    // -6 is drawn as "-6".
    EXPECT_EQ (calls[1], "drawText 40 20 80 40 brush 0 #0000007F 1 Lucida Grande 11.00 \"Snare\"");
    // The check box is centred in 80..120 by 20..40, which puts it at 94..106 by 24..36.
    EXPECT_EQ (calls[2], "drawText 94 24 106 36 brush 0 #000000 0 painter 11.00 \"checkBox 94 24 106 36 3 3\"");
    EXPECT_EQ (calls[3], "drawText 120 20 160 40 brush 0 #0000007F 1 Lucida Grande 11.00 \"-6\"");
}

TEST_F (ListViewModelTest, TheViewReportsFocusSelectionAndRedrawsChangedRows)
{
    addRows ({"a", "-b", "c"});
    itemView->setItemModel (model->asUnknown ());
    // No row has focus until the view selects one.
    EXPECT_EQ (model->getFocusRow (), nullptr);
    EXPECT_TRUE (itemView->selectItem (ItemIndex {0, 2}, true));
    EXPECT_FALSE (itemView->selectItem (ItemIndex {0, 1}, true)) << "a disabled row cannot be selected";
    // Focus follows the latest selection, row 0, while the earlier selection of row 2 stays in
    // place.
    EXPECT_TRUE (itemView->selectItem (ItemIndex {0, 0}, true));
    EXPECT_EQ (model->getFocusRow (), model->rowAt (0));
    ObjectArray selected;
    // Rows come back in the order they were selected, row 2 before row 0, not in list order.
    model->collectSelectedRows (selected);
    ASSERT_EQ (selected.count (), 2);
    EXPECT_EQ (selected.at (0), model->rowAt (2));
    EXPECT_EQ (selected.at (1), model->rowAt (0));

    viewRecord->clearInvalidatedItems ();
    // Only the disabled row b changes, so it is the only item invalidated.
    model->setAllEnabled (true);
    ASSERT_EQ (viewRecord->countInvalidatedItems (), 1);
    ItemIndex redrawn;
    ASSERT_TRUE (viewRecord->getInvalidatedItem (0, redrawn));
    EXPECT_EQ (redrawn.value, 1);

    ItemIndex found;
    ASSERT_TRUE (model->indexOfItem (found, model->rowAt (2)));
    EXPECT_EQ (found.value, 2);
    auto stranger = makeAuto<ListViewItem> (String ("x"));
    // A row that is not in the model fails the lookup and sets the index value to -1.
    EXPECT_FALSE (model->indexOfItem (found, stranger));
    EXPECT_EQ (found.value, -1);
}

TEST_F (ListViewModelTest, ACopyHasItsOwnRowsAndSortersButSharesColumnsAndTheCurrentSorter)
{
    addRows ({"b", "a"});
    model->addSorter (new ListViewSorter (CString ("title"), String ("Name"), compareTitles));
    // The sorter is applied before copying, so the rows read "a b" when the clone is made.
    model->setSorter (model->findSorter (CString ("title")));
    addColumns ({"title"});

    AutoPtr<Object> object = adopt (model->clone ());
    auto* copy = static_cast<ListViewModel*> (object.get ());
    ASSERT_EQ (copy->countItems (), 2);
    // The copy's rows are new objects with the same titles in the same sorted order.
    EXPECT_NE (copy->rowAt (0), model->rowAt (0));
    EXPECT_EQ (copy->rowAt (0)->getTitle (), String ("a"));
    // Each model keeps its own sorter array, yet getSorter returns one and the same sorter object
    // for both, and both models share one column list.
    EXPECT_NE (copy->findSorter (CString ("title")), model->findSorter (CString ("title")));
    EXPECT_EQ (copy->getSorter (), model->getSorter ());
    EXPECT_EQ (copy->getColumns (), model->getColumns ());
    // Dropping the copy releases its hold on the shared current sorter.
    object = nullptr;
    EXPECT_EQ (model->getSorter ()->getRetainCount (), 2) << "the sorter array's and the current one's";
}

/// A model that logs what its view tells it.
class ViewListeningModel : public ListViewModel
{
public:
    // Appends each hook call in order; these overrides do not call the base hooks.
    std::vector<std::string> told;

    void onSelectionChanged () override { told.push_back ("selectionChanged"); }
    void onViewAttached (bool attached) override { told.push_back (attached ? "attached" : "removed"); }
};

TEST_F (ListViewModelTest, TheViewTellsItsModelOfSelectionAndOfBeingAttachedAndRemoved)
{
    auto listening = makeAuto<ViewListeningModel> ();
    for (const char* title : {"a", "b", "c"})
        listening->addItem (new ListViewItem (String (title)));
    itemView->setItemModel (listening->asUnknown ());
    AutoPtr<IView> window = createInstance<IView> (kContainerViewClass);
    // Adding the list view to a container triggers onViewAttached(true). Removing it calls
    // onViewAttached(false), logged as "removed".
    ASSERT_TRUE (window->getChildren ().add (view));
    EXPECT_TRUE (itemView->selectItem (ItemIndex {0, 1}, true));
    EXPECT_TRUE (itemView->selectItem (ItemIndex {0, 1}, true)) << "already selected: nothing to tell";
    EXPECT_TRUE (itemView->selectItem (ItemIndex {0, 1}, false));
    ASSERT_TRUE (window->getChildren ().remove (view));
    EXPECT_EQ (listening->told,
               std::vector<std::string> ({"attached", "selectionChanged", "selectionChanged", "removed"}));

    ItemIndex found;
    // A point three pixels into the third row band finds row 2. A y of 3 * kRowHeight is the first
    // pixel below the three rows.
    ASSERT_TRUE (itemView->findItem (found, Point {10, 2 * IItemViewRecorder::kRowHeight + 3}));
    EXPECT_EQ (found.value, 2);
    EXPECT_FALSE (itemView->findItem (found, Point {10, 3 * IItemViewRecorder::kRowHeight})) << "below the rows";
    EXPECT_TRUE (itemView->selectItem (ItemIndex {0, 2}, true));
    EXPECT_TRUE (itemView->removeItem (ItemIndex {0, 2}));
    EXPECT_EQ (listening->getFocusRow (), nullptr) << "the removed item had the focus";
    // The zoom set on the recorder is the one the view reports back.
    viewRecord->setZoomFactor (1.5f);
    EXPECT_EQ (itemView->getZoomFactor (), 1.5f);
    // This view makes no drag handler, but the recorder keeps the requested mode, 2.
    EXPECT_EQ (itemView->createDragHandler (2, nullptr), nullptr);
    EXPECT_EQ (viewRecord->getLastDragMode (), 2);

    // A view that goes away first leaves the model without a view.
    itemView->setItemModel (nullptr);
    AutoPtr<IView> shortLived = createInstance<IView> (kListViewClass);
    UnknownPtr<IItemView> (shortLived.get ())->setItemModel (listening->asUnknown ());
    EXPECT_NE (listening->getItemView (), nullptr);
    // Releasing the only reference to the view detaches the model. The model then has no view and
    // is referenced only by the test.
    shortLived = nullptr;
    EXPECT_EQ (listening->getItemView (), nullptr);
    EXPECT_EQ (listening->getRetainCount (), 1);
}

TEST (ListViewItem, PropertiesTitleAndIcon)
{
    auto row = makeAuto<ListViewItem> (String ("Kick"));
    Variant value;
    // The title can be read as a property, through a Variant converted to a String.
    ASSERT_TRUE (row->getProperty (value, "title"));
    String title;
    value.toString (title);
    EXPECT_EQ (title, String ("Kick"));

    auto icon = makeAuto<TestImage> ("drum", 16, 16);
    EXPECT_TRUE (row->setProperty ("icon", Variant (static_cast<IImage*> (icon.get ()))));
    EXPECT_EQ (row->getIcon (), icon.get ());
    auto notAnImage = makeAuto<Object> ();
    // Setting an object that is not an image still succeeds, but it clears the icon and releases
    // it, so the icon's count is back to 1.
    EXPECT_TRUE (row->setProperty ("icon", Variant (notAnImage->asUnknown ())));
    EXPECT_EQ (row->getIcon (), nullptr);
    EXPECT_EQ (icon->getRetainCount (), 1);

    EXPECT_TRUE (row->setProperty ("title", Variant (int32 (5))));
    EXPECT_EQ (row->getTitle (), String ()) << "a non-string title is empty";

    // A clone shares the attributes and holds the icon too.
    row->setIcon (icon);
    row->getAttributes ().setAttribute (CString ("gain"), Variant (int32 (3)), 0);
    // The clone shares the row's attributes object and adds its own reference to the icon: the
    // test's, the row's and the clone's make 3.
    AutoPtr<Object> copy = adopt (row->clone ());
    auto* clone = static_cast<ListViewItem*> (copy.get ());
    EXPECT_EQ (&clone->getAttributes (), &row->getAttributes ());
    EXPECT_EQ (clone->getIcon (), icon.get ());
    EXPECT_EQ (icon->getRetainCount (), 3);
    // getItemObject returns the row itself, with a reference that the caller releases.
    IUnknown* itself = row->getItemObject ();
    EXPECT_EQ (itself, row->asUnknown ());
    itself->release ();
}

} // namespace
} // namespace Tyx
