#include "core/streams/MemoryStream.h"

namespace Tyx {

MemoryStream::MemoryStream (int32 growthStep)
: MemoryStreamBase (growthStep)
{}

MemoryStream::MemoryStream (void* data, uint32 length)
: MemoryStreamBase (data, length, false, 0)
{
    size = static_cast<int32> (length < kMaxSize ? length : kMaxSize);
}

MemoryStream::MemoryStream (const MemoryStream& other)
: MemoryStreamBase (other.buffer.getAddress (), other.buffer.getSize (), true,
                    other.growthStep != 0 ? other.growthStep : kDefaultGrowthStep)
{
    if (buffer.getSize () == other.buffer.getSize ())
    {
        position = other.position;
        size = other.size;
    }
    // else the copy could not be allocated: an empty stream rather than a size beyond its buffer
}

int64 MemoryStream::seek (int64 offset, int32 mode)
{
    // positions are 32-bit: only the low word of the offset counts
    return seekTo (static_cast<int32> (static_cast<uint32> (static_cast<uint64> (offset))), mode);
}

} // namespace Tyx
