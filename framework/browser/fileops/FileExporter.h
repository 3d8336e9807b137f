#pragma once

#include "app/components/Component.h"
#include "browser/fileops/BatchOperation.h"
#include "browser/fileops/ResolvingIterator.h"
#include "core/converters/IFilePromise.h"

namespace Tyx {

/// Writes file promises as files into one destination folder: each promise is one export task of a batch, run
/// under the progress dialog, cancellable, each new file announced. Made once per drop: filled, run, released.
class FileExporter : public Component
{
public:
    /// Writes one promise to its destination, reserving a unique name first.
    class ExportTask : public BatchOperation::Task
    {
    public:
        ExportTask (IFilePromise* promise, const IUrl& destination);  ///< retains the promise

        IFilePromise* getPromise () const { return promise; }

        // Task
        String getText () override;
        bool prepare () override;                       ///< a unique name, reserved by creating the file
        [[nodiscard]] bool run (IProgressNotify* progress) override;  ///< the promise writes; a failure leaves nothing behind
        void finish () override;                        ///< "FileCreated" for a written file (not a download)
        void cancel () override;                        ///< removes a written file (not a download)

    private:
        AutoPtr<IFilePromise> promise;
        bool reserved = false;      ///< prepare made the file: a failed run removes it
    };

    /// Resolves an export task to its destination URL.
    struct ExportTaskToDestPath
    {
        static Object* resolve (Object* element);
    };

    FileExporter ();

    /// Sets the folder the promises go into (a copy); before promises are added.
    void setDestination (const IUrl& folder) { destinationFolder.assign (folder); }
    const Url& getDestination () const { return destinationFolder; }

    /// The name the promise's file gets: its name ("Exported" when empty) made a legal file name, with the
    /// extension of its type in place of its own; false when it cannot tell its name or type.
    static bool makeFileName (String& fileName, IFilePromise& promise);
    /// Adds a task for the promise; false (nothing added) when it cannot tell its name or type.
    bool addPromise (IFilePromise* promise);
    /// Adds the file promises the object converter collects for the object; false when it collects none.
    bool addObject (IUnknown* object, IUnknown* context);
    /// Runs the batch titled with the text ("Exporting" when empty); true when every task succeeded.
    [[nodiscard]] bool run (const String& title);
    /// The same under a dialog of the caller's.
    [[nodiscard]] bool runWithProgress (IProgressNotify& dialog) { return batch.runWithProgress (dialog); }
    /// A task's promise is a download.
    bool hasDownloads () const;
    /// Every task's destination becomes the folder plus its current file name (the member is left as it is).
    void setDestinationFolder (const IUrl& folder);
    /// A new iterator over the tasks' destinations (the caller releases it).
    Iterator* newDestinationIterator () const;

    const BatchOperation& getBatch () const { return batch; }

protected:
    Url destinationFolder;
    BatchOperation batch;
};

} // namespace Tyx
