#pragma once

#include "tyx/core/url/IUrl.h"
#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"

#include <string>

namespace Tyx::Testing {

/// The whole content of an item read through a file system, or "<none>" when it does not open for reading.
inline std::string readContent (IFileSystem& files, const IUrl& url)
{
    AutoPtr<IStream> stream (files.openStream (url, IFileSystem::kOpenRead));
    if (!stream)
        return "<none>";
    std::string content;
    char buffer[256];
    int32 got;
    while ((got = stream->read (buffer, sizeof (buffer))) > 0)
        content.append (buffer, static_cast<size_t> (got));
    return content;
}

} // namespace Tyx::Testing
