#pragma once

#include "files/FileLock.h"

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileUtilities.h"

#include <string>

namespace Tyx::Files {

/// Replaces a file in one step: a temporary file with a unique name is made in the target's folder, written,
/// flushed, synced and renamed over the target; the target's folder is synced after the rename. Until commit
/// succeeds the target is untouched; a failure or the end of the object without commit removes the temporary
/// file. A target that is a symbolic link keeps the link: the file it points to is replaced. The temporary file is
/// locked (FileLock) from its making until its name is gone, so that no removal of leftovers, in this process or
/// another, takes it while it is written. Opening also removes the target's temporary files that an earlier run
/// left behind (killed during a save): same folder, this class's name pattern, held by nobody, last written
/// before this process started (where the file system keeps no locks, the age alone decides).
class ReplacementFile
{
public:
    /// What commit does with an item at the target.
    enum Mode
    {
        kReplace,           ///< the new file takes its place
        kKeepExisting       ///< it stays: open refuses a present target, commit one that came meanwhile
    };

    ReplacementFile () = default;
    ~ReplacementFile ();                                 ///< discards unless committed
    ReplacementFile (const ReplacementFile&) = delete;
    ReplacementFile& operator= (const ReplacementFile&) = delete;

    /// Makes the temporary file beside the target (with the target's permissions when it exists); false when
    /// the folder cannot take it or the target is a folder, and with kKeepExisting when anything is there.
    bool open (const std::string& targetPath, Mode mode = kReplace);
    /// The temporary file's descriptor, open for reading and writing; -1 when not open.
    int getDescriptor () const { return descriptor; }
    /// Writes all the bytes; a failure is remembered and makes commit fail.
    bool write (const void* buffer, int64 size);
    /// Makes commit fail: the writer gave up.
    void markFailed () { failed = true; }
    /// Sync, rename over the target (with kKeepExisting a rename that never replaces), sync the folder; false
    /// (target unchanged, temporary file gone) on failure. Without synced, neither sync is made: the caller has
    /// synced the file's disk before and syncs the folder after.
    bool commit (bool synced = true);
    /// Removes the temporary file; the target stays.
    void discard ();

    const std::string& getTemporaryPath () const { return temporary; }
    const std::string& getTargetPath () const { return target; }

private:
    std::string target;
    std::string temporary;
    int descriptor = -1;
    /// The lock on the temporary file, on a second descriptor of it: the writer's own descriptor is closed (and
    /// its answer checked) before the rename, and the file must stay held until its temporary name is gone.
    FileLock hold;
    bool failed = false;
    Mode mode = kReplace;
};

/// IAtomicFileStream over an ReplacementFile: the stream that every writer of settings, documents and archives uses.
class AtomicFileStream : public Unknown, public IAtomicFileStream
{
public:
    AtomicFileStream () = default;

    /// Makes the temporary file for the target; false as ReplacementFile::open.
    bool open (const std::string& targetPath, ReplacementFile::Mode mode = ReplacementFile::kReplace) { return file.open (targetPath, mode); }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override;
    int32 write (const void* buffer, int32 size) override;     ///< a short write makes commit fail
    int64 tell () override;
    bool isSeekable () override { return file.getDescriptor () >= 0; }
    int64 seek (int64 position, int32 mode) override;

    // IAtomicFileStream
    bool commit () override;
    void discard () override { file.discard (); }

private:
    ReplacementFile file;
};

/// Eight random bytes as sixteen hexadecimal digits, for names that must not collide.
std::string makeRandomSuffix ();
/// A new path beside the item for a file or folder made while the item is replaced: "." name "." 16 random hex
/// digits "." extension in the item's folder. A name too long for that to fit NAME_MAX gives way by whole UTF-8
/// characters from its end and carries a hash of the whole name after its start ("." start "." 16 hex digits),
/// so the temporary name still starts with the item's name and no two names share one.
std::string temporaryPathBeside (const std::string& path, const char* extension);
/// Removes the temporary files ("tmp") that earlier runs left beside the target while replacing it, as open does:
/// regular files of this user, named as open names them (or as the version before named them: a long name cut
/// without its hash, while nothing in the folder has that cut name as its own), that nobody else holds locked (a
/// file system that keeps no locks holds none) and that were last written before this process started.
void removeStaleTemporariesOf (const std::string& targetPath);

} // namespace Tyx::Files
