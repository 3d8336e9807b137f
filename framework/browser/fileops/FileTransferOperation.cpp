#include "browser/fileops/FileTransferOperation.h"
#include "browser/fileops/FileOperations.h"

#include "app/gui/Alert.h"
#include "core/diagnostics/ErrorReporting.h"
#include "core/diagnostics/LineListBuilder.h"
#include "core/files/File.h"
#include "core/objects/Message.h"
#include "tyx/strings/CString.h"

namespace Tyx {

int32 FileTransferOperation::permanentDeleteAnswer = 0;

namespace {

/// Reports why the file system refused the item, so the failure alert can name it.
void reportFileError (const IUrl& url)
{
    IFileSystem& files = File::getFileSystem ();
    String text;
    files.getErrorText (text, files.getLastError ());
    text.append (" (").append (getNativePathString (url)).append (")");
    reportError (text, kResultFailed);
}

/// Removes the item as it is on disk: a link as a link, a folder with what it holds, permanently.
bool removeAsOnDisk (const IUrl& url, int32 flags)
{
    IFileSystem& files = File::getFileSystem ();
    FileInfo info;
    if (!files.getFileInfo (info, url))
        return false;
    if ((info.flags & FileInfo::kFolder) && !(info.flags & FileInfo::kSymbolicLink))
        return files.removeFolder (url, flags);
    return files.removeFile (url, flags);
}

/// A destination of its own for a copy or move, never one that is there; says why when none can be found.
bool makeDestinationUnique (Url& destination)
{
    if (destination.makeUnique ())
        return true;
    reportFileError (destination);
    return false;
}

} // namespace

FileTransferOperation::FileTransferOperation (int32 mode)
: mode (mode),
  fileNamesCaseSensitive (Url::areFileNamesCaseSensitive ())
{}

BatchOperation::Task* FileTransferOperation::findHolder (const Place& place) const
{
    Place holder {place.protocol, place.host, String ()};
    auto find = [&] (const Place& key) -> Task* {
        const auto found = places.find (key);
        return found != places.end () ? found->second : nullptr;
    };
    // The place itself, whatever its path ("file:///" or "package://Kit/" too), then each folder above it, then
    // the host's empty path, which holds every path of the host, and the empty host and path, which hold every
    // place of the protocol.
    if (Task* task = find (place))
        return task;
    const int32 length = place.path.length ();
    for (int32 end = 1; end < length; end++)
        if (place.path.at (end) == '/')
        {
            holder.path = place.path.subString (0, end);
            if (Task* task = find (holder))
                return task;
        }
    if (!place.path.isEmpty ())
    {
        holder.path.clear ();
        if (Task* task = find (holder))
            return task;
    }
    if (!place.host.isEmpty ())
    {
        holder.host.clear ();
        holder.path.clear ();
        return find (holder);
    }
    return nullptr;
}

void FileTransferOperation::removeInside (const Place& place)
{
    String prefix = place.path;
    if (!prefix.isEmpty ())
        prefix.append ("/");
    // The places below this one follow it in the map's order, one after the other.
    auto next = places.lower_bound (Place {place.protocol, place.host, prefix});
    while (next != places.end () && place.holds (next->first))
    {
        Task* task = next->second;
        next = places.erase (next);
        if (tasks.remove (task))
            task->release ();
    }
}

BatchOperation::Task* FileTransferOperation::addFile (const IUrl& url, IUnknown* associatedObject)
{
    if (mode != kCopy && mode != kMove && mode != kDelete)
        return nullptr;
    // what lies inside a folder of the batch goes with that folder: on its own it would be worked on twice, or
    // found gone once the folder went
    Place place = Url::getPlace (url, fileNamesCaseSensitive);
    if (findHolder (place))
        return nullptr;
    removeInside (place);

    Task* task = nullptr;
    switch (mode)
    {
    case kCopy: task = new FileCopyTask; break;
    case kMove: task = new FileMoveTask; break;
    default: task = new FileDeleteTask; break;
    }
    if (!task)
        return nullptr;
    task->setSource (url);
    if (mode == kDelete)
        task->setHasProgress (false);
    else
        makeDestination (*task);
    task->setAssociatedObject (associatedObject);
    // The map and the list hold the same tasks, or a place would be refused for a task that is not there.
    const auto [entry, added] = places.emplace (std::move (place), task);
    if (!added || !tasks.add (task))
    {
        if (added)
            places.erase (entry);
        task->release ();
        return nullptr;
    }
    return task;
}

BatchOperation::Task* FileTransferOperation::getHolder (const IUrl& url) const
{
    return findHolder (Url::getPlace (url, fileNamesCaseSensitive));
}

void FileTransferOperation::makeDestination (Task& task) const
{
    String name;
    task.getSource ().getName (name, true);
    Url destination (destinationFolder);
    destination.descend (name, IUrl::kFile);
    task.setDestination (destination);
}

bool FileTransferOperation::prepare ()
{
    const int32 count = countTasks ();
    const IUrl* first = count > 0 ? &getTask (0)->getSource () : nullptr;
    String folderName;
    destinationFolder.getName (folderName, true);
    String text;
    switch (mode)
    {
    case kDelete: text = FileOperations::deleteQuestion (count, first); break;
    case kMove: text.appendFormat (FileOperations::moveQuestion (count, first), Variant (folderName)); break;
    case kCopy: text.appendFormat (FileOperations::copyQuestion (count, first), Variant (folderName)); break;
    default: break;
    }
    LineListBuilder lines (text);
    lines.setSeparator (String ("\n"));
    lines.setEllipsis (String ());
    for (const auto* node = tasks.getHead (); node && !lines.isFull (); node = node->next)
        lines.append (getNativePathString (static_cast<Task*> (node->item)->getSource ()));
    permanentDeleteAnswer = 0;
    if (Alert::ask (text, 0) != 1)
        return false;
    for (const auto* node = tasks.getHead (); node; node = node->next)
        if (auto* deletion = dynamic_cast<FileDeleteTask*> (node->item))
            deletion->notePresence ();
    return true;
}

void FileTransferOperation::onFinished (bool success)
{
    if (success)
        return;
    switch (mode)
    {
    case kCopy: Alert::showErrorDetails (FileOperations::getCopyFailedText (), false); break;
    case kMove: Alert::showErrorDetails (FileOperations::getMoveFailedText (), false); break;
    case kDelete: Alert::showErrorDetails (FileOperations::getDeleteFailedText (), false); break;
    default: break;
    }
}

String FileCopyTask::getText ()
{
    return formatText (FileOperations::getCopyingText (), source);
}

bool FileCopyTask::prepare ()
{
    return makeDestinationUnique (destination);
}

bool FileCopyTask::run (IProgressNotify* progress)
{
    if (File::getFileSystem ().copy (destination, source, 0, progress))
        return true;
    reportFileError (source);
    return false;
}

void FileCopyTask::finish ()
{
    if (state == kDone)
        File::signalFileSystem (Signals::kFileCreated, destination);
}

void FileCopyTask::cancel ()
{
    // The destination was made unique and the copy never replaces: what is there now, the task made.
    if (state == kDone)
        removeAsOnDisk (destination, IFileSystem::kDeletePermanently);
}

String FileMoveTask::getText ()
{
    return formatText (FileOperations::getMovingText (), source);
}

bool FileMoveTask::prepare ()
{
    return makeDestinationUnique (destination);
}

bool FileMoveTask::run (IProgressNotify* progress)
{
    File::signalFileSystem (Signals::kReleaseFile, source);
    if (!File::getFileSystem ().move (destination, source, 0, progress))
    {
        reportFileError (source);
        return false;
    }
    File::signalFileSystem (Signals::kFileRemoved, source);
    File::signalFileSystem (Signals::kFileCreated, destination);
    return true;
}

String FileDeleteTask::getText ()
{
    return formatText (FileOperations::getDeletingText (), source);
}

void FileDeleteTask::notePresence ()
{
    presentAtStart = File::getFileSystem ().exists (source);
}

bool FileDeleteTask::run (IProgressNotify*)
{
    IFileSystem& files = File::getFileSystem ();
    if (presentAtStart && !files.exists (source))
    {
        // there when the run began, gone now: an earlier task took it along (a folder reached through a link)
        File::signalFileSystem (Signals::kFileRemoved, source);
        return true;
    }
    if (files.isWriteProtected (source))
    {
        String text;
        files.getErrorText (text, IFileSystem::kWriteProtected);
        text.append (" (").append (getNativePathString (source)).append (")");
        reportError (text, kResultFailed);
        return false;
    }
    File::signalFileSystem (Signals::kReleaseFile, source);
    auto remove = [&] (int32 flags) {
        return source.getType () == IUrl::kFolder ? files.removeFolder (source, flags) : files.removeFile (source, flags);
    };
    bool removed = remove (IFileSystem::kMoveToTrash);
    if (!removed)
    {
        int32& answer = FileTransferOperation::permanentDeleteAnswer;
        if (answer == 0)
        {
            String question;
            question.appendFormat (FileOperations::getTrashRefusedText (), Variant (getNativePathString (source)));
            answer = Alert::ask (question, 0) == 1 ? 1 : 2;
        }
        if (answer == 1)
            removed = remove (IFileSystem::kDeletePermanently);
        if (!removed)
            reportFileError (source);
    }
    if (removed)
        File::signalFileSystem (Signals::kFileRemoved, source);
    return removed;
}

} // namespace Tyx
