#include "core/streams/MemoryStream.h"

#include <cstring>

namespace Tyx {

namespace {
constexpr int64 kMaxSize = 0x7fffffff;
} // namespace

MemoryStream::MemoryStream (int32 growthStep)
: growthStep (growthStep > 0 ? growthStep : 0)
{}

MemoryStream::MemoryStream (void* data, uint32 length)
: buffer (data, length, false), growthStep (0)
{
    size = static_cast<int32> (length < kMaxSize ? length : kMaxSize);
}

MemoryStream::MemoryStream (const MemoryStream& other)
: Unknown (),
  IMemoryStream (),
  buffer (other.buffer.getAddress (), other.buffer.getSize (), true),
  growthStep (other.growthStep != 0 ? other.growthStep : kDefaultGrowthStep)
{
    if (buffer.getSize () == other.buffer.getSize ())
    {
        position = other.position;
        size = other.size;
    }
    // else the copy could not be allocated: an empty stream rather than a size beyond its buffer
}

tresult MemoryStream::queryInterface (UIDRef iid, void** object)
{
    if (object && (iid == IStream::iid || iid == IMemoryStream::iid))
    {
        IMemoryStream* self = this;
        self->retain ();
        *object = self;
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

int32 MemoryStream::read (void* destination, int32 count)
{
    if (count <= 0)
        return count;
    if (!destination)
        return -1;
    int32 available = size - position;
    int32 n = count < available ? count : available;
    if (n > 0)
    {
        std::memcpy (destination, static_cast<const uint8*> (buffer.getAddress ()) + position, static_cast<size_t> (n));
        position += n;
    }
    return n;
}

int32 MemoryStream::write (const void* source, int32 count)
{
    if (count == 0)
        return 0;
    if (count < 0 || !source)
        return -1;
    int64 end = int64 (position) + count;
    if (end > int64 (buffer.getSize ()))
    {
        if (growthStep <= 0)
            return -1;
        int64 grown = int64 (growthStep) * (end / growthStep + 1);
        if (grown > kMaxSize || !buffer.resize (static_cast<uint32> (grown)))
            return -1;
    }
    std::memcpy (static_cast<uint8*> (buffer.getAddress ()) + position, source, static_cast<size_t> (count));
    position = static_cast<int32> (end);
    if (position > size)
        size = position;
    return count;
}

int64 MemoryStream::seek (int64 offset, int32 mode)
{
    // positions are 32-bit: only the low word of the offset counts
    int64 delta = static_cast<int32> (static_cast<uint32> (static_cast<uint64> (offset)));
    int64 target = position;
    switch (mode)
    {
    case kSeekSet: target = delta; break;
    case kSeekCur: target = int64 (position) + delta; break;
    case kSeekEnd: target = int64 (size) + delta; break;
    default: break;
    }
    if (target < 0)
        target = 0;
    if (target > size)
        target = size;
    position = static_cast<int32> (target);
    return position;
}

bool MemoryStream::setGrowthStep (int32 bytes)
{
    growthStep = bytes > 0 ? bytes : 0;
    return true;
}

bool MemoryStream::allocate (uint32 newSize, bool zero)
{
    if (newSize > kMaxSize || !buffer.resize (newSize))
        return false;
    if (zero)
        buffer.zeroFill ();
    position = size = 0;
    return true;
}

bool MemoryStream::setSize (uint32 newSize)
{
    if (newSize > buffer.getSize () || newSize > kMaxSize)
        return false;
    size = static_cast<int32> (newSize);
    if (position > size)
        position = size;
    return true;
}

} // namespace Tyx
