#include "sql/BlobStream.h"

namespace Tyx::Sqlite {

BlobStream::BlobStream (const void* data, int32 count)
: MemoryStreamBase (data, count > 0 && data ? static_cast<uint32> (count) : 0, true, kGrowthStep)
{
    if (count > 0 && data && buffer.getSize () == static_cast<uint32> (count))
        size = count;
}

int64 BlobStream::seek (int64 offset, int32 mode)
{
    // Any offset beyond the 32-bit range lands at one end; bounding it first keeps the sum from overflowing.
    return seekTo (offset > kMaxSize ? kMaxSize + 1 : offset < -kMaxSize ? -kMaxSize - 1 : offset, mode);
}

} // namespace Tyx::Sqlite
