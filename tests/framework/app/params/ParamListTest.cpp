/*
 * Exercises ParamList, which keeps a plain list of parameters with named arrays of parameters
 * beside it, and ParamContainer's helpers that build each parameter kind. The fixture fills one
 * list through add and addToArray, so lookups, tag searches, removal and reordering all run
 * against the same six entries. Adding ties a parameter to the list's controller with the given
 * tag. Removing hands the list's reference to the caller and cuts that tie, except for a parameter
 * that reports to another controller or still sits elsewhere in the list.
 */
#include "ParamTestSupport.h"

#include "app/params/ParamContainer.h"
#include "app/params/ParamList.h"
#include "app/params/StringParam.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/ICommandParameter.h"

namespace Tyx {
namespace {

using namespace Testing;

// The tag given here survives only addShared, which keeps a parameter's own connection; add and
// addToArray connect again with their own tag.
AutoPtr<IParameter> named (const char* name, int32 tag = 0)
{
    AutoPtr<IParameter> param = makeAuto<Parameter> (CString (name));
    param->connect (nullptr, tag);
    return param;
}

/// A plain list with "p" (tag 1) and "@a" in the plain list, "a" (three elements, tags 10..12) and "b" (one
/// element, tag 1) as arrays.
class ParamListFixture : public ParamFixture
{
protected:
    ParamList list;
    IParameter* plain = nullptr;
    IParameter* atName = nullptr;
    IParameter* a[3] = {};
    IParameter* b0 = nullptr;

    // The controller is set before anything is added, so each add below connects its parameter to
    // it with the tag given there.
    void SetUp () override
    {
        ParamFixture::SetUp ();
        list.setController (controller);
        plain = list.add (named ("p"), 1);
        // "@a" is a plain name that looks like array syntax without brackets; lookup still has to
        // find it as a plain entry.
        atName = list.add (named ("@a"), 2);
        for (int32 i = 0; i < 3; i++)
            a[i] = list.addToArray (CString ("a"), named ("element"), 10 + i);
        // b's only element reuses tag 1, the tag of "p", a clash that findByTag resolves in favour
        // of the plain list.
        b0 = list.addToArray (CString ("b"), named ("element"), 1);
    }
};

TEST_F (ParamListFixture, LooksUpPlainNamesAndArrayElements)
{
    struct Expected { const char* name; IParameter* expected; };
    // Indices are checked against a's three elements: 7 and -1 fall outside, and text past 64 bits
    // saturates to a value that is also outside rather than wrapping onto a valid index.
    const Expected cases[] = {
        {"p", plain},
        {"@a[2]", a[2]},
        {"@a[0]", a[0]},
        {"@a[7]", nullptr},
        {"@a[-1]", nullptr},
        {"@a[x]", a[0]},                                // unreadable text reads as 0
        {"@a[ 1]", a[1]},                               // leading blanks are skipped as %lld does
        {"@a[99999999999999999999999]", nullptr},       // beyond 64 bits: saturated, not undefined
        {"@a[-99999999999999999999999]", nullptr},
        {"@a", atName},                                 // no brackets: a plain name
        {"@c[0]", nullptr},                             // no such array
        {"element", nullptr},                           // array elements only through "@name[index]"
        {"missing", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (list.lookup (CString (c.name)), c.expected);
    }
}

TEST_F (ParamListFixture, AddingConnectsToTheControllerWithTheTag)
{
    EXPECT_EQ (plain->getController (), static_cast<IParamObserver*> (controller));
    EXPECT_EQ (a[1]->getTag (), 11);
    // Two plain entries ("p" and "@a") and two arrays ("a" and "b"); array elements do not add to
    // count.
    EXPECT_EQ (list.count (), 2);
    EXPECT_EQ (list.countArrays (), 2);
    EXPECT_EQ (list.getArrayParam (CString ("a"), 2), a[2]);
    EXPECT_EQ (list.getArrayParam (CString ("a"), 3), nullptr);
    // at only indexes the plain list, so index 2 is past its two entries even though the arrays
    // hold four more.
    EXPECT_EQ (list.at (2), nullptr);
}

TEST_F (ParamListFixture, FindsByTagInThePlainListFirst)
{
    // Tag 1 is on both plain and b0, and the plain list is searched first; tag 12 is a[2], added
    // as 10 + 2.
    EXPECT_EQ (list.findByTag (1), plain);
    EXPECT_EQ (list.findByTag (12), a[2]);
    EXPECT_EQ (list.findByTag (99), nullptr);
}

TEST_F (ParamListFixture, RemovesFromWhereverItSitsAndHandsTheReferenceOver)
{
    // remove passes the list's own reference to the caller, so adopt takes it without retaining;
    // the count of 1 below shows the list kept none.
    AutoPtr<IParameter> taken = adopt (list.remove (b0));
    EXPECT_EQ (taken.get (), b0);
    EXPECT_EQ (list.getArrayParam (CString ("a"), 2), a[2]);   // the first array is unchanged
    EXPECT_EQ (list.getArrayParam (CString ("b"), 0), nullptr);
    EXPECT_EQ (countOf (taken), 1u);
    EXPECT_EQ (list.remove (b0), nullptr);                     // already out

    AutoPtr<IParameter> first = adopt (list.remove (plain));
    EXPECT_EQ (list.at (0), atName);                           // later entries move up
}

TEST_F (ParamListFixture, MovesToTheFront)
{
    EXPECT_TRUE (list.moveToFront (plain));
    EXPECT_EQ (list.at (0), plain);
    EXPECT_TRUE (list.moveToFront (atName));
    EXPECT_EQ (list.at (0), atName);
    EXPECT_EQ (list.at (1), plain);
    EXPECT_FALSE (list.moveToFront (a[0]));                    // arrays are not touched
}

TEST_F (ParamListFixture, NullParametersAreIgnoredEverywhere)
{
    // Each adding operation answers null for a null parameter and leaves the list as it was: the
    // count stays 2, and the failed addSharedToArray creates no array "c".
    EXPECT_EQ (list.add (nullptr, 5), nullptr);
    EXPECT_EQ (list.addShared (nullptr), nullptr);
    EXPECT_EQ (list.addToArray (CString ("a"), nullptr, 5), nullptr);
    EXPECT_EQ (list.addSharedToArray (CString ("c"), nullptr), nullptr);
    EXPECT_EQ (list.count (), 2);
    EXPECT_EQ (list.findArray (CString ("c")), nullptr);
}

TEST_F (ParamListFixture, SharedEntriesKeepTheirControllerAndAreReleasedWithTheList)
{
    // References: one here, one for the plain entry, one for the entry in array x, so 3; dropping
    // x gives 2, and destroying the list gives back 1. The tag stays 40 because addShared does not
    // connect again.
    AutoPtr<IParameter> outside = named ("outside", 40);
    {
        ParamList other;
        other.addShared (outside);
        other.addSharedToArray (CString ("x"), outside);
        EXPECT_EQ (countOf (outside), 3u);
        EXPECT_EQ (outside->getTag (), 40);
        other.removeArray (CString ("x"));
        EXPECT_EQ (countOf (outside), 2u);
    }
    EXPECT_EQ (countOf (outside), 1u);
}

// A parameter that outlives its place in the list must not report to the list's controller any more; one
// that reports elsewhere keeps its controller.
TEST_F (ParamListFixture, ParametersLeavingTheListAreDisconnectedFromItsController)
{
    EventLog otherLog;
    AutoPtr<RecordingController> otherController = makeAuto<RecordingController> (otherLog);
    AutoPtr<IParameter> elsewhere = named ("elsewhere");
    // A second controller with its own log, so any notice that wrongly reached the fixture's
    // controller would show up in take().
    elsewhere->connect (otherController, 30);
    list.addShared (elsewhere);

    list.addSharedToArray (CString ("c"), atName);             // also in the plain list: stays connected
    list.removeArray (CString ("c"));
    EXPECT_EQ (atName->getController (), static_cast<IParamObserver*> (controller));

    AutoPtr<IParameter> taken = adopt (list.remove (plain));
    // Extra references keep a[1] and b0 alive once the list lets go of them, so their controller
    // can still be checked afterwards.
    AutoPtr<IParameter> element;
    element.share (a[1]);
    AutoPtr<IParameter> inB;
    inB.share (b0);
    list.removeArray (CString ("b"));
    // removeAll empties array a as well, which is how a[1] leaves the list.
    list.removeAll ();

    for (IParameter* param : {taken.get (), element.get (), inB.get ()})
    {
        EXPECT_EQ (param->getController (), nullptr);
        param->setValue (Variant (int32 (1)), true);
    }
    EXPECT_EQ (taken->getTag (), 1);                            // the tag stays
    EXPECT_EQ (element->getTag (), 11);
    elsewhere->setValue (Variant (int32 (1)), true);
    EXPECT_EQ (elsewhere->getController (), static_cast<IParamObserver*> (otherController));
    // Flushing delivers any deferred signals before the logs are compared, so a late notice cannot
    // slip past the checks.
    GetSignalHandler ()->flush ();
    EXPECT_EQ (take (), EventLog {});
    EXPECT_EQ (otherLog, EventLog {"update:1"});
}

TEST (ParamListKinds, AddingOperationsMakeEachKindWithItsSettings)
{
    ParamContainer container;
    // addInteger takes minimum, maximum, name and tag, while addFloat below takes name and tag
    // before its range.
    IParameter* level = container.addInteger (-5, 5, CString ("level"), 3);
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (textOf (level->getMin ()), "-5");
    EXPECT_EQ (textOf (level->getMax ()), "5");
    IParameter* gain = container.addFloat (CString ("gain"), 4, -1.5, 2.5);
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->getMin ().asDouble (), -1.5);
    EXPECT_EQ (gain->getMax ().asDouble (), 2.5);
    IParameter* save = container.addCommand (CString ("File"), CString ("Save"), CString ("save"), 5);
    // The command kind answers ICommandParameter; findCommand matches on both the first and the
    // second name, so File/Open finds nothing.
    UnknownPtr<ICommandParameter> command (save);
    ASSERT_TRUE (command);
    EXPECT_EQ (command->getCommandName (), "Save");
    EXPECT_EQ (container.findCommand (CString ("File"), CString ("Save")), save);
    EXPECT_EQ (container.findCommand (CString ("File"), CString ("Open")), nullptr);
    EXPECT_NE (container.addImage (CString ("picture"), 6), nullptr);
    EXPECT_NE (container.addAlias (CString ("alias"), 7), nullptr);
    EXPECT_EQ (container.lookup (CString ("alias"))->getTag (), 7);
}

TEST (ParamListKinds, APlainListMakesKindsThroughThePlugInManager)
{
    ParamList list;
    IParameter* text = list.addString (CString ("text"), 1);
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->getType (), IParameter::kString);
    EXPECT_EQ (text->getName (), "text");
    EXPECT_NE (list.addAlias (CString ("alias"), 2), nullptr);
    // A class ID that matches no kind yields null rather than a parameter.
    EXPECT_EQ (list.createParameter (uidFromText ("{00000000-1111-2222-3333-444444444444}")), nullptr);
}

} // namespace
} // namespace Tyx
