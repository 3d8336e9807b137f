#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"

#include <string>

namespace Tyx::Files {

/// The file system over POSIX for "file" URLs and the read-only "resource" URLs of the program's resource
/// folder. The operations themselves live in FileOperations; this class turns URLs into paths and back.
class FileSystem : public Unknown, public IFileSystem
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFileSystem
    IStream* openStream (const IUrl& url, int32 mode, IUnknown* context) override;
    bool exists (const IUrl& url) override;
    bool getFileInfo (FileInfo& info, const IUrl& url) override;
    bool removeFile (const IUrl& url, int32 flags) override;
    bool removeFolder (const IUrl& url, int32 flags) override;
    IFileIterator* newIterator (const IUrl& url, int32 mode) override;
    bool makeFolder (const IUrl& url) override;
    bool isCaseSensitive () override { return true; }
    bool rename (const IUrl& url, const String& newName, int32 flags) override;
    bool move (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress) override;
    bool copy (const IUrl& destination, const IUrl& source, int32 mode, IProgressNotify* progress) override;
    bool getVolumeInfo (VolumeInfo& info, const IUrl& url) override;
    bool isLocal (const IUrl& url) override;
    bool isHidden (const IUrl& url) override;
    bool isWriteProtected (const IUrl& url) override;
    bool setWriteProtected (const IUrl& url, int32 state) override;
    int32 getLastError () override;
    void getErrorText (String& text, int32 code) override;
    ISearcher* createSearcher (ISearchDescription& description) override;
    IStream* createNewFile (const IUrl& url) override;
};

/// The UTF-8 bytes of a text that must convert exactly; false for a lone surrogate or a zero unit.
bool encodeUtf8 (std::string& out, const String& text);
/// A text from UTF-8 bytes that must convert exactly; false (text unchanged) for bytes that are not UTF-8.
bool decodeUtf8 (String& text, const char* bytes, size_t length);

} // namespace Tyx::Files
