#include "sql/BlobStream.h"

#include <cstring>

namespace Tyx::Sqlite {

namespace {
constexpr int64 kMaxSize = 0x7fffffff;
} // namespace

BlobStream::BlobStream (const void* data, int32 count)
: buffer (data, count > 0 && data ? static_cast<uint32> (count) : 0, true)
{
    if (count > 0 && data && buffer.getSize () == static_cast<uint32> (count))
        size = count;
}

tresult BlobStream::queryInterface (UIDRef iid, void** object)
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

int32 BlobStream::read (void* destination, int32 count)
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

int32 BlobStream::write (const void* source, int32 count)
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

int64 BlobStream::seek (int64 offset, int32 mode)
{
    // Any offset beyond the 32-bit range lands at one end; bounding it first keeps the sum from overflowing.
    int64 delta = offset > kMaxSize ? kMaxSize + 1 : offset < -kMaxSize ? -kMaxSize - 1 : offset;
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

bool BlobStream::setGrowthStep (int32 bytes)
{
    growthStep = bytes > 0 ? bytes : 0;
    return true;
}

bool BlobStream::allocate (uint32 newSize, bool zero)
{
    if (newSize > kMaxSize || !buffer.resize (newSize))
        return false;
    if (zero)
        buffer.zeroFill ();
    position = size = 0;
    return true;
}

bool BlobStream::setSize (uint32 newSize)
{
    if (newSize > buffer.getSize () || newSize > kMaxSize)
        return false;
    size = static_cast<int32> (newSize);
    if (position > size)
        position = size;
    return true;
}

} // namespace Tyx::Sqlite
