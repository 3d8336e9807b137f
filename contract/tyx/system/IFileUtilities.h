#pragma once

#include "tyx/streams/IStream.h"

namespace Tyx {

class IFileSystem;
class IProgressNotify;
class IUrl;
class String;

/// A new file that replaces its target in one step. What is written goes to a temporary file in the target's
/// folder; commit makes it the target, so readers see the old file or the new one, never a part of either.
/// Releasing the stream without a successful commit removes the temporary file and leaves the target as it was.
class IAtomicFileStream : public IStream
{
public:
    /// Flushes, syncs the data to the disk, renames the temporary file over the target and syncs the folder.
    /// False when anything failed (a write before it among them): the target is unchanged and the temporary
    /// file removed. The stream takes no writes afterwards.
    virtual bool commit () = 0;
    /// Gives up: the temporary file is removed now, the target stays.
    virtual void discard () = 0;

    static constexpr UIDBytes iid = uidFromText ("{16faaf61-972f-4239-b199-3ae9bfafee57}");
};

/// Helpers around files: names, temporary places, copying streams and replacing files safely.
class IFileUtilities : public IUnknown
{
public:
    /// Options of makeTempLocation.
    enum TempOptions : int32
    {
        kTempFolder = 1 << 0     ///< a folder URL instead of a file URL
    };

    /// Changes the URL into one that names nothing yet in its folder ("name 2.ext", "name 3.ext" ...); a URL that
    /// names nothing stays unchanged unless forceNumber. fileSystem null is the system's file system.
    virtual bool makeUnique (IFileSystem* fileSystem, IUrl& url, bool forceNumber) = 0;
    /// Turns a text into a name every file system takes: no "/", control characters or characters other
    /// systems refuse, no "." or ".." alone, at most 255 bytes of UTF-8; an empty text becomes "_".
    virtual void makeLegalFileName (String& name) = 0;
    /// A new "file" URL in the temporary folder that names nothing yet; nothing is made there.
    virtual bool makeTempLocation (IUrl& url, int32 options) = 0;
    /// Copies size bytes (-1: up to the end) from source to target; false when a read or write fails, the
    /// source ends early or progress is canceled.
    virtual bool copyStream (IStream& target, IStream& source, IProgressNotify* progress, int64 size) = 0;
    /// A stream whose commit replaces the file at the URL atomically (settings, documents and archives are
    /// written this way); null when no temporary file can be made beside the target. The caller releases it.
    virtual IAtomicFileStream* openAtomicStream (const IUrl& target) = 0;
    /// The same stream for a file that must not be there yet: null with kAlreadyExists when something is at the
    /// URL, and commit puts the new file in place only while nothing is (a rename that never replaces), so an
    /// item that came there meanwhile stays and commit fails with kAlreadyExists. The caller releases it.
    virtual IAtomicFileStream* openNewFileStream (const IUrl& target) = 0;
    /// Makes several new files as openNewFileStream and commit would, at the cost of a few syncs instead of two
    /// per file: a group of files at a time is written beside its targets, then each disk is synced once for the
    /// group, then each of its files takes its place by a rename that never replaces; at the end each folder is
    /// synced once. results (count entries) gets each file's kNoError, kAlreadyExists (something is, or came,
    /// there: it stays) or failure code; answers the number of files put in place. Nothing torn is ever at a
    /// target.
    virtual int32 createFiles (const IUrl* const* targets, const void* const* data, const int64* sizes, int32 count,
                               int32* results) = 0;
    /// Removes the temporary files that earlier runs left beside the target while replacing it (killed during a
    /// save), as openAtomicStream does before it writes: a save that finds the same bytes on disk writes nothing
    /// and would leave them. A writer at work keeps its file. An invalid target is passed over.
    virtual void removeStaleTemporaries (const IUrl& target) = 0;
    /// Takes an advisory lock on the file at the URL, which is made empty when missing (never through a final link;
    /// its folder is not made): exclusive, or shared with other shared holders. Waits up to waitMilliseconds for
    /// a holder to let go (0: one try). kResultOk hands the caller the lock in `lock`, held until the caller
    /// releases it or the process ends (a killed program leaves no lock behind); kResultFalse: another holder
    /// keeps it (another opening in this process counts as another holder); kResultFailed: the file could not be
    /// opened, and the file system's getLastError says why. lock is null unless kResultOk.
    virtual tresult lockFile (IUnknown*& lock, const IUrl& file, bool exclusive, int32 waitMilliseconds) = 0;

    static constexpr UIDBytes iid = uidFromText ("{3977d1d6-a4aa-45a5-8351-63cd1d2c3b43}");
};

} // namespace Tyx
