#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class FileType;
class IProgressNotify;
class IUrl;
class String;
struct DateTime;

/// Describes a file that is not there yet (a file promise) or lies elsewhere.
class IFileDescriptor : public IUnknown
{
public:
    virtual bool getFileName (String& name) = 0;            ///< the file's name with its extension
    virtual bool getFileType (FileType& type) = 0;          ///< the kind of file
    virtual bool getFileSize (int64& bytes) = 0;            ///< the size when it is known beforehand
    virtual bool getFileTime (DateTime& modified) = 0;      ///< the time of the last change when known
    virtual bool isDownload () = 0;                         ///< the content is fetched rather than written at once

    static constexpr UIDBytes iid = uidFromText ("{06020167-c3da-4456-a84c-7c29d0185c8b}");
};

/// A file that is written only when a drop target asks for it.
class IFilePromise : public IFileDescriptor
{
public:
    /// Writes the file at the target; kResultOk, kResultFailed when the target cannot be written, or the
    /// writer's own failure code. The progress notifier may be null.
    virtual tresult createFile (const IUrl& target, IProgressNotify* progress) = 0;

    static constexpr UIDBytes iid = uidFromText ("{03834d15-8525-4fb8-84ab-1a4d2894f8c7}");
};

} // namespace Tyx
