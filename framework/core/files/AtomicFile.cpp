#include "core/files/AtomicFile.h"
#include "core/streams/StreamWriting.h"

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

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

} // namespace

bool AtomicFile::replace (const IUrl& target, const Writer& writer)
{
    return commitWritten (GetFileUtilities ()->openAtomicStream (target), writer);
}

bool AtomicFile::replace (const IUrl& target, const void* data, int64 size)
{
    if (size < 0 || (size > 0 && !data))
        return false;
    return replace (target, [data, size] (IStream& stream) { return writeFully (stream, data, size); });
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
