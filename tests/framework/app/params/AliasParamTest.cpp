/*
 * Tests for a parameter that stands for another one. It reports the target's value and range under
 * its own name and tag, passes updates on to the target's controller with the target as their
 * source, and repeats the target's announcements to its own observers. The fixture connects the
 * target to a recording controller under tag 12 and gives the alias tag 3012 and no controller. It
 * then flushes pending signals and clears the log, so each test starts with an empty log. Further
 * tests cover chains of aliases, refused cycles, unbinding when the target ends and creation by
 * class.
 */
#include "ParamTestSupport.h"

#include "app/params/AliasParam.h"
#include "app/params/IntParam.h"
#include "app/params/ListParam.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/system/IPlugInManager.h"

namespace Tyx {
namespace {

using namespace Testing;

/// A controller that records which parameter (and tag) each update came from.
class SourceRecorder : public RecordingController
{
public:
    using RecordingController::RecordingController;
    // Each entry pairs the parameter passed to paramChanged with its tag, so a test can tell the
    // target apart from the alias.
    std::vector<std::pair<IParameter*, int32>> sources;

    tresult paramChanged (IParameter* parameter) override
    {
        sources.emplace_back (parameter, parameter->getTag ());
        return RecordingController::paramChanged (parameter);
    }
};

class AliasParamTest : public ParamFixture
{
protected:
    AutoPtr<SourceRecorder> targetController = makeAuto<SourceRecorder> (log);
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 100, CString ());
    AutoPtr<AliasParam> alias = makeAuto<AliasParam> (CString ("Level"));

    void SetUp () override
    {
        ParamFixture::SetUp ();
        // Tag 12 and a real controller differ from the alias's 3012 and null controller, so a
        // recorded source shows which of the two was reported.
        level->connect (targetController, 12);
        level->setValue (Variant (int32 (40)), false);
        alias->connect (nullptr, 3012);
        UnknownPtr<ISubject> (alias->asUnknown ())->addObserver (observer);
        // The flush delivers the signals left over from setup before take empties the log.
        GetSignalHandler ()->flush ();
        take ();
    }
    void TearDown () override
    {
        UnknownPtr<ISubject> (alias->asUnknown ())->removeObserver (observer);
        ParamFixture::TearDown ();
    }
};

TEST_F (AliasParamTest, AnswersTheTargetsValuesUnderItsOwnNameAndTag)
{
    alias->setTarget (level);
    EXPECT_EQ (valueOf (alias), "40");
    EXPECT_EQ (textOf (alias->getMin ()), "0");
    EXPECT_EQ (textOf (alias->getMax ()), "100");
    EXPECT_EQ (alias->getTag (), 3012);
    EXPECT_EQ (alias->getName (), "Level");
    EXPECT_EQ (alias->getController (), nullptr);
    EXPECT_EQ (alias->getTarget (), static_cast<IParameter*> (level));
}

TEST_F (AliasParamTest, AnUpdateReachesTheTargetsControllerWithTheTarget)
{
    alias->setTarget (level);
    take ();
    // The recorded pointer and tag 12 show that the update arrives as the target's own, not as the
    // alias's.
    alias->setValue (Variant (int32 (55)), true);
    ASSERT_EQ (targetController->sources.size (), 1u);
    EXPECT_EQ (targetController->sources[0].first, static_cast<IParameter*> (level));
    EXPECT_EQ (targetController->sources[0].second, 12);
    EXPECT_EQ (valueOf (level), "55");

    // The target's "changed" is announced again to the alias's observers, in the target's own order.
    GetSignalHandler ()->flush ();
    EXPECT_EQ (take (), (EventLog {"changed:55", "update:55"}));
}

// Binding announces "changed" with the target's value 40; binding the same target again announces
// nothing.
TEST_F (AliasParamTest, BindingAnnouncesOnceAndARebindNotAtAll)
{
    alias->setTarget (level);
    EXPECT_EQ (take (), (EventLog {"changed:40"}));
    alias->setTarget (level);
    EXPECT_EQ (take (), EventLog {});
}

TEST_F (AliasParamTest, TheTargetsEndUnbindsItAndAnnouncesOriginalDestroyed)
{
    alias->setTarget (level);
    take ();
    // Dropping the fixture's reference ends the target. The alias then announces "changed:0" and
    // "originalDestroyed" and falls back to unbound answers: max -1, type 0, disabled, precision 1
    // and empty text.
    level = nullptr;
    EXPECT_EQ (take (), (EventLog {"changed:0", "originalDestroyed"}));
    EXPECT_EQ (alias->getTarget (), nullptr);
    EXPECT_EQ (textOf (alias->getMax ()), "-1");
    EXPECT_EQ (alias->getType (), 0);
    EXPECT_FALSE (alias->isEnabled ());
    EXPECT_EQ (alias->getPrecision (), 1);
    String text ("old");
    alias->toString (text);
    EXPECT_EQ (utf8 (text), "");
    alias->setValue (Variant (int32 (5)), true);     // ignored, not crashing
    EXPECT_EQ (valueOf (alias), "0");
}

TEST_F (AliasParamTest, AnUnboundAliasReportsOnlyTheUnboundStateExactly)
{
    // True only for exactly kUnbound; another bit alone, or kUnbound with another bit added,
    // answers false.
    struct StateCase { uint32 mask; bool expected; };
    const StateCase cases[] = {
        {IParameter::kUnbound, true},
        {IParameter::kSignalAlways, false},
        {IParameter::kUnbound | IParameter::kCentered, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (alias->getState (c.mask), c.expected) << c.mask;
}

TEST_F (AliasParamTest, AnswersTheTargetsListInterface)
{
    AutoPtr<ListParam> list = makeAuto<ListParam> (CString ("list"));
    alias->setTarget (list);
    // The alias answers the list interface with the target's own object and stops answering once
    // it is unbound.
    UnknownPtr<IListParameter> fromAlias (alias->asUnknown ());
    UnknownPtr<IListParameter> fromList (list->asUnknown ());
    ASSERT_TRUE (fromAlias);
    EXPECT_EQ (fromAlias.get (), fromList.get ());
    alias->setTarget (nullptr);
    EXPECT_FALSE (UnknownPtr<IListParameter> (alias->asUnknown ()));
}

TEST_F (AliasParamTest, AChainEndsAtTheRealParameterAndPassesAnnouncementsOn)
{
    AutoPtr<AliasParam> outer = makeAuto<AliasParam> (CString ("Outer"));
    // outer is bound before the alias has a target, yet its getTarget still resolves to level, the
    // end of the chain.
    outer->setTarget (alias);
    alias->setTarget (level);
    EXPECT_EQ (outer->getTarget (), static_cast<IParameter*> (level));

    EventLog outerLog;
    AutoPtr<RecordingObserver> outerObserver = makeAuto<RecordingObserver> (outerLog);
    UnknownPtr<ISubject> (outer->asUnknown ())->addObserver (outerObserver);
    outer->setValue (Variant (int32 (70)), true);
    GetSignalHandler ()->flush ();
    EXPECT_EQ (valueOf (level), "70");
    EXPECT_EQ (outerLog, (EventLog {"changed:70"}));
    ASSERT_EQ (targetController->sources.size (), 1u);
    EXPECT_EQ (targetController->sources[0].first, static_cast<IParameter*> (level));
    UnknownPtr<ISubject> (outer->asUnknown ())->removeObserver (outerObserver);
}

TEST_F (AliasParamTest, ATargetThatLeadsBackToTheAliasIsRefused)
{
    // Binding an alias to itself is refused, which leaves it unbound.
    alias->setTarget (alias);
    EXPECT_EQ (alias->getTarget (), nullptr);

    AutoPtr<AliasParam> middle = makeAuto<AliasParam> (CString ("Middle"));
    AutoPtr<AliasParam> outer = makeAuto<AliasParam> (CString ("Outer"));
    outer->setTarget (middle);
    middle->setTarget (alias);
    alias->setTarget (level);
    take ();
    alias->setTarget (outer);               // outer -> middle -> alias: a cycle; the binding stays
    // The refused bind announces nothing.
    EXPECT_EQ (take (), EventLog {});
    EXPECT_EQ (alias->getTarget (), static_cast<IParameter*> (level));
    EXPECT_EQ (outer->getTarget (), static_cast<IParameter*> (level));
    EXPECT_EQ (valueOf (outer), "40");
}

TEST_F (AliasParamTest, IsMadeByClassNameAndByClassIdUnbound)
{
    // createObject returns a new reference, which is adopted here; an alias made by class has tag
    // 0 and an empty name.
    AutoPtr<Object> made = adopt (AliasParam::metaClass.createObject ());
    auto* byName = Tyx::unknownCast<AliasParam> (made ? made->asUnknown () : nullptr);
    ASSERT_NE (byName, nullptr);
    EXPECT_EQ (byName->getTag (), 0);
    EXPECT_EQ (byName->getName (), "");

    void* object = nullptr;
    // Made by class id through the plug-in manager, the object answers IAliasParameter.
    ASSERT_EQ (GetPlugInManager ()->createInstance (AliasParam::classID, IAliasParameter::iid, &object), kResultOk);
    AutoPtr<IAliasParameter> byID = adopt (static_cast<IAliasParameter*> (object));
    EXPECT_TRUE (byID);
}

} // namespace
} // namespace Tyx
