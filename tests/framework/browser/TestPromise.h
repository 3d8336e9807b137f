#pragma once

// A file promise of the tests: a name, an extension and a content written through the file system; it may
// fail or be a download.

#include "core/converters/IFilePromise.h"
#include "tyx/base/Unknown.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include <cstring>

namespace Tyx::Testing {

/// A promise of a file of a name, an extension and a content; it may fail or be a download.
class TestPromise : public Unknown, public IFilePromise
{
public:
    TestPromise (const char* name, const char* extension, const char* content, bool fails = false, bool download = false)
        : name (name), extension (extension), content (content), fails (fails), download (download) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IFilePromise> (this, iid, object) || answerInterface<IFileDescriptor> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool getFileName (String& text) override { text = String (name); return true; }
    bool getFileType (FileType& type) override { type = FileType ("Test", extension); return true; }
    bool getFileSize (int64&) override { return false; }
    bool getFileTime (DateTime&) override { return false; }
    bool isDownload () override { return download; }
    tresult createFile (const IUrl& target, IProgressNotify*) override
    {
        AutoPtr<IStream> stream = adopt (GetFileSystem ()->openStream (target, IFileSystem::kOpenCreate));
        if (!stream)
            return kResultFailed;
        const auto size = static_cast<int32> (std::strlen (content));
        if (stream->write (content, size) != size)
            return kResultFailed;
        return fails ? kResultFailed : kResultOk;
    }

private:
    const char* name;
    const char* extension;
    const char* content;
    bool fails;
    bool download;
};

} // namespace Tyx::Testing
