/*
 * Splits a 64-bit byte count into int32 writes and stops at the first write that takes fewer bytes
 * than asked.
 */
#include "core/streams/StreamWriting.h"

#include "tyx/streams/IStream.h"

#include <algorithm>

namespace Tyx {

bool writeFully (IStream& stream, const void* data, int64 size)
{
    if (size < 0 || (size > 0 && !data))
        return false;
    const char* bytes = static_cast<const char*> (data);
    for (int64 done = 0; done < size;)
    {
        // For example, 2.5 MiB goes out as 1 MiB, then 1 MiB, then 0.5 MiB.
        const auto piece = static_cast<int32> (std::min<int64> (size - done, kWritePiece));
        if (stream.write (bytes + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

} // namespace Tyx
