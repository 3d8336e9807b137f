/*
 * Tests drag handling. DragHandler accepts items and builds a sprite that follows the pointer, and
 * handlers chained under one show key help once. NullDragHandler refuses drops, DragFeedback shows
 * a provider's text, and UserControl::DragHandler works through a full session run. The fixture
 * makes a container view and a drag operation for each test and releases them before the base
 * teardown; event() stamps a code, a position and the session into a DragEvent. CountingHandler
 * records the context acceptItem receives, counts buildSprite calls, may describe one key, and
 * logs dragOver steps into a shared string. PositionText returns whatever text is set in next.
 */
#include "app/dragdrop/DragFeedback.h"
#include "app/dragdrop/IDragFeedbackProvider.h"
#include "app/dragdrop/NullDragHandler.h"
#include "app/dragdrop/UserControlDragHandler.h"
#include "core/containers/UnknownList.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IView.h"

#include <string>

namespace Tyx {
namespace {

/// Accepts every object but the refused one, counts its sprite builds and describes one key.
class CountingHandler : public DragHandler
{
public:
    using DragHandler::DragHandler;

    // acceptItem returns null for this object, so prepare drops it.
    IUnknown* refused = nullptr;
    int32 builds = 0;
    bool describes = true;
    std::string* steps = nullptr;
    const char* name = "";

    IUnknown* acceptItem (IUnknown* object, IUnknown* context) override
    {
        // Kept so a test can check which context prepare passes; the first test expects the
        // session's source.
        lastContext = context;
        return object == refused ? nullptr : DragHandler::acceptItem (object, context);
    }
    void buildSprite () override
    {
        builds++;
        // The header gives the sprite one line to show.
        spriteBuilder.addHeader (String ("Copy"), 0);
    }
    // Returns whether a line was added; the chain test expects no new help when the outer handler
    // returns false.
    bool describeKeys (IHelpInfo& info) override
    {
        if (describes)
            info.addLine (kOption, String ("Copy instead of move"));
        return describes;
    }
    bool dragOver (const DragEvent& event) override
    {
        if (steps)
            *steps += std::string (name) + " over ";
        // Calls the base so the sprite still moves and the step still passes on to a child
        // handler.
        return DragHandler::dragOver (event);
    }

    IUnknown* lastContext = nullptr;
};

/// The text of the pointer's position.
class PositionText : public Unknown, public IDragFeedbackProvider
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IDragFeedbackProvider> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void getFeedbackText (String& text, const DragEvent&) override { text = String (next); }

    const char* next = "";
};

class DragHandlerTest : public Testing::GuiModuleTest
{
protected:
    AutoPtr<IView> view;
    AutoPtr<IDragOperation> session;

    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        view = Testing::makeGuiObject<IView> (kContainerViewClass);
        session = Testing::makeGuiObject<IDragOperation> (kDragOperationClass);
    }
    void TearDown () override
    {
        // Released in reverse order of SetUp, and before the base teardown.
        session.release ();
        view.release ();
        GuiModuleTest::TearDown ();
    }

    // Defaults to position 10, 20, and always carries the fixture's session.
    DragEvent event (int32 code, int32 x = 10, int32 y = 20)
    {
        DragEvent drag;
        drag.eventType = code;
        drag.where = Point (x, y);
        drag.session = session;
        return drag;
    }
};

TEST_F (DragHandlerTest, PrepareKeepsWhatIsAcceptedAndMakesTheSpriteEvenForNothing)
{
    auto source = makeAuto<Unknown> ();
    session->setSource (source);
    auto kept = makeAuto<Unknown> ();
    auto refused = makeAuto<Unknown> ();
    auto items = makeAuto<UnknownList> ();
    ASSERT_TRUE (items->add (kept, true));
    ASSERT_TRUE (items->add (refused, true));

    auto handler = makeAuto<CountingHandler> (view.get ());
    handler->refused = refused;
    // One of the two items is accepted, so prepare answers true.
    EXPECT_TRUE (handler->prepare (items, session));
    EXPECT_EQ (handler->lastContext, source.get ());
    EXPECT_EQ (handler->getDragItems ().count (), 1);
    EXPECT_TRUE (handler->getDragItems ().contains (kept));
    // The test, the list and the handler each hold a reference; the release at the end shows that
    // one belongs to the handler.
    EXPECT_EQ (kept->getRetainCount (), 3);
    EXPECT_TRUE (handler->hasVisualFeedback ());
    // The sprite sits 30 below the pointer, as the move to 40, 50 in the next test shows.
    EXPECT_EQ (handler->getSpriteOffset (), Point (0, 30));

    auto empty = makeAuto<UnknownList> ();
    auto nothing = makeAuto<CountingHandler> (view.get ());
    // An empty list and no session make prepare answer false, yet buildSprite still ran once and
    // the sprite exists.
    EXPECT_FALSE (nothing->prepare (empty, nullptr));
    EXPECT_EQ (nothing->builds, 1);
    EXPECT_TRUE (nothing->hasVisualFeedback ());

    handler.release ();         // the items go with the handler
    EXPECT_EQ (kept->getRetainCount (), 2);
}

TEST_F (DragHandlerTest, TheSpriteFollowsThePointerAndHidesAtLeaveAndDrop)
{
    auto handler = makeAuto<CountingHandler> (view.get ());
    EXPECT_FALSE (handler->hasVisualFeedback ());
    for (int32 code : {kDragEnter, kDragOver, kDragLeave, kDrop})
    {
        SCOPED_TRACE (code);
        const DragEvent drag = event (code);
        IDragHandler& target = *handler;
        // Calls through the IDragHandler reference, so each interface method answers even though
        // no sprite exists yet.
        const bool answer = code == kDragEnter ? target.dragEnter (drag) : code == kDragOver ? target.dragOver (drag)
                            : code == kDragLeave ? target.dragLeave (drag) : target.drop (drag);
        EXPECT_TRUE (answer);      // without a sprite every step still answers true
    }

    // prepare with no items still builds the sprite.
    handler->prepare (nullptr, session);
    ISprite* sprite = handler->getSprite ();
    ASSERT_NE (sprite, nullptr);
    handler->createSprite ();
    EXPECT_EQ (handler->getSprite (), sprite);     // one sprite a handler
    handler->dragOver (event (kDragOver, 40, 50));
    EXPECT_TRUE (sprite->isVisible ());
    // The pointer at 40, 50 plus the offset of 0, 30 gives 40, 80.
    EXPECT_EQ (sprite->getSize ().getLeftTop (), Point (40, 80));
    handler->dragLeave (event (kDragLeave));
    EXPECT_FALSE (sprite->isVisible ());
    handler->dragEnter (event (kDragEnter, 1, 1));
    EXPECT_TRUE (sprite->isVisible ());
    handler->drop (event (kDrop));
    EXPECT_FALSE (sprite->isVisible ());
    EXPECT_TRUE (handler->afterDrop (event (kDrop)));
    EXPECT_FALSE (handler->isNullHandler ());
    EXPECT_TRUE (handler->isTargetActive ());

    AutoPtr<ISprite> kept;
    // An extra reference keeps the sprite alive past the handler, so the hide at the handler's end
    // can be seen.
    kept.share (sprite);
    // Shows the sprite again first, so only the handler's end can hide it.
    handler->dragEnter (event (kDragEnter));
    handler.release ();
    EXPECT_FALSE (kept->isVisible ());             // hidden when the handler ends
}

TEST_F (DragHandlerTest, AChainShowsKeyHelpOnceFromTheOutermostHandlerAndPassesEveryStep)
{
    help ().setKeyHelpActive (true);
    std::string steps;
    auto outer = makeAuto<CountingHandler> (view.get ());
    auto inner = makeAuto<CountingHandler> (view.get ());
    outer->name = "outer";
    inner->name = "inner";
    outer->steps = inner->steps = &steps;
    // The outer handler owns the inner one and passes each step on to it.
    outer->setChild (inner);

    outer->dragEnter (event (kDragEnter));
    // Both handlers describe a key, but the chain shows one help info, and its first line carries
    // kOption.
    EXPECT_EQ (help ().countHelpInfosShown (), 1);
    int32 modifiers = 0;
    String text;
    ASSERT_TRUE (help ().getShownHelpInfo ()->getLine (0, modifiers, text));
    EXPECT_EQ (modifiers, kOption);

    outer->dragOver (event (kDragOver));
    // The outer handler logs before passing the step to the inner one.
    EXPECT_EQ (steps, "outer over inner over ");
    outer->dragLeave (event (kDragLeave));
    EXPECT_EQ (help ().getShownHelpInfo (), nullptr);
    EXPECT_EQ (help ().countHelpInfosCleared (), 2);        // each handler of the chain takes it down

    inner->dragEnter (event (kDragEnter));     // alone, the inner handler shows its own help
    EXPECT_EQ (help ().countHelpInfosShown (), 2);

    // When the outer handler describes nothing, no help is shown for the chain, not even the inner
    // handler's.
    outer->describes = false;
    outer->dragEnter (event (kDragEnter));
    EXPECT_EQ (help ().countHelpInfosShown (), 2);

    outer.release ();                          // releases its child
    // After the outer handler goes, only the test's reference to the inner one is left.
    EXPECT_EQ (inner->getRetainCount (), 1);
}

TEST_F (DragHandlerTest, TheNullHandlerRefusesEveryDrop)
{
    // Starts from a copy result so the reset to kDropNone by dragEnter can be seen.
    session->setResult (kDropCopy);
    auto handler = makeAuto<NullDragHandler> (view.get ());
    EXPECT_TRUE (handler->isNullHandler ());
    EXPECT_TRUE (handler->dragEnter (event (kDragEnter)));
    EXPECT_EQ (session->getResult (), kDropNone);
    session->setResult (kDropMove);
    EXPECT_TRUE (handler->dragOver (event (kDragOver)));
    EXPECT_EQ (session->getResult (), kDropNone);
    EXPECT_TRUE (handler->dragLeave (event (kDragLeave)));
    EXPECT_TRUE (handler->drop (event (kDrop)));
    EXPECT_FALSE (handler->hasVisualFeedback ());

    session->setResult (kDropCopy);
    // Installing puts a null handler on the session and also sets its result to kDropNone.
    NullDragHandler::install (session, view);
    ASSERT_NE (session->getDragHandler (), nullptr);
    EXPECT_TRUE (session->getDragHandler ()->isNullHandler ());
    EXPECT_EQ (session->getResult (), kDropNone);
    NullDragHandler::install (nullptr, view);
}

TEST_F (DragHandlerTest, FeedbackShowsTheProvidersTextAndResizesOnlyWhenItGrows)
{
    auto text = makeAuto<PositionText> ();
    auto feedback = makeAuto<DragFeedback> (text.get (), view.get ());
    text->next = "Insert";
    // The pointer at 5, 5 puts the sprite at 5, 35; "Insert" in bold is 40 wide, and the margins
    // add 3 on each side.
    feedback->dragOver (event (kDragOver, 5, 5));
    ISprite* sprite = feedback->getSprite ();
    ASSERT_NE (sprite, nullptr);
    EXPECT_TRUE (sprite->isVisible ());
    EXPECT_EQ (sprite->getSize (), Rect (5, 35, 5 + 40 + 6, 35 + 14 + 6));      // one bold line, 30 below

    feedback->dragOver (event (kDragOver, 5, 5));
    // The same text, and then a change only in case, neither paints nor resizes the sprite.
    text->next = "INSERT";
    feedback->dragOver (event (kDragOver, 5, 5));
    EXPECT_EQ (sprite->countRefreshes () + sprite->countResizes (), 0);

    text->next = "Insert after";
    // Longer text grows the sprite once, to a width of 79 + 6.
    feedback->dragOver (event (kDragOver, 5, 5));
    EXPECT_EQ (sprite->countResizes (), 1);
    EXPECT_EQ (sprite->getSize (), Rect (5, 35, 5 + 79 + 6, 35 + 14 + 6));
}

TEST_F (DragHandlerTest, WithoutASpriteClassHandlersWorkWithoutFeedback)
{
    // Without the sprite class, handlers still prepare and answer true, but they show no feedback.
    GetPlugInManager ()->unregisterClass (kSpriteClass);
    auto handler = makeAuto<CountingHandler> (view.get ());
    auto item = makeAuto<Unknown> ();
    auto items = makeAuto<UnknownList> ();
    ASSERT_TRUE (items->add (item, true));
    EXPECT_TRUE (handler->prepare (items, session));
    EXPECT_FALSE (handler->hasVisualFeedback ());
    EXPECT_TRUE (handler->dragEnter (event (kDragEnter)));
    EXPECT_TRUE (handler->drop (event (kDrop)));

    auto text = makeAuto<PositionText> ();
    auto feedback = makeAuto<DragFeedback> (text.get (), view.get ());
    text->next = "Insert";
    EXPECT_TRUE (feedback->dragOver (event (kDragOver)));
    EXPECT_TRUE (feedback->dragOver (event (kDragOver)));
    EXPECT_FALSE (feedback->hasVisualFeedback ());
    ASSERT_NE (feedback->getSpriteBuilder ().getDrawable (), nullptr);
    // After two dragOver steps the builder still holds a single line, so the text is not added
    // twice.
    EXPECT_EQ (feedback->getSpriteBuilder ().getDrawable ()->countItems (), 1);
}

TEST_F (DragHandlerTest, AControlsHandlerIsMadeOnItsView)
{
    auto* control = new UserControl (Rect (0, 0, 20, 20));
    AutoPtr<IView> controlView = adopt (control->getView ());
    // A handler made from a control takes the control's view for itself and for its sprite
    // builder.
    auto handler = makeAuto<UserControl::DragHandler> (control);
    EXPECT_EQ (handler->getControl (), control);
    EXPECT_EQ (handler->getView (), controlView.get ());
    EXPECT_EQ (handler->getSpriteBuilder ().getView (), controlView.get ());
    UnknownPtr<IDragHandler> asHandler (handler->asUnknown ());
    EXPECT_TRUE (asHandler.get ());
    EXPECT_TRUE (handler->canCast (DragHandler::metaClass));
}

/// Hands out a handler that accepts a copy.
class DropControl : public UserControl
{
public:
    using UserControl::UserControl;

    class Handler : public UserControl::DragHandler
    {
    public:
        using DragHandler::DragHandler;
        bool drop (const DragEvent& event) override
        {
            // Sets a copy result before the base drop, so the session run below reports kDropCopy.
            event.session->setResult (kDropCopy);
            return UserControl::DragHandler::drop (event);
        }
    };

    IDragHandler* createDragHandler (const DragEvent&) override { return new Handler (this); }
};

TEST_F (DragHandlerTest, ARunDropsThroughTheHandlerTheTargetControlMakes)
{
    auto* control = new DropControl (Rect (0, 0, 20, 20));
    AutoPtr<IView> target = adopt (control->getView ());
    auto item = makeAuto<Unknown> ();
    session->addItem (item);
    EXPECT_EQ (session->run (view), kDropNone);             // no target: nothing dropped
    // With a target under the point 3, 4, the run reaches DropControl's handler.
    session->setDropTarget (target, Point (3, 4), 0);
    EXPECT_EQ (session->run (view), kDropCopy);
    EXPECT_EQ (session->getSourceView (), view.get ());
    // The run leaves the session's item in place.
    EXPECT_EQ (session->countItems (), 1);
}

} // namespace
} // namespace Tyx
