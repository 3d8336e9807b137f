#pragma once

#include "core/containers/ObjectList.h"
#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IProgressNotify;

/// A list of tasks run one after the other on the GUI thread under the modal progress dialog, which the user
/// may cancel: it asks first (prepare), gives each task one progress step, collects failures with their error
/// texts, and at the end lets every task finish, or undo its work after a cancel. Held by value by its owner;
/// filled, run once, then read (task states, associated objects) and destroyed.
class BatchOperation
{
public:
    /// One piece of the work.
    class Task : public Object
    {
    public:
        /// Where a task stands.
        enum State : int32
        {
            kNew = 0,
            kDone = 1,
            kFailed = 2,
            kSkipped = 3        ///< passed over by run
        };

        /// The step text (empty by default).
        virtual String getText () { return String (); }
        /// Last preparations before run (a unique destination); false fails the task.
        virtual bool prepare () { return true; }
        /// The work, reporting to the step's progress (which may be null); true on success.
        virtual bool run (IProgressNotify* progress) = 0;
        /// After a run that was not canceled, for every task whatever its state.
        virtual void finish () {}
        /// After a canceled run, for every task whatever its state: undo what it made.
        virtual void cancel () {}

        /// A text from a format whose "%(1)" is the URL's name with extension.
        static String formatText (const String& format, const IUrl& url);

        const Url& getSource () const { return source; }
        void setSource (const IUrl& url) { source.assign (url); }
        const Url& getDestination () const { return destination; }
        void setDestination (const IUrl& url) { destination.assign (url); }
        State getState () const { return state; }
        void setState (State value) { state = value; }
        const String& getErrorText () const { return errorText; }
        void setErrorText (const String& text) { errorText = text; }
        IUnknown* getAssociatedObject () const { return associatedObject; }     ///< borrowed
        void setAssociatedObject (IUnknown* object) { associatedObject.share (object); }
        bool hasProgress () const { return progress; }
        void setHasProgress (bool state) { progress = state; }

    protected:
        Url source;
        Url destination;
        State state = kNew;
        String errorText;
        AutoPtr<IUnknown> associatedObject;
        bool progress = true;
    };

    BatchOperation ();
    virtual ~BatchOperation () = default;
    BatchOperation (const BatchOperation&) = delete;
    BatchOperation& operator= (const BatchOperation&) = delete;

    /// Asked before anything runs (a confirmation); false ends the run at once.
    virtual bool prepare () { return true; }
    /// After a canceled run, once every task was told.
    virtual void onCanceled () {}
    /// After a run that was not canceled, once every task finished.
    virtual void onFinished (bool /*success*/) {}

    /// Appends the task, taking over the caller's reference.
    void addTask (Task* task);
    /// A new iterator over the tasks in order (the caller releases it).
    Iterator* newTaskIterator () const { return tasks.newIterator (); }
    int32 countTasks () const { return tasks.count (); }
    Task* getTask (int32 index) const { return static_cast<Task*> (tasks.at (index)); }

    /// Runs the batch under a new progress dialog ("Tyx:ProgressDialog") titled with the text; false without a
    /// dialog, when prepare declines, without tasks, on a failure and after a cancel.
    [[nodiscard]] bool run (const String& title);
    /// The same under a dialog the caller made (its title already set).
    [[nodiscard]] bool runWithProgress (IProgressNotify& dialog);

    const String& getTitle () const { return title; }
    void setTitle (const String& text) { title = text; }    ///< the steps' text; empty: "File %(1) of %(2)"
    tresult getResult () const { return result; }          ///< of the last run: 0, kResultFailed or kAborted

protected:
    String title;
    ObjectList tasks;
    tresult result = kResultOk;
};

} // namespace Tyx
