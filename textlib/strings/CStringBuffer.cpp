/*
 * Holds a heap copy of an 8-bit text behind the ICString interface, with blocks sized in 16-byte
 * steps by capacityFor. The constructor and clone both copy through resize, which allocates,
 * grows, shrinks or frees the block. When an allocation fails, characters stays null.
 * CreateMutableCString and clone detect that case for a non-empty source, release the half-made
 * buffer and answer null.
 */
#include "strings/CStringBuffer.h"
#include "tyx/TextLib.h"

#include <cstring>

namespace Tyx {

CStringBuffer::CStringBuffer (const char* text)
{
    if (!text || !*text)
        return;
    std::size_t length = std::strlen (text);
    // A text too long for a 32-bit length stays unallocated: the caller sees a buffer without characters.
    if (length > static_cast<std::size_t> (INT32_MAX - 16) || !resize (static_cast<int32> (length)))
        return;
    // The copy includes the terminator, which fits because resize gave at least length + 2 bytes.
    std::memcpy (characters, text, length + 1);
}

CStringBuffer::~CStringBuffer ()
{
    resize (0);
}

uint64 CStringBuffer::capacityFor (int64 length)
{
    if (length <= 0)
        return 0;
    // Rounds up past the terminator to a multiple of 16, so the block always exceeds length + 1:
    // length 5 gives 22 & ~15 = 16, and length 15 gives 32 & ~15 = 32.
    return static_cast<uint64> (length + 17) & ~uint64 (15);
}

tresult CStringBuffer::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ICString> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool CStringBuffer::resize (int32 length)
{
    uint64 needed = capacityFor (length);
    if (needed == 0)
    {
        tyx_free (characters);
        characters = nullptr;
        capacity = 0;
        return true;
    }
    // The same step size keeps the block and its contents as they are.
    if (needed == capacity)
        return true;
    if (needed > UINT32_MAX)
        return false;
    void* block = characters ? tyx_realloc (characters, static_cast<uint32> (needed))
                             : tyx_malloc (static_cast<uint32> (needed));
    // On failure the old block is still held in characters with its old capacity.
    if (!block)
        return false;
    characters = static_cast<char*> (block);
    capacity = static_cast<uint32> (needed);
    return true;
}

ICString* CStringBuffer::clone ()
{
    auto* copy = new CStringBuffer (characters);
    if (!copy)
        return nullptr;
    // A non-empty source with no characters in the copy means the copy's allocation failed.
    if (characters && *characters && !copy->characters)
    {
        copy->release ();
        return nullptr;
    }
    return copy;
}

} // namespace Tyx

using namespace Tyx;

ICString* CreateMutableCString (const char* text)
{
    auto* buffer = new CStringBuffer (text);
    if (!buffer)
        return nullptr;
    if (text && *text && !buffer->text ())
    {
        buffer->release ();     // the copy could not be made
        return nullptr;
    }
    return buffer;
}

int32 HashCString (const char* text)
{
    if (!text)
        return 0;
    std::size_t n = std::strlen (text);
    // Bytes count as signed values; the sums wrap in 32 bits.
    auto at = [text] (std::size_t i) { return static_cast<uint32> (static_cast<int32> (static_cast<int8> (text[i]))); };
    uint32 a = 0;
    if (n > 3)
        a = ((at (0) * 257u + at (1)) * 257u + at (n - 2)) * 257u + at (n - 1);
    else
        for (std::size_t i = 0; i < n; i++)
            a = a * 257u + at (i);
    // For 5 bytes b0..b4 the sum is ((b0*257+b1)*257+b3)*257+b4, then a + (a << 5), and the top
    // bit is cleared so the hash is never negative.
    return static_cast<int32> ((a + (a << (n % 32))) & 0x7fffffffu);
}
