/*
 * Writes file promises out as files in a destination folder through a batch of export tasks.
 * addObject asks the object converter for promises, and addPromise names each one with
 * makeFileName and queues an ExportTask aimed at the current folder. Each task's prepare reserves
 * a unique name by creating the file exclusively, and run lets the promise write, removing the
 * reserved file if writing fails. finish announces a written file and cancel removes it; both skip
 * downloads. setDestinationFolder re-aims queued tasks, and the destination iterator resolves
 * tasks to their URLs.
 */
#include "browser/fileops/FileExporter.h"
#include "browser/fileops/FileOperations.h"

#include "core/containers/UnknownList.h"
#include "core/converters/ObjectConverter.h"
#include "core/files/File.h"
#include "core/objects/Message.h"
#include "core/url/LegalFileName.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/streams/IStream.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {

const TranslationScope fileExporterScope ("FileExporter");
const TranslatedString kExporting ("Exporting");
const TranslatedString kExportingName ("Exporting %(1)");
const TranslatedString kExported ("Exported");
const TranslationScopeEnd fileExporterScopeEnd;

/// An extension that only names a kind of file: no "/", no NUL, no leading ".", so it cannot move the file.
bool isPlainExtension (const String& extension)
{
    // Examples: "wav" passes, "../x" fails at its first character, and "a/b" fails at the slash.
    if (extension.isEmpty () || extension.at (0) == '.')
        return false;
    for (int32 i = 0; i < extension.length (); i++)
        if (extension.at (i) == '/' || extension.at (i) == 0)
            return false;
    return true;
}

} // namespace

FileExporter::ExportTask::ExportTask (IFilePromise* promise, const IUrl& destination)
{
    this->promise.share (promise);
    setDestination (destination);
}

String FileExporter::ExportTask::getText ()
{
    // The destination fills the %(1) of "Exporting %(1)".
    return formatText (kExportingName.getText (), destination);
}

bool FileExporter::ExportTask::prepare ()
{
    IFileSystem& files = File::getFileSystem ();
    // The name is taken by making the file at once, so a second promise of the same name gets another; the make
    // is exclusive, so a file that appeared since the name was found is never written over.
    for (int attempt = 0; attempt < 100; attempt++)
    {
        // The first pass calls makeUnique with false and every retry with true; a name that cannot
        // be made unique ends prepare with false.
        if (!destination.makeUnique (attempt > 0))
            return false;
        AutoPtr<IStream> made = adopt (files.createNewFile (destination));
        // Records whether this task made the file, so run removes only a file it created itself.
        reserved = made != nullptr;
        // Only a name lost to another file loops again: for example, a file made between
        // makeUnique and createNewFile gives kAlreadyExists and a second attempt. Any other error,
        // or success, ends the loop; after 100 collisions the result is false.
        if (reserved || files.getLastError () != IFileSystem::kAlreadyExists)
            return reserved;
    }
    return false;
}

bool FileExporter::ExportTask::run (IProgressNotify* progress)
{
    // A null promise counts as a failure, the same as a failed write.
    if (promise && promise->createFile (destination, progress) == kResultOk)
        return true;
    if (reserved && File::getFileSystem ().exists (destination))
        File::getFileSystem ().removeFile (destination, IFileSystem::kDeletePermanently);
    // Cleared so a later failing call cannot remove a file that is no longer this task's.
    reserved = false;
    return false;
}

void FileExporter::ExportTask::finish ()
{
    // Only a task that reached kDone has written its file; downloads are not announced.
    if (state == kDone && promise && !promise->isDownload ())
        File::signalFileSystem (Signals::kFileCreated, destination);
}

void FileExporter::ExportTask::cancel ()
{
    if (state == kDone && promise && !promise->isDownload ())
        File::getFileSystem ().removeFile (destination, IFileSystem::kDeletePermanently);
}

Object* FileExporter::ExportTaskToDestPath::resolve (Object* element)
{
    auto* task = dynamic_cast<BatchOperation::Task*> (element);
    // Any element that is not a task resolves to null; the const_cast only adapts the const
    // destination to the iterator's Object* result.
    return task ? const_cast<Url*> (&task->getDestination ()) : nullptr;
}

FileExporter::FileExporter () : Component (String (), String ()) {}

bool FileExporter::makeFileName (String& fileName, IFilePromise& promise)
{
    String name;
    FileType type;
    if (!promise.getFileName (name) || !promise.getFileType (type))
        return false;
    // A promise with an empty name still gets a usable file name, the translated "Exported".
    if (name.isEmpty ())
        name = kExported.getText ();
    Url file;
    file.descend (LegalFileName (name), IUrl::kFile);
    // An extension that fails the check leaves the legal name as it is. For example, name "Take 1"
    // with type extension "wav" gives "Take 1.wav".
    if (isPlainExtension (type.getExtension ()))
        file.setFileType (type, true);
    file.getName (fileName, true);
    return true;
}

bool FileExporter::addPromise (IFilePromise* promise)
{
    String name;
    if (!promise || !makeFileName (name, *promise))
        return false;
    // The folder is copied into the task now, so a later setDestination does not move queued
    // tasks; setDestinationFolder does.
    Url destination (destinationFolder);
    destination.descend (name, IUrl::kFile);
    auto* task = new ExportTask (promise, destination);
    if (!task)
        return false;
    batch.addTask (task);
    return true;
}

bool FileExporter::addObject (IUnknown* object, IUnknown* context)
{
    auto promises = makeAuto<UnknownList> ();
    // True even if every collected promise is later refused by addPromise.
    if (!ObjectConverter::instance ()->collectFilePromises (*promises, object, context))
        return false;
    AutoPtr<IUnknownIterator> iterator = adopt (promises->createIterator ());
    while (iterator && !iterator->done ())
        if (UnknownPtr<IFilePromise> promise (iterator->nextUnknown ()); promise)
            addPromise (promise);
    return true;
}

bool FileExporter::run (const String& title)
{
    return batch.run (title.isEmpty () ? kExporting.getText () : title);
}

bool FileExporter::hasDownloads () const
{
    for (int32 i = 0; i < batch.countTasks (); i++)
        if (auto* task = static_cast<ExportTask*> (batch.getTask (i)); task->getPromise () && task->getPromise ()->isDownload ())
            return true;
    return false;
}

void FileExporter::setDestinationFolder (const IUrl& folder)
{
    for (int32 i = 0; i < batch.countTasks (); i++)
    {
        BatchOperation::Task* task = batch.getTask (i);
        String name;
        // The name keeps its extension. For example, ".../A/Take 1.wav" moved to folder B becomes
        // "B/Take 1.wav".
        task->getDestination ().getName (name, true);
        Url destination (folder);
        destination.descend (name, IUrl::kFile);
        task->setDestination (destination);
    }
}

Iterator* FileExporter::newDestinationIterator () const
{
    // Each task is resolved to its destination only as the iterator reaches it, so destinations
    // changed by setDestinationFolder show up.
    return new ResolvingIterator<ExportTaskToDestPath> (batch.newTaskIterator ());
}

} // namespace Tyx
