#include "core/files/AtomicFile.h"
#include "core/streams/StreamWriting.h"

#include "tyx/base/Unknown.h"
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

} // namespace Tyx
