#include "core/files/AtomicFile.h"
#include "core/streams/StreamWriting.h"

#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <cstring>

namespace Tyx {

namespace {

bool commitWritten (IAtomicFileStream* opened, const AtomicFile::Writer& writer)
{
    AutoPtr<IAtomicFileStream> stream (opened);
    if (!stream)
        return false;
    bool written = false;
    try
    {
        written = writer && writer (*stream);
    }
    catch (...)
    {
        written = false;
    }
    if (!written)
    {
        stream->discard ();
        return false;
    }
    return stream->commit ();
}

/// Whether the file at the target holds exactly these bytes (a link: the file it points to, which a replace
/// would change).
bool holdsBytes (const IUrl& target, const void* data, int64 size)
{
    IFileSystem* fileSystem = GetFileSystem ();
    FileInfo info;
    if (!fileSystem || !fileSystem->getFileInfo (info, target) || (info.flags & FileInfo::kFolder) || info.fileSize != size)
        return false;
    AutoPtr<IStream> stream = adopt (fileSystem->openStream (target, IFileSystem::kOpenRead));
    if (!stream)
        return false;
    const auto* expected = static_cast<const char*> (data);
    char block[16384];
    int64 compared = 0;
    while (compared < size)
    {
        const int32 wanted = int32 (std::min<int64> (int64 (sizeof (block)), size - compared));
        const int32 got = stream->read (block, wanted);
        if (got <= 0 || std::memcmp (block, expected + compared, size_t (got)) != 0)
            return false;
        compared += got;
    }
    // A file that grew since its size was asked for differs.
    return stream->read (block, 1) <= 0;
}

} // namespace

bool AtomicFile::replace (const IUrl& target, const Writer& writer)
{
    return commitWritten (GetFileUtilities ()->openAtomicStream (target), writer);
}

bool AtomicFile::replace (const IUrl& target, const void* data, int64 size)
{
    if (size < 0 || (size > 0 && !data))
        return false;
    // A save of what the file holds already writes nothing: no temporary file, no sync, an unchanged stamp.
    if (holdsBytes (target, data, size))
        return true;
    return replace (target, [data, size] (IStream& stream) { return writeFully (stream, data, size); });
}

void AtomicFile::removeLeftovers (const IUrl& target)
{
    // replace skips a file that holds the bytes already, and only opening a replacement clears the leftovers:
    // without this, a save of unchanged settings after a killed save would leave them for good.
    if (IFileUtilities* utilities = GetFileUtilities ())
        utilities->removeStaleTemporaries (target);
}

bool AtomicFile::create (const IUrl& target, const void* data, int64 size)
{
    if (size < 0 || (size > 0 && !data))
        return false;
    return commitWritten (GetFileUtilities ()->openNewFileStream (target),
                          [data, size] (IStream& stream) { return writeFully (stream, data, size); });
}

std::vector<int32> AtomicFile::createAll (const std::vector<NewFile>& files)
{
    std::vector<const IUrl*> targets;
    std::vector<const void*> data;
    std::vector<int64> sizes;
    for (const NewFile& file : files)
    {
        targets.push_back (file.target);
        data.push_back (file.data);
        sizes.push_back (file.size);
    }
    std::vector<int32> results (files.size (), IFileSystem::kIOError);
    if (!files.empty ())
        GetFileUtilities ()->createFiles (targets.data (), data.data (), sizes.data (), int32 (files.size ()),
                                          results.data ());
    return results;
}

} // namespace Tyx
