/*
 * Tests the sprite, drag-operation and help-manager services against two test doubles.
 * CountingDrawable counts its draws, keeps the last target rectangle and reports an opacity of
 * 0.5. StepHandler writes each drag step it is called for into one space-separated string and sets
 * result 4 on drop. The tests check reference counts, sizes, step order and what is kept or
 * released.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"
#include "tyx/app/gui/IDragHandler.h"
#include "tyx/app/gui/IDrawable.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/ISprite.h"
#include "tyx/gui/ViewClasses.h"

#include <string>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Counts its draws and what it was asked to paint.
class CountingDrawable : public Unknown, public IDrawable
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IDrawable> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    // Copies `*args.target`, so every draw call must come with a target.
    void draw (const DrawArgs& args) override
    {
        draws++;
        painted = *args.target;
    }
    float getOpacity () override { return 0.5f; }

    int32 draws = 0;
    Rect painted;
};

/// Writes the steps it is called for.
class StepHandler : public Unknown, public IDragHandler
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IDragHandler> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    bool dragEnter (const DragEvent&) override { return step ("enter"); }
    bool dragOver (const DragEvent&) override { return step ("over"); }
    bool dragLeave (const DragEvent&) override { return step ("leave"); }
    bool drop (const DragEvent& event) override
    {
        // This 4 is the value `run` returns in the run test.
        event.session->setResult (4);
        return step ("drop");
    }
    bool afterDrop (const DragEvent&) override { return step ("after"); }
    bool hasVisualFeedback () override { return false; }
    bool isNullHandler () override { return false; }
    bool isTargetActive () override { return true; }

    std::string steps;

private:
    // The first step is written without a leading space, for example "enter over drop after". It
    // always returns true, so every step is accepted.
    bool step (const char* name)
    {
        steps += steps.empty () ? name : std::string (" ") + name;
        return true;
    }
};

using DragServices = GuiTest;

TEST_F (DragServices, ASpriteKeepsItsDrawableAndRecordsWhatWasAskedOfIt)
{
    AutoPtr<ISprite> sprite = makeByClass<ISprite> (kSpriteClass);
    ASSERT_TRUE (sprite);
    AutoPtr<IView> view = makeView (kContainerViewClass);
    // A null drawable is rejected with kInvalidArgument.
    EXPECT_EQ (sprite->setup (view, Rect (0, 0, 10, 10), nullptr), kInvalidArgument);
    auto drawable = makeAuto<CountingDrawable> ();
    ASSERT_EQ (sprite->setup (view, Rect (0, 0, 30, 20), drawable), kResultOk);
    // Two references: the test's own and the one the sprite keeps after setup.
    EXPECT_EQ (drawable->getRetainCount (), 2);
    EXPECT_EQ (sprite->getView (), view.get ());
    EXPECT_FALSE (sprite->isVisible ());

    sprite->moveTo (Point (5, 6), 1);
    sprite->show (1);
    EXPECT_TRUE (sprite->isVisible ());
    // The 30 by 20 rectangle from setup, moved to (5,6), gives (5,6,35,26).
    EXPECT_EQ (sprite->getSize (), Rect (5, 6, 35, 26));
    // This widens the sprite to 40, which is the size later painted, and the resize and refresh
    // below are counted once each.
    sprite->resize (Rect (5, 6, 45, 26));
    sprite->refresh ();
    sprite->hide (1);
    EXPECT_FALSE (sprite->isVisible ());
    EXPECT_EQ (sprite->countResizes (), 1);
    EXPECT_EQ (sprite->countRefreshes (), 1);

    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createInstance (kRecordingGraphicsClass, IGraphics::iid, &object), kResultOk);
    AutoPtr<IGraphics> port = adopt (static_cast<IGraphics*> (object));
    sprite->drawInto (*port);
    EXPECT_EQ (drawable->draws, 1);
    // The drawable is asked to paint the sprite's current size at the origin: 40 by 20.
    EXPECT_EQ (drawable->painted, Rect (0, 0, 40, 20));

    // Releasing the sprite drops its reference, so the count falls back to the test's own.
    sprite.release ();
    EXPECT_EQ (drawable->getRetainCount (), 1);
}

TEST_F (DragServices, ADragOperationKeepsItsItemsAttributesAndResult)
{
    AutoPtr<IDragOperation> drag = makeByClass<IDragOperation> (kDragOperationClass);
    ASSERT_TRUE (drag);
    auto source = makeAuto<Unknown> ();
    auto item = makeAuto<Unknown> ();
    drag->setSource (source);
    drag->addItem (item);
    // A null item is not added, so the count stays 1. Index 1 is then out of range and returns
    // nullptr.
    drag->addItem (nullptr);
    EXPECT_EQ (drag->getSource (), source.get ());
    // Setting the source leaves its retain count at 1.
    EXPECT_EQ (source->getRetainCount (), 1);
    ASSERT_EQ (drag->countItems (), 1);
    EXPECT_EQ (drag->getItem (0), item.get ());
    EXPECT_EQ (drag->getItem (1), nullptr);

    Variant value;
    EXPECT_FALSE (drag->getAttribute (value, "focusItem"));
    drag->setAttribute ("focusItem", Variant (item.get ()));
    ASSERT_TRUE (drag->getAttribute (value, "focusItem"));
    EXPECT_EQ (value.getObject (), item.get ());
    drag->setResult (2);
    EXPECT_EQ (drag->getResult (), 2);

    AutoPtr<IView> from = makeView (kContainerViewClass);
    // Without a drop target, `run` returns 0 and still records where the drag started.
    EXPECT_EQ (drag->run (from), 0);        // no drop target
    EXPECT_EQ (drag->getSourceView (), from.get ());
}

TEST_F (DragServices, ARunGoesThroughTheHandlerSetOnTheSession)
{
    AutoPtr<IDragOperation> drag = makeByClass<IDragOperation> (kDragOperationClass);
    ASSERT_TRUE (drag);
    AutoPtr<IView> from = makeView (kContainerViewClass);
    AutoPtr<IView> target = makeView (kContainerViewClass, Rect (0, 0, 10, 10));
    auto handler = makeAuto<StepHandler> ();
    drag->setDragHandler (handler);
    EXPECT_EQ (drag->getDragHandler (), handler.get ());
    drag->setDropTarget (target, Point (1, 1), 0);
    // The handler is called in the order enter, over, drop, after, with no leave step, and `run`
    // returns the result set on drop.
    EXPECT_EQ (drag->run (from), 4);
    EXPECT_EQ (handler->steps, "enter over drop after");
    EXPECT_EQ (drag->getDragHandler (), nullptr);    // let go when the drag ended
}

TEST_F (DragServices, KeyHelpIsShownOnlyInHelpModeAndClearedByNull)
{
    IHelpManager& help = *GetHelpManager ();
    AutoPtr<IHelpInfo> info = makeByClass<IHelpInfo> (kHelpInfoClass);
    ASSERT_TRUE (info);
    info->addLine (0x20, String ("Copy"));
    ASSERT_EQ (info->countLines (), 1);
    int32 modifiers = 0;
    String text;
    ASSERT_TRUE (info->getLine (0, modifiers, text));
    EXPECT_EQ (modifiers, 0x20);
    EXPECT_FALSE (info->getLine (1, modifiers, text));

    // While key help is inactive the info is ignored: nothing is counted or shown.
    help.showHelpInfo (info);
    EXPECT_EQ (help.countHelpInfosShown (), 0);
    EXPECT_EQ (help.getShownHelpInfo (), nullptr);
    help.setKeyHelpActive (true);
    help.showHelpInfo (info);
    EXPECT_EQ (help.countHelpInfosShown (), 1);
    EXPECT_EQ (help.getShownHelpInfo (), info.get ());
    // Null clears the shown info and is counted as one clear.
    help.showHelpInfo (nullptr);
    EXPECT_EQ (help.getShownHelpInfo (), nullptr);
    EXPECT_EQ (help.countHelpInfosCleared (), 1);
}

} // namespace
