/*
 * Splits one target's progress into weighted steps. Each nextStep call moves the current step's
 * weight into the completed sum, sets the "Step n of m" text, and hands out a StepProxy on a
 * sub-progress of the target. The proxy's updates are folded back into one overall fraction for
 * the target. The MultiProgress keeps every proxy it handed out and detaches them when it ends.
 * Step wraps nextStep with begin and end calls for one scope.
 */
#include "app/progress/MultiProgress.h"

#include "tyx/base/Variant.h"
#include "tyx/translation/TranslatedString.h"

#include <algorithm>
#include <cmath>

namespace Tyx {

namespace {
const TranslationScope multiProgressScope ("MultiProgress");
const TranslatedString kStepText ("Step %(1) of %(2)");
const TranslationScopeEnd multiProgressScopeEnd;
} // namespace

//------------------------------------------------------------------------------------------------------------------
// MultiProgress
//------------------------------------------------------------------------------------------------------------------

MultiProgress::MultiProgress (IProgressNotify* newTarget) : stepText (kStepText.getText ())
{
    target.share (newTarget);
}

MultiProgress::~MultiProgress ()
{
    // Detached proxies still forward to their sub-progress but no longer read or report through
    // this object.
    for (const auto& step : steps)
        step->detach ();
}

void MultiProgress::setStepCount (int32 count)
{
    // Example: setStepCount (0) or setStepCount (-3) both leave 1.
    stepCount = count > 0 ? count : 1;
}

double MultiProgress::completedFraction () const
{
    return totalWeight > 0. ? completedWeight / totalWeight : 0.;
}

void MultiProgress::reportOverall (double fraction)
{
    ProgressState state;
    // More steps than announced push the sum past 1; the dialog is never told more than everything.
    state.value = std::clamp (fraction, 0., 1.);
    // The flags are cleared, so kNoValue is never set on what the target receives here.
    state.flags = 0;
    target->updateProgress (state);
}

AutoPtr<IProgressNotify> MultiProgress::nextStep (double weight)
{
    if (!target)
        return nullptr;
    // The total weight is fixed from the step count on the first call, for example 3 for three
    // announced steps.
    if (totalWeight <= 0.)
        totalWeight = static_cast<double> (stepCount);
    if (std::isnan (weight))
        weight = 0.;
    else if (weight < 0.)
        weight = 1.;
    stepIndex++;
    // A step past the announced count raises the count but leaves the total weight unchanged. The
    // overall fraction can then pass 1 and is clamped in reportOverall.
    if (stepCount < stepIndex + 1)
        stepCount = stepIndex + 1;
    // The previous step's weight counts as done before the new weight replaces it. With weights 1,
    // 1, 1 the second call leaves completed at 1, which is 1/3 overall.
    completedWeight += currentWeight;
    currentWeight = weight;

    // With one step the caller gets the target itself, with no step text and no proxy.
    if (stepCount < 2)
        return target;

    String text;
    text.appendFormat (stepText, Variant (static_cast<int64> (stepIndex + 1)),
                       Variant (static_cast<int64> (stepCount)));
    target->setProgressText (text);
    reportOverall (completedFraction ());
    AutoPtr<IProgressNotify> sub = adopt (target->createSubProgress ());
    // Without a sub-progress the step text and the fraction have already been reported, but the
    // caller gets null.
    if (!sub)
        return nullptr;
    auto step = makeAuto<StepProxy> (std::move (sub), *this);
    steps.push_back (step);
    return step;
}

//------------------------------------------------------------------------------------------------------------------
// StepProxy
//------------------------------------------------------------------------------------------------------------------

MultiProgress::StepProxy::StepProxy (AutoPtr<IProgressNotify> subProgress, MultiProgress& owner)
: ProgressProxy (std::move (subProgress)), owner (&owner)
{}

void MultiProgress::StepProxy::updateProgress (const ProgressState& state)
{
    ProgressProxy::updateProgress (state);
    if (!owner || !owner->target)
        return;
    MultiProgress& progress = *owner;
    if ((state.flags & ProgressState::kNoValue) != 0)
    {
        // A state without a value passes through unchanged when the count is one. Otherwise the
        // target shows where the current step began.
        if (progress.stepCount == 1)
            progress.target->updateProgress (state);
        else
            progress.reportOverall (progress.completedFraction ());
        return;
    }
    // Example: total 3, completed 1, current weight 1 and a sub state of 0.5 give (0.5 * 1 + 1) /
    // 3 = 0.5.
    const double fraction = progress.totalWeight > 0.
                                ? (state.value * progress.currentWeight + progress.completedWeight) / progress.totalWeight
                                : 0.;
    progress.reportOverall (fraction);
}

//------------------------------------------------------------------------------------------------------------------
// Step
//------------------------------------------------------------------------------------------------------------------

MultiProgress::Step::Step (MultiProgress& owner, double weight) : progress (owner.nextStep (weight))
{
    if (progress)
        progress->beginProgress ();
}

MultiProgress::Step::~Step ()
{
    if (progress)
    {
        // The step ends its notifier before the reference is dropped.
        progress->endProgress ();
        progress = nullptr;
    }
}

} // namespace Tyx
