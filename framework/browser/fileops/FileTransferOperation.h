#pragma once

#include "browser/fileops/BatchOperation.h"

#include <map>

namespace Tyx {

/// The batch of copy, move or delete tasks that the browser starts (dropped files, deleted nodes): asks the
/// mode's question with the items' paths first and shows one failure alert with the collected details at the
/// end. Destinations are made unique and nothing is ever replaced.
class FileTransferOperation : public BatchOperation
{
public:
    /// What the batch does.
    enum Mode : int32
    {
        kCopy = 0,
        kMove = 1,
        kDelete = 2
    };

    explicit FileTransferOperation (int32 mode);

    /// The folder copies and moves go into (a copy of the URL); set before files are added.
    void setDestinationFolder (const IUrl& folder) { destinationFolder.assign (folder); }
    const Url& getDestinationFolder () const { return destinationFolder; }
    int32 getMode () const { return mode; }

    /// A task of the mode for the URL, holding the object (retained); null for a mode outside 0..2, and for a URL
    /// that is a source of the batch already or lies inside one (it goes with that folder). Tasks whose sources lie
    /// inside the URL leave the batch. The batch keeps the task; the answer is borrowed. Its cost does not grow
    /// with the batch (a lookup per folder level of the URL), so a selection of thousands is built at once.
    Task* addFile (const IUrl& url, IUnknown* associatedObject = nullptr);
    /// The task whose source is the URL's place or a folder that holds it (the rule addFile refuses sources by),
    /// or null. Costs a lookup per folder level of the URL, like addFile.
    Task* getHolder (const IUrl& url) const;
    /// The task's destination: the destination folder plus the source's name with extension, as a file URL.
    void makeDestination (Task& task) const;

    // BatchOperation
    bool prepare () override;                   ///< the question; true only for "yes"
    void onFinished (bool success) override;    ///< the failure alert of the mode

    /// After the trash refused a file in this run: 0 not asked yet, 1 delete permanently, 2 do not. Every
    /// confirmation resets it, so the question comes at most once per run.
    static int32 permanentDeleteAnswer;

private:
    using Place = Url::Place;

    int32 mode;
    bool fileNamesCaseSensitive;        ///< the file system's answer, asked once for the batch
    Url destinationFolder;
    /// Every task by its source's place (borrowed from the tasks), so that a new source finds the ones it lies
    /// in, or that lie in it, without a walk over the batch.
    std::map<Place, Task*> places;

    /// The task whose source is the place or holds it, or null.
    Task* findHolder (const Place& place) const;
    /// Takes the tasks whose sources lie inside the place out of the batch.
    void removeInside (const Place& place);
};

/// Copies its source to its unique destination; a cancel removes what it made.
class FileCopyTask : public BatchOperation::Task
{
public:
    String getText () override;
    bool prepare () override;
    bool run (IProgressNotify* progress) override;
    void finish () override;
    void cancel () override;
};

/// Moves its source to its unique destination, announcing the release, the removal and the new file.
class FileMoveTask : public BatchOperation::Task
{
public:
    String getText () override;
    bool prepare () override;
    bool run (IProgressNotify* progress) override;
};

/// Moves its source to the trash; when the trash refuses, asks once per run whether to delete permanently. A
/// source there when the run began and gone when its turn comes went with an earlier task: it counts as done.
class FileDeleteTask : public BatchOperation::Task
{
public:
    String getText () override;
    bool run (IProgressNotify* progress) override;
    /// Whether the source is there (a link counts as itself) as the run begins.
    void notePresence ();

private:
    bool presentAtStart = false;
};

} // namespace Tyx
