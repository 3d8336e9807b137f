// An item view's own drag handler, which asks the program's verifier where a drop may go, and the frame view
// that the program fills with one view and observes until it goes.

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestItemModel.h"
#include "platform/gui/TestViews.h"
#include "support/MessageRecorder.h"
#include "tyx/app/gui/IDragHandler.h"
#include "tyx/app/models/IItemDragVerifier.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Accepts the nodes named in `accepted`; over no item it answers the model's root, at the position it was
/// given, when `rootInView` is set. Records what it was asked ("name position").
class TestVerifier : public Unknown, public IItemDragVerifier
{
public:
    // Keeps a reference to the model, which must outlive the verifier; in these tests the fixture
    // owns both.
    explicit TestVerifier (TestItemModel& model) : model (model) {}

    // Node names the verifier answers true for.
    std::vector<std::string> accepted;
    bool rootInView = false;
    // Every query is recorded, refused ones included, as "name position", with "-" when the item
    // names no node.
    std::vector<std::string> asked;

    // Answers IItemDragVerifier itself and leaves every other interface to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IItemDragVerifier> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both bases share Unknown's single retain count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // The query is recorded before the decision. Over no node with rootInView set, the item is
    // rewritten in place as an object index (kind 1) holding the root's pointer, and the position
    // is kept. Empty space at position 4, for example, records "- 4" and leaves the target "root
    // 4".
    bool verifyTarget (ItemIndex& item, int32* position) override
    {
        TestNode* node = model.nodeOf (item);
        asked.push_back ((node ? node->name : std::string ("-")) + " " + std::to_string (*position));
        if (!node)
        {
            if (!rootInView)
                return false;
            item = ItemIndex {1, reinterpret_cast<intptr_t> (model.root->asUnknown ())};
            return true;
        }
        return std::find (accepted.begin (), accepted.end (), node->name) != accepted.end ();
    }

private:
    TestItemModel& model;
};

// Each test gets a fresh module and the model root → A (A1), B.
class ItemDrag : public GuiTest
{
protected:
    AutoPtr<TestItemModel> model;

    void SetUp () override
    {
        GuiTest::SetUp ();
        model = makeAuto<TestItemModel> ();
        model->root->add ("A")->add ("A1");
        model->root->add ("B");
    }

    // Builds a drag event with only its point set.
    DragEvent at (int32 x, int32 y)
    {
        DragEvent event;
        event.where = Point (x, y);
        return event;
    }
};

// Reads the handler's current target through its recorder interface. The result is "none" when
// there is no recorder or no target, and "?" when the item names no node of the model.
std::string targetOf (IDragHandler* handler, TestItemModel& model)
{
    UnknownPtr<IItemDragRecorder> record (handler);
    ItemIndex item;
    int32 position = -1;
    if (!record || !record->getTarget (item, position))
        return "none";
    TestNode* node = model.nodeOf (item);
    return (node ? node->name : std::string ("?")) + " " + std::to_string (position);
}

} // namespace

TEST_F (ItemDrag, OnlyModeTwoWithAVerifierMakesAHandler)
{
    for (UIDRef viewClass : {UIDRef (kListViewClass), UIDRef (kTreeViewClass)})
    {
        AutoPtr<IView> view = makeView (viewClass, Rect (0, 0, 200, 200));
        UnknownPtr<IItemView> itemView (view.get ());
        UnknownPtr<IItemViewRecorder> record (view.get ());
        auto verifier = makeAuto<TestVerifier> (*model);
        // Mode 1 makes no handler, but the view still records the mode it was asked for.
        EXPECT_EQ (itemView->createDragHandler (1, static_cast<IItemDragVerifier*> (verifier.get ())), nullptr);
        EXPECT_EQ (record->getLastDragMode (), 1);
        // Mode 2 needs a verifier: both a null object and an object without IItemDragVerifier give
        // no handler.
        EXPECT_EQ (itemView->createDragHandler (2, nullptr), nullptr);
        EXPECT_EQ (itemView->createDragHandler (2, view.get ()), nullptr);     // no verifier there
        AutoPtr<IDragHandler> handler = adopt (itemView->createDragHandler (2, static_cast<IItemDragVerifier*> (verifier.get ())));
        EXPECT_TRUE (handler);
        EXPECT_EQ (record->getLastDragMode (), 2);
        // The count is unchanged by making the handler, so the handler keeps no reference of its
        // own.
        EXPECT_EQ (verifier->getRetainCount (), 1);     // borrowed: the program's handler holds this one
    }
}

TEST_F (ItemDrag, TheListViewsHandlerShowsTheItemTheVerifierAccepts)
{
    AutoPtr<IView> view = makeView (kListViewClass, Rect (0, 0, 200, 200));
    UnknownPtr<IItemView> itemView (view.get ());
    UnknownPtr<IItemViewRecorder> record (view.get ());
    itemView->setItemModel (model->asUnknown ());
    auto verifier = makeAuto<TestVerifier> (*model);
    verifier->accepted = {"B"};
    AutoPtr<IDragHandler> handler = adopt (itemView->createDragHandler (2, static_cast<IItemDragVerifier*> (verifier.get ())));
    ASSERT_TRUE (handler);

    struct Step
    {
        const char* name;
        Point where;
        bool rootInView;
        bool answer;
        const char* target;
    };
    // A is the first row and B the second. The point at y = 120 lies below both rows, and the two
    // empty-space steps differ only in rootInView.
    const Step steps[] = {
        {"row A refused", Point (10, 5), false, false, "none"},
        {"row B accepted", Point (10, 25), false, true, "B 0"},
        {"empty space refused", Point (10, 120), false, false, "none"},
        {"empty space, the root instead", Point (10, 120), true, true, "root 4"},
        {"back to B", Point (10, 30), true, true, "B 0"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Set before each step, so the same empty space is refused once and answered with the root
        // the next time.
        verifier->rootInView = step.rootInView;
        DragEvent event = at (step.where.x, step.where.y);
        EXPECT_EQ (handler->dragOver (event), step.answer);
        EXPECT_EQ (targetOf (handler, *model), step.target);
    }
    // Refused rows are asked too. Both empty-space steps reach the verifier with position 4.
    EXPECT_EQ (verifier->asked, (std::vector<std::string> {"A 0", "B 0", "- 4", "- 4", "B 0"}));
    // The target's row is redrawn when it becomes and stops being the target.
    ItemIndex redrawn;
    ASSERT_GT (record->countInvalidatedItems (), 0);
    ASSERT_TRUE (record->getInvalidatedItem (record->countInvalidatedItems () - 1, redrawn));
    // The last redrawn item is kind 0 with value 1, which matches B's row, the second row and the
    // last target.
    EXPECT_EQ (redrawn.kind, 0);
    EXPECT_EQ (redrawn.value, 1);

    DragEvent event = at (10, 30);
    // After the drop and afterDrop the target is cleared. A later dragOver on B followed by
    // dragLeave leaves it cleared as well.
    EXPECT_TRUE (handler->drop (event));
    handler->afterDrop (event);
    EXPECT_EQ (targetOf (handler, *model), "none");
    handler->dragOver (event);
    handler->dragLeave (event);
    EXPECT_EQ (targetOf (handler, *model), "none");
}

TEST_F (ItemDrag, TheTreeViewsHandlerAsksAboutTreeItems)
{
    AutoPtr<IView> view = makeView (kTreeViewClass, Rect (0, 0, 200, 200));
    UnknownPtr<IItemView> itemView (view.get ());
    UnknownPtr<ITreeView> treeView (view.get ());
    // Showing the root makes it a row of its own. The lookup with expand then builds and expands
    // the root and A, which gives four rows.
    UnknownPtr<IItemViewOptions> (view.get ())->setItemStyle (StyleFlags {0, IItemViewOptions::kShowRoot}.toInt64 ());
    itemView->setItemModel (model->asUnknown ());
    treeView->getRootItem ()->findItemByPath ("A/A1", true, false);
    ASSERT_EQ (treeView->countRows (), 4);      // root, A, A1, B

    auto verifier = makeAuto<TestVerifier> (*model);
    verifier->accepted = {"A1"};
    AutoPtr<IDragHandler> handler = adopt (itemView->createDragHandler (2, static_cast<IItemDragVerifier*> (verifier.get ())));
    // y = 45 falls on the third row, A1, which the verifier accepts.
    EXPECT_TRUE (handler->dragEnter (at (3, 45)));
    EXPECT_EQ (targetOf (handler, *model), "A1 0");
    UnknownPtr<IItemDragRecorder> record (handler.get ());
    ItemIndex item;
    int32 position = 0;
    ASSERT_TRUE (record->getTarget (item, position));
    // A tree view's target is a tree item index (kind 2), not an object index (kind 1).
    EXPECT_EQ (item.kind, 2);
    // y = 65 falls on B, which is not accepted. Both queries count as verifications.
    EXPECT_FALSE (handler->dragOver (at (3, 65)));
    EXPECT_EQ (verifier->asked, (std::vector<std::string> {"A1 0", "B 0"}));
    EXPECT_EQ (record->countVerifications (), 2);
}

TEST_F (ItemDrag, AFrameHoldsOneViewReportsItsControllerAndSaysWhenItGoes)
{
    AutoPtr<IView> frame = makeView (kFrameContainerClass, Rect (0, 0, 300, 200));
    ASSERT_TRUE (frame);
    UnknownPtr<IContainerView> container (frame.get ());
    UnknownPtr<ISubject> subject (frame.get ());
    ASSERT_TRUE (container && subject);
    auto recorder = makeAuto<MessageRecorder> ();
    subject->addObserver (recorder);

    auto controller = makeAuto<MessageRecorder> ();
    AutoPtr<IView> panel = makeView (kContainerViewClass, Rect (0, 0, 300, 200));
    UnknownPtr<IContainerView> (panel.get ())->setController (controller->asUnknown ());
    EXPECT_EQ (container->getController (), nullptr);
    // Once the panel is added, the frame reports the panel's controller as its own.
    EXPECT_TRUE (frame->getChildren ().add (panel));
    EXPECT_EQ (container->getController (), controller->asUnknown ());
    AutoPtr<IView> second = makeView (kContainerViewClass);
    // A frame holds one view, so a second add is refused until the first is removed.
    EXPECT_FALSE (frame->getChildren ().add (second));
    EXPECT_EQ (frame->getChildren ().count (), 1);
    frame->getChildren ().removeAll ();
    EXPECT_TRUE (frame->getChildren ().add (second));

    Message hello ("hello");
    subject->signal (hello);
    EXPECT_EQ (recorder->ids, (std::vector<std::string> {"hello"}));
    // The other pointers are dropped first so that releasing `frame` drops the last reference. The
    // frame's destruction then reaches the observer as "destroyed".
    subject.release ();
    container.release ();
    frame.release ();
    EXPECT_EQ (recorder->ids, (std::vector<std::string> {"hello", "destroyed"}));
}
