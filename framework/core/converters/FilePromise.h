#pragma once

#include "core/converters/IFilePromise.h"
#include "core/objects/Object.h"

namespace Tyx {

class IStream;

/// Base of file promises: describes nothing and writes nothing until a subclass implements writeData.
/// createFile writes the file whole or not at all: the data goes to a temporary file beside the target that
/// takes the target's place only when writeData succeeded and every byte reached the disk, so a failed or
/// missing writer leaves whatever was at the target as it was.
class FilePromise : public Object, public IFilePromise
{
    TYX_DECLARE_CLASS (FilePromise, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IFileDescriptor
    bool getFileName (String&) override { return false; }
    bool getFileType (FileType&) override { return false; }
    bool getFileSize (int64&) override { return false; }
    bool getFileTime (DateTime&) override { return false; }
    bool isDownload () override { return false; }

    // IFilePromise
    /// writeData into the new file at the target; kResultFailed when the target cannot be written or the
    /// finished file cannot take its place, else what writeData answers.
    tresult createFile (const IUrl& target, IProgressNotify* progress) override;

protected:
    /// Writes the file's content into the stream; kResultOk or a failure code. kNotImplemented here.
    virtual tresult writeData (IStream& stream, IProgressNotify* progress);
};

} // namespace Tyx
