/*
 * Tests MultiProgress, which splits one progress target into weighted steps. Each step shows a
 * numbered step text on the target and gets a sub-progress from the target's createSubProgress.
 * Its fractional updates are folded into the target's overall value: for three steps of weight 1,
 * half of step k reports (k + 0.5) / 3. RecordingProgress stands in for both the target and its
 * sub-progresses, recording texts, states, begin and end counts and the subs it made. A final test
 * checks that ProgressProxy passes work on to its target.
 */
#include "app/progress/MultiProgress.h"
#include "app/progress/ProgressProxy.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Tyx {
namespace {

/// A notifier that records what it is told; it makes sub-progresses of its own kind when allowed.
class RecordingProgress : public Unknown, public AbstractProgressNotify
{
public:
    std::vector<std::string> texts;
    std::vector<ProgressState> states;
    // Keeping a reference to each sub made lets tests inspect it after its step has released its
    // own.
    std::vector<AutoPtr<RecordingProgress>> subs;
    int32 begins = 0;
    int32 ends = 0;
    bool canceled = false;
    bool makesSubs = true;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IProgressNotify> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void beginProgress () override { begins++; }
    void endProgress () override { ends++; }
    void setProgressText (const String& text) override { texts.push_back (Testing::utf8 (Testing::units (text))); }
    void updateProgress (const ProgressState& state) override { states.push_back (state); }
    bool isCanceled () override { return canceled; }
    IProgressNotify* createSubProgress () override
    {
        if (!makesSubs)
            return nullptr;
        auto sub = makeAuto<RecordingProgress> ();
        subs.push_back (sub);
        // detach hands the caller the reference makeAuto made, while subs keeps a second one.
        return sub.detach ();
    }

    // -1 means nothing has been reported yet, a value no real fraction takes.
    double lastValue () const { return states.empty () ? -1. : states.back ().value; }
};

TEST (MultiProgress, ASingleStepReportsToTheTargetItself)
{
    auto target = makeAuto<RecordingProgress> ();
    MultiProgress progress (target.get ());
    AutoPtr<IProgressNotify> step = progress.nextStep (1.);
    // With the default single step, nextStep returns the target itself, and no step text or value
    // is shown.
    EXPECT_EQ (step.get (), static_cast<IProgressNotify*> (target.get ()));
    EXPECT_TRUE (target->texts.empty ());
    EXPECT_TRUE (target->states.empty ());
}

TEST (MultiProgress, ThreeStepsShowTheirTextAndFoldTheirFractions)
{
    auto target = makeAuto<RecordingProgress> ();
    MultiProgress progress (target.get ());
    progress.setStepCount (3);
    for (int32 k = 0; k < 3; k++)
    {
        SCOPED_TRACE (k);
        MultiProgress::Step step (progress, 1.);
        ASSERT_NE (step.getProgress (), nullptr);
        EXPECT_EQ (target->texts.back (), "Step " + std::to_string (k + 1) + " of 3");
        // Before any work, step k shows its text and the start fraction k / 3, and its
        // sub-progress has begun once.
        EXPECT_DOUBLE_EQ (target->lastValue (), k / 3.);
        EXPECT_EQ (target->subs.back ()->begins, 1);

        ProgressState half;
        half.value = 0.5;
        step.getProgress ()->updateProgress (half);
        EXPECT_DOUBLE_EQ (target->subs.back ()->lastValue (), 0.5);   // the step's own dialog part
        // For the first step this is 0.5 / 3 ≈ 0.1667. Flags of 0 mean the folded state carries a
        // value.
        EXPECT_DOUBLE_EQ (target->lastValue (), (0.5 + k) / 3.);
        EXPECT_EQ (target->states.back ().flags, 0);
    }
    EXPECT_EQ (target->subs.size (), 3u);
    // Each Step ends its sub-progress exactly once when destroyed at the end of its loop pass.
    for (auto& sub : target->subs)
        EXPECT_EQ (sub->ends, 1);
}

TEST (MultiProgress, AFourthStepGrowsTheCountButTheReportStaysWithinOne)
{
    auto target = makeAuto<RecordingProgress> ();
    MultiProgress progress (target.get ());
    progress.setStepCount (3);
    for (int32 k = 0; k < 3; k++)
        MultiProgress::Step step (progress, 1.);
    MultiProgress::Step fourth (progress, 1.);
    // Starting a fourth step raises the count used in the text, while the total weight stays at
    // the 3 steps set.
    EXPECT_EQ (progress.getStepCount (), 4);
    EXPECT_DOUBLE_EQ (progress.getTotalWeight (), 3.);
    EXPECT_EQ (target->texts.back (), "Step 4 of 4");
    EXPECT_DOUBLE_EQ (target->lastValue (), 1.);        // 3/3
    ProgressState most;
    most.value = 0.75;
    fourth.getProgress ()->updateProgress (most);
    // Counted as 3.75 / 3; told as everything.
    EXPECT_DOUBLE_EQ (target->lastValue (), 1.);
}

TEST (MultiProgress, AStateWithoutValueShowsWhereTheStepBegan)
{
    auto target = makeAuto<RecordingProgress> ();
    MultiProgress progress (target.get ());
    progress.setStepCount (4);
    { MultiProgress::Step first (progress, 2.); }
    MultiProgress::Step second (progress, 1.);
    ProgressState unknown;
    unknown.value = 0.9;
    unknown.flags = ProgressState::kNoValue;
    second.getProgress ()->updateProgress (unknown);
    // The first step has weight 2 of a count of 4, so the second begins at 2/4 = 0.5. A no-value
    // state reports that start with its flags cleared, while the sub-progress receives the
    // kNoValue state unchanged.
    EXPECT_DOUBLE_EQ (target->lastValue (), 0.5);
    EXPECT_EQ (target->states.back ().flags, 0);
    EXPECT_EQ (target->subs.back ()->states.back ().flags, ProgressState::kNoValue);
}

TEST (MultiProgress, CountsAndWeightsFollowTheirRules)
{
    auto target = makeAuto<RecordingProgress> ();
    MultiProgress progress (target.get ());
    progress.setStepCount (0);
    // Counts below 1 become 1.
    EXPECT_EQ (progress.getStepCount (), 1);
    progress.setStepCount (-5);
    EXPECT_EQ (progress.getStepCount (), 1);
    progress.setStepCount (2);
    // %(1) and %(2) take the step number and the step count, giving "1/2" below.
    progress.setStepText (String ("%(1)/%(2)"));
    { MultiProgress::Step step (progress, -3.); }   // a negative weight counts as 1
    EXPECT_DOUBLE_EQ (progress.getCurrentWeight (), 1.);
    EXPECT_EQ (target->texts.back (), "1/2");
    {
        MultiProgress::Step step (progress, std::numeric_limits<double>::quiet_NaN ());     // counts as 0
        EXPECT_DOUBLE_EQ (progress.getCurrentWeight (), 0.);
        ProgressState half;
        half.value = 0.5;
        step.getProgress ()->updateProgress (half);
    }
    // The NaN weight counts as 0, so half of that step adds nothing, and the value stays at the
    // first step's 1 of 2.
    EXPECT_DOUBLE_EQ (target->lastValue (), 0.5);
}

TEST (MultiProgress, AStepKeptAfterTheProgressEndsReportsNoMore)
{
    auto target = makeAuto<RecordingProgress> ();
    AutoPtr<IProgressNotify> kept;
    {
        MultiProgress progress (target.get ());
        progress.setStepCount (2);
        kept = progress.nextStep (1.);
        ASSERT_TRUE (kept);
    }
    // Once the MultiProgress is gone, the kept step still forwards to its own sub-progress but no
    // longer updates the target.
    const size_t reported = target->states.size ();
    ProgressState state;
    state.value = 0.5;
    kept->updateProgress (state);
    state.flags = ProgressState::kNoValue;
    kept->updateProgress (state);
    EXPECT_EQ (target->states.size (), reported);
    EXPECT_EQ (target->subs.back ()->states.size (), 2u);      // the step's own progress still hears it
}

TEST (MultiProgress, WithoutTargetOrSubProgressStepsGetNoNotifier)
{
    MultiProgress none (nullptr);
    none.setStepCount (2);
    // Without a target, nextStep yields null and a Step has no progress, so getProgress must be
    // checked before use.
    EXPECT_FALSE (none.nextStep (1.));
    MultiProgress::Step quiet (none, 1.);
    EXPECT_EQ (quiet.getProgress (), nullptr);

    auto target = makeAuto<RecordingProgress> ();
    target->makesSubs = false;
    MultiProgress progress (target.get ());
    progress.setStepCount (2);
    MultiProgress::Step step (progress, 1.);
    // A target that makes no sub-progress leaves the step without one, yet the step text still
    // reaches the target.
    EXPECT_EQ (step.getProgress (), nullptr);
    EXPECT_EQ (target->texts.size (), 1u);      // the step text is still shown
}

TEST (ProgressProxy, PassesTheWorkOnAndKeepsTitleAndCancelButton)
{
    auto target = makeAuto<RecordingProgress> ();
    AutoPtr<IProgressNotify> held = target;
    auto proxy = makeAuto<ProgressProxy> (std::move (held));
    // The title does not become a progress text: only "copying" is recorded. createSubProgress on
    // the proxy yields null.
    proxy->setTitle (String ("ignored"));
    proxy->setCancelEnabled (false);
    proxy->beginProgress ();
    proxy->setProgressText (String ("copying"));
    ProgressState state;
    state.value = 0.25;
    proxy->updateProgress (state);
    EXPECT_FALSE (proxy->isCanceled ());
    target->canceled = true;
    // isCanceled is read from the target at each call, so a later cancel shows at once.
    EXPECT_TRUE (proxy->isCanceled ());
    proxy->endProgress ();
    EXPECT_EQ (proxy->createSubProgress (), nullptr);
    EXPECT_EQ (target->begins, 1);
    EXPECT_EQ (target->ends, 1);
    EXPECT_EQ (target->texts, std::vector<std::string> {"copying"});
    EXPECT_DOUBLE_EQ (target->lastValue (), 0.25);

    UnknownPtr<IProgressNotify> self (static_cast<IProgressNotify*> (proxy.get ()));
    // Querying the proxy for IProgressNotify gives the proxy itself, not the target.
    EXPECT_EQ (self.get (), static_cast<IProgressNotify*> (proxy.get ()));
    void* object = nullptr;
    // The target has no such interface: the proxy answers what the target answers.
    EXPECT_NE (proxy->queryInterface (ProgressProxy::kTargetInterface, &object), kResultOk);
    EXPECT_EQ (object, nullptr);
}

} // namespace
} // namespace Tyx
