/*
 * Implements the IFileUtilities contract over the FileSystem it is constructed with. That
 * FileSystem is held by reference and not owned, so it must outlive this object. A private helper
 * opens a target as an atomic stream in a given ReplacementFile mode.
 */
#pragma once

#include "files/ReplacementFile.h"

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileUtilities.h"

namespace Tyx::Files {

class FileSystem;

/// Names, temporary places, stream copies and atomic replacement for the file system it is made with.
class FileUtilities : public Unknown, public IFileUtilities
{
public:
    explicit FileUtilities (FileSystem& fileSystem) : fileSystem (fileSystem) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    // Both counting calls forward to Unknown, so the two base interfaces share one reference
    // count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFileUtilities
    bool makeUnique (IFileSystem* fileSystem, IUrl& url, bool forceNumber) override;
    void makeLegalFileName (String& name) override;
    bool makeTempLocation (IUrl& url, int32 options) override;
    bool copyStream (IStream& target, IStream& source, IProgressNotify* progress, int64 size) override;
    IAtomicFileStream* openAtomicStream (const IUrl& target) override;
    IAtomicFileStream* openNewFileStream (const IUrl& target) override;
    int32 createFiles (const IUrl* const* targets, const void* const* data, const int64* sizes, int32 count,
                       int32* results) override;
    void removeStaleTemporaries (const IUrl& target) override;
    // Sets lock to null first. Answers kResultFalse when someone else holds the file, and
    // kResultOk with an object that keeps the lock until released. A negative wait counts as zero.
    tresult lockFile (IUnknown*& lock, const IUrl& file, bool exclusive, int32 waitMilliseconds) override;

private:
    IAtomicFileStream* openStreamFor (const IUrl& target, ReplacementFile::Mode mode);

    FileSystem& fileSystem;
};

} // namespace Tyx::Files
