#include "core/files/AtomicFile.h"

#include "tyx/base/Unknown.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>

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
    return replace (target, [data, size] (IStream& stream) {
        const char* bytes = static_cast<const char*> (data);
        for (int64 done = 0; done < size;)
        {
            int32 chunk = static_cast<int32> (std::min<int64> (size - done, 1 << 20));
            if (stream.write (bytes + done, chunk) != chunk)
                return false;
            done += chunk;
        }
        return true;
    });
}

} // namespace Tyx
