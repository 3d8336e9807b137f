/*
 * Tests ViewBox, a wrapper over an IView. They check how setupView applies a rectangle and what
 * the constructors create. They also check that attributes pass through to the view, that children
 * are found by index, that the box sizes to its children, and that findInterfaceUpwards walks from
 * a view up through its parents. OpenBox makes the protected setupView callable on an existing
 * view. IMarker and MarkedControl add an interface that only the control at the top of a view tree
 * answers, which the upward search must find.
 */
#include "app/controls/UserControl.h"
#include "app/controls/ViewBox.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IView.h"

namespace Tyx {
namespace {

/// A view box whose common set-up a test can run on a view of its own.
struct OpenBox : ViewBox
{
    using ViewBox::ViewBox;
    using ViewBox::setupView;
};

/// An interface only the control below answers.
class IMarker : public IUnknown
{
public:
    virtual int32 mark () = 0;
    static constexpr UIDBytes iid = uidFromText ("{71c0a1e2-55b4-4c57-a3c1-6f2b0d9e8a41}");
};

class MarkedControl : public UserControl, public IMarker
{
public:
    using UserControl::UserControl;
    // Answers IMarker itself and passes every other interface on to UserControl.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IMarker> (this, iid, object))
            return kResultOk;
        return UserControl::queryInterface (iid, object);
    }
    // Both bases declare retain and release; these forward to UserControl so the IMarker side
    // counts on the same object.
    uint32 retain () override { return UserControl::retain (); }
    uint32 release () override { return UserControl::release (); }
    int32 mark () override { return 42; }
};

using ViewBoxTest = Testing::GuiModuleTest;

TEST_F (ViewBoxTest, SetUpWithOneSideChangesOnlyThatSideOfTheCurrentRectangle)
{
    struct Case
    {
        const char* name;
        Rect bounds;
        Rect expected;
    };
    // A side counts only when it is positive. For "width only", the width is 120 and the height 0,
    // so the left and top stay at 10, 20, the right becomes 10 + 120 = 130 and the height stays
    // 20. For "neither", the width is -5 and the height 0, so nothing changes.
    const Case cases[] = {
        {"width only", Rect (0, 0, 120, 0), Rect (10, 20, 130, 40)},
        {"height only", Rect (5, 5, 5, 55), Rect (10, 20, 30, 70)},
        {"both", Rect (1, 2, 3, 4), Rect (1, 2, 3, 4)},
        {"neither", Rect (0, 0, -5, 0), Rect (10, 20, 30, 40)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<IView> view = Testing::makeGuiObject<IView> (kContainerViewClass);
        view->setSize (Rect (10, 20, 30, 40), 0);
        // The box wraps the view just sized, so setupView works on that current rectangle.
        OpenBox box (view.get ());
        box.setupView (c.bounds, StyleFlags (), String ());
        EXPECT_EQ (view->getSize (), c.expected);
    }
}

TEST_F (ViewBoxTest, ConstructorsMakeTheirViewsAndAttributesGoByNumber)
{
    auto object = makeAuto<Unknown> ();
    ViewBox container (Rect (0, 0, 50, 20), object, String ("Strip"));
    AutoPtr<IView> containerView = adopt (container.getView ());
    ASSERT_TRUE (containerView);
    UnknownPtr<IContainerView> standard (containerView.get ());
    // The object given to the constructor is the one the container view reports.
    EXPECT_EQ (standard->getObject (), object.get ());
    EXPECT_EQ (container.getTitle (), "Strip");
    EXPECT_EQ (container.getSize (), Rect (0, 0, 50, 20));

    // The style flags and the extra value 99 are passed straight through to the view of the named
    // class.
    ViewBox typed (kContainerViewClass, Rect (0, 0, 10, 10), StyleFlags {3, 1}, String (), 99);
    AutoPtr<IView> typedView = adopt (typed.getView ());
    EXPECT_EQ (typed.getStyle ().common, 3);
    EXPECT_EQ (typed.getStyle ().custom, 1);
    EXPECT_EQ (UnknownPtr<IViewExtra> (typedView.get ())->getExtra (), 99);
    EXPECT_EQ (typed.getTitle (), "");

    typed.setName (String ("Fader"));
    EXPECT_TRUE (typed.hasName (String ("Fader")));
    // Names are compared with case, so "fader" does not match.
    EXPECT_FALSE (typed.hasName (String ("fader")));
    typed.setSizeMode (kAttachAll);
    EXPECT_EQ (typed.getSizeMode (), kAttachAll);
    typed.setTooltip (String ("Level"));
    EXPECT_EQ (typed.getTooltip (), "Level");
    typed.setController (object);
    EXPECT_EQ (typed.getController (), object.get ());
    typed.moveTo (Point (5, 7));
    // moveTo keeps the 10 by 10 size, giving 5, 7, 15, 17, while the client rectangle stays at the
    // origin.
    EXPECT_EQ (typed.getSize (), Rect (5, 7, 15, 17));
    EXPECT_EQ (typed.getClientRect (), Rect (0, 0, 10, 10));
    typed.invalidate ();
    // Invalidating marks the whole client rectangle.
    EXPECT_EQ (typedView->getInvalidRect (), Rect (0, 0, 10, 10));
    EXPECT_TRUE (typed.setProperty ("kind", Variant (int32 (3))));
    Variant kind;
    EXPECT_TRUE (typed.getProperty (kind, "kind"));
    EXPECT_EQ (kind.getInt (), 3);
    EXPECT_EQ (typed.getItemView (), nullptr);
    EXPECT_EQ (typed.getTheme (), nullptr);

    EXPECT_EQ (ViewBox (object).getView (), nullptr);      // no view behind a plain object
    // A box of the sprite class has no view either.
    EXPECT_EQ (ViewBox (kSpriteClass, Rect ()).getView (), nullptr);
}

TEST_F (ViewBoxTest, ChildrenAreFoundByIndexAndTheBoxSizesToThem)
{
    ViewBox box (kContainerViewClass, Rect (0, 0, 10, 10));
    AutoPtr<IView> view = adopt (box.getView ());
    AutoPtr<IView> first = Testing::makeGuiObject<IView> (kContainerViewClass);
    AutoPtr<IView> second = Testing::makeGuiObject<IView> (kContainerViewClass);
    first->setSize (Rect (0, 0, 40, 15), 0);
    second->setSize (Rect (0, 15, 25, 60), 0);
    EXPECT_TRUE (box.addView (first));
    EXPECT_TRUE (box.addView (second));
    // Indices start at 0, so index 1 is the second child, and 2 and -1 are out of range.
    EXPECT_EQ (box.getChildAt (1), second.get ());
    EXPECT_EQ (box.getChildAt (2), nullptr);
    EXPECT_EQ (box.getChildAt (-1), nullptr);

    // Fits only the width: the widest right edge is 40, from the first child, and the height stays
    // 10.
    box.sizeToContents (true, false);
    EXPECT_EQ (box.getSize (), Rect (0, 0, 40, 10));
    // With both sides fitted, the height becomes 60, the bottom of the second child.
    box.sizeToContents ();
    EXPECT_EQ (box.getSize (), Rect (0, 0, 40, 60));
}

TEST_F (ViewBoxTest, InterfacesAreFoundUpwardsThroughHostedControls)
{
    auto* marked = new MarkedControl (Rect (0, 0, 100, 100));
    AutoPtr<IView> top = adopt (marked->getView ());
    ViewBox middle (kContainerViewClass, Rect (0, 0, 50, 50));
    AutoPtr<IView> middleView = adopt (middle.getView ());
    AutoPtr<IView> leaf = Testing::makeGuiObject<IView> (kContainerViewClass);
    ASSERT_TRUE (marked->addView (middleView));
    ASSERT_TRUE (middle.addView (leaf));

    // Taken before the search, to show that the search adds no reference.
    const int32 before = marked->getRetainCount ();
    // The search starts at the leaf and goes through the middle box up to the marked control.
    IMarker* found = findInterfaceUpwards<IMarker> (leaf);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->mark (), 42);
    EXPECT_EQ (marked->getRetainCount (), before);         // no reference for the caller
    EXPECT_EQ (findInterfaceUpwards<IView> (leaf), leaf.get ());     // the view itself comes first
    // Neither the top view nor anything above it answers IContainerView.
    EXPECT_EQ (findInterfaceUpwards<IContainerView> (top), nullptr);
    EXPECT_EQ (findInterfaceUpwards<IMarker> (nullptr), nullptr);
}

} // namespace
} // namespace Tyx
