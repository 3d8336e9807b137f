#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileTypeRegistry.h"

#include "tyx/core/filetypes/FileType.h"

#include <deque>
#include <mutex>

namespace Tyx::Files {

/// The built-in file types and those the program registers, found by extension ignoring case. Types are never
/// removed, so the pointers it hands out stay valid.
class FileTypeRegistry : public Unknown, public IFileTypeRegistry
{
public:
    FileTypeRegistry ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFileTypeRegistry
    const FileType* getStandardType (int32 kind) override;
    const FileType* getFileType (const IUrl& url) override;
    bool registerFileType (const FileType& type) override;

private:
    std::mutex lock;
    std::deque<FileType> standardTypes;     ///< in StandardType order, from kTextFile
    std::deque<FileType> registered;

    const FileType* find (const String& extension);
};

} // namespace Tyx::Files
