#pragma once

#include "app/progress/ProgressProxy.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx {

/// Turns an operation of several steps of different weight into one overall progress of a target (usually the
/// progress dialog): the target shows "Step n of m" and the overall fraction, and each step gets a notifier of
/// its own whose fraction is folded in. A plain object, usually on the caller's stack; a step's notifier kept
/// after it ends still passes everything to its sub-progress but reports nothing more to the target.
///
/// The total weight is fixed at the first step: the step weights must add up to the announced step count for
/// the overall fraction to end at 1. What the target is told is kept within 0..1 even when more steps come than
/// were announced.
class MultiProgress
{
public:
    /// A step's notifier: it passes everything to the sub-progress it was made on and reports the overall state
    /// to the MultiProgress's target.
    class StepProxy : public ProgressProxy
    {
    public:
        StepProxy (AutoPtr<IProgressNotify> subProgress, MultiProgress& owner);

        // IProgressNotify
        void updateProgress (const ProgressState& state) override;

        void detach () { owner = nullptr; }     ///< the MultiProgress ends

    private:
        MultiProgress* owner;                   ///< null once it ended
    };

    /// A scope around one step: begins the step's notifier when it has one and ends and releases it at the end.
    class Step
    {
    public:
        Step (MultiProgress& owner, double weight = 1.);
        ~Step ();
        Step (const Step&) = delete;
        Step& operator= (const Step&) = delete;

        IProgressNotify* getProgress () const { return progress.get (); } ///< the step's notifier, or null

    private:
        AutoPtr<IProgressNotify> progress;
    };

    explicit MultiProgress (IProgressNotify* target); ///< retains the target (null: no progress at all)
    ~MultiProgress ();                                ///< detaches every step notifier it handed out
    MultiProgress (const MultiProgress&) = delete;
    MultiProgress& operator= (const MultiProgress&) = delete;

    /// The step count; 0 or less counts as 1.
    void setStepCount (int32 count);
    /// Another format of the step text, with the same two placeholders (step, count).
    void setStepText (const String& text) { stepText = text; }

    /// Starts the next step: a notifier for it (the caller's reference) or null. With one step the target itself.
    /// A negative weight counts as 1, NaN as 0.
    [[nodiscard]] AutoPtr<IProgressNotify> nextStep (double weight);

    int32 getStepCount () const { return stepCount; }
    int32 getStepIndex () const { return stepIndex; }
    double getTotalWeight () const { return totalWeight; }
    double getCompletedWeight () const { return completedWeight; }
    double getCurrentWeight () const { return currentWeight; }

private:
    String stepText;
    AutoPtr<IProgressNotify> target;
    int32 stepCount = 1;
    int32 stepIndex = -1;
    double totalWeight = 0.;
    double currentWeight = 0.;
    double completedWeight = 0.;
    std::vector<AutoPtr<StepProxy>> steps;    ///< every notifier handed out, detached at the end

    /// Tells the target the overall fraction, kept within 0..1.
    void reportOverall (double fraction);
    /// The overall fraction at the start of the current step.
    double completedFraction () const;
};

} // namespace Tyx
