#include "core/files/AtomicFile.h"
#include "core/streams/StreamWriting.h"

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

bool AtomicFile::replace (const IUrl& target, const Writer& writer)
{
    AutoPtr<IAtomicFileStream> stream (GetFileUtilities ()->openAtomicStream (target));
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

bool AtomicFile::replace (const IUrl& target, const void* data, int64 size)
{
    if (size < 0 || (size > 0 && !data))
        return false;
    return replace (target, [data, size] (IStream& stream) { return writeFully (stream, data, size); });
}

} // namespace Tyx
