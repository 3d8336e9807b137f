/*
 * Tests Buffer's handling of memory: copying versus wrapping the caller's bytes, routing
 * allocation through a given allocator, resizing, copying clipped to its size, aligned addresses,
 * taking memory from another buffer, and equality. It ends with BitView's bit numbering from
 * either end of a byte. Each buffer sits in an AutoPtr, so its release runs when the test scope
 * ends, and the checks after a scope see what the destruction did.
 */
#include "tyx/base/BitView.h"
#include "tyx/base/Buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace Tyx;

namespace {

/// An allocator that counts what passes through it, to check that a Buffer uses the one it was given.
struct CountingAllocator : Unknown, IAllocator
{
    // Counts allocate and reallocate calls alike.
    int allocations = 0;
    // Counts only frees of non-null blocks, so freeing nothing leaves it unchanged.
    int frees = 0;

    // Answers IAllocator itself and leaves every other identifier to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IAllocator> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    void* allocate (uint32 size) override { allocations++; return std::malloc (size); }
    // A reallocation is counted as an allocation, so one copy plus one resize makes 2.
    void* reallocate (void* block, uint32 size) override { allocations++; return std::realloc (block, size); }
    void free (void* block) override { if (block) frees++; std::free (block); }
};

} // namespace

TEST (Buffer, CopiesOrWrapsTheCallersMemory)
{
    char text[] = "abcdefghij";
    AutoPtr<Buffer> copy (new Buffer (text, 10, true));
    ASSERT_NE (copy->getAddress (), nullptr);
    // With true the buffer copies into memory of its own, so the addresses differ while the bytes
    // match.
    EXPECT_NE (copy->getAddress (), static_cast<void*> (text));
    EXPECT_EQ (std::memcmp (copy->getAddress (), text, 10), 0);

    AutoPtr<Buffer> wrap (new Buffer (text, 10, false));
    EXPECT_EQ (wrap->getAddress (), static_cast<void*> (text));
    EXPECT_FALSE (wrap->ownsMemory ());
    // A wrapping buffer does not own the memory, so it refuses to grow and keeps size 10.
    EXPECT_FALSE (wrap->resize (20));
    EXPECT_EQ (wrap->getSize (), 10u);
    wrap.release ();                                   // must not free the caller's memory
    EXPECT_STREQ (text, "abcdefghij");
}

TEST (Buffer, UsesAndHoldsItsAllocator)
{
    AutoPtr<CountingAllocator> allocator (new CountingAllocator);
    {
        AutoPtr<Buffer> buffer (new Buffer ("xyz", 3, true, allocator));
        // Two references: the test's holder and the one the buffer keeps.
        EXPECT_EQ (allocator->getRetainCount (), 2);
        EXPECT_TRUE (buffer->resize (100));
        // One allocation for copying "xyz" and one reallocation for the resize to 100.
        EXPECT_EQ (allocator->allocations, 2);
    }
    // Destroying the buffer frees its one block and gives its reference back, leaving only the
    // test's.
    EXPECT_EQ (allocator->frees, 1);
    EXPECT_EQ (allocator->getRetainCount (), 1);
}

TEST (Buffer, ResizesZeroFillsAndCopiesWithinItsSize)
{
    // With true the four bytes start zeroed, as the comparison checks.
    AutoPtr<Buffer> buffer (new Buffer (4u, true));
    ASSERT_EQ (buffer->getSize (), 4u);
    EXPECT_EQ (std::memcmp (buffer->getAddress (), "\0\0\0\0", 4), 0);

    const char ten[] = "0123456789";
    // Ten bytes are offered but only four fit, so four are copied; copyTo clips the same way.
    EXPECT_EQ (buffer->copyFrom (ten, 10), 4u);
    char out[10] = {};
    EXPECT_EQ (buffer->copyTo (out, 10), 4u);
    EXPECT_EQ (std::memcmp (out, "0123", 4), 0);
    // A null source and a zero-sized destination both move nothing.
    EXPECT_EQ (buffer->copyFrom (nullptr, 10), 0u);
    EXPECT_EQ (buffer->copyTo (out, 0), 0u);

    // Resizing to zero drops the block: null address, size 0.
    EXPECT_TRUE (buffer->resize (0));
    EXPECT_EQ (buffer->getAddress (), nullptr);
    EXPECT_EQ (buffer->getSize (), 0u);
    buffer->fill (7);                                   // nothing to fill, nothing to crash
}

TEST (Buffer, AlignedAddressRoundsUpWithinTheBlock)
{
    AutoPtr<Buffer> buffer (new Buffer (32u, false));
    buffer->setAlignment (16);
    auto* aligned = static_cast<uint8*> (buffer->getAlignedAddress ());
    auto* start = static_cast<uint8*> (buffer->getAddress ());
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (aligned) % 16, 0u);
    // The aligned address lies in the first 16 bytes of the block, at the first multiple of 16 not
    // below its start.
    EXPECT_GE (aligned, start);
    EXPECT_LT (aligned, start + 16);
    std::memset (aligned, 0xAB, 32);                   // the 32 bytes after the aligned address are ours

    // an address ending in ...08 rounds up to ...10
    alignas (16) unsigned char raw[64];
    AutoPtr<Buffer> wrap (new Buffer (raw + 8, 32, false));
    wrap->setAlignment (16);
    EXPECT_EQ (wrap->getAlignedAddress (), static_cast<void*> (raw + 16));
}

TEST (Buffer, TakeMovesTheMemoryAndLeavesAnEmptyBufferThatGrowsAgain)
{
    AutoPtr<Buffer> a (new Buffer ("same", 4, true));
    AutoPtr<Buffer> b (new Buffer ("same", 4, true));
    AutoPtr<Buffer> empty (new Buffer);

    void* memory = b->getAddress ();
    // take moves the pointer itself, so empty now holds the block b allocated, and b is left with
    // no address and size 0.
    empty->take (*b);
    EXPECT_EQ (empty->getAddress (), memory);
    EXPECT_EQ (b->getAddress (), nullptr);
    EXPECT_EQ (b->getSize (), 0u);
    // a and empty match in size and bytes, though their memory differs.
    EXPECT_TRUE (*a == *empty);

    // The emptied buffer owns nothing that it could free, yet it is a buffer of its own again.
    EXPECT_TRUE (b->ownsMemory ());
    ASSERT_TRUE (b->resize (8));
    EXPECT_NE (b->getAddress (), nullptr);
    EXPECT_EQ (b->getSize (), 8u);

    // Taking from a wrapper hands over the wrapping; the wrapper left behind grows memory of its own.
    char text[] = "wrapped";
    AutoPtr<Buffer> wrap (new Buffer (text, 7, false));
    AutoPtr<Buffer> taker (new Buffer);
    taker->take (*wrap);
    EXPECT_FALSE (taker->ownsMemory ());
    EXPECT_EQ (taker->getAddress (), static_cast<void*> (text));
    // The wrapper left behind owns new memory after the resize, not the caller's text.
    ASSERT_TRUE (wrap->resize (4));
    EXPECT_NE (wrap->getAddress (), static_cast<void*> (text));
    taker.release ();
    wrap.release ();
    EXPECT_STREQ (text, "wrapped");
}

TEST (Buffer, EqualityComparesSizeAndBytes)
{
    // Each row is checked in both directions, so equality must be symmetric.
    struct Case { const char* name; const char* left; uint32 leftSize; const char* right; uint32 rightSize; bool equal; };
    const Case cases[] = {
        {"same bytes", "same", 4, "same", 4, true},
        {"other bytes", "same", 4, "sane", 4, false},
        {"other size", "same", 4, "same!", 5, false},
        {"both empty", nullptr, 0, nullptr, 0, true},
        {"empty and not", nullptr, 0, "x", 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Buffer> left (new Buffer (c.left, c.leftSize, true));
        AutoPtr<Buffer> right (new Buffer (c.right, c.rightSize, true));
        EXPECT_EQ (*left == *right, c.equal);
        EXPECT_EQ (*right == *left, c.equal);
    }
    // A default buffer equals itself, and a buffer resized to zero equals a default one: both have
    // size 0.
    AutoPtr<Buffer> empty (new Buffer);
    EXPECT_TRUE (*empty == *empty);
    AutoPtr<Buffer> emptied (new Buffer (4u, true));
    ASSERT_TRUE (emptied->resize (0));
    EXPECT_TRUE (*emptied == *empty);
}

TEST (BitView, CountsBitsFromEitherEndOfTheByte)
{
    uint8 byte = 0x80;
    // With true bit 0 is the top bit of the first byte; with false it is the bottom bit, so 0x80
    // is bit 0 one way and bit 7 the other.
    BitView msb (&byte, 1, true);
    BitView lsb (&byte, 1, false);
    EXPECT_TRUE (msb.getBit (0));
    EXPECT_FALSE (msb.getBit (7));
    EXPECT_TRUE (lsb.getBit (7));
    EXPECT_FALSE (lsb.getBit (0));
    // Index 8 lies beyond a one-byte view and reads false.
    EXPECT_FALSE (lsb.getBit (8));

    lsb.setBit (8, true);                                // outside: nothing changes
    EXPECT_EQ (byte, 0x80);
    lsb.setBit (0, true);
    // Setting bit 0 from the bottom makes 0x81; clearing bit 0 from the top then leaves 0x01.
    msb.setBit (0, false);
    EXPECT_EQ (byte, 0x01);

    uint8 two[2] = {0, 0};
    BitView view (two, 2, true);
    // Counting from the top, bit 9 is byte 1, second bit from the top: 0x40.
    view.setBit (9, true);
    EXPECT_EQ (two[1], 0x40);

    // A view over no memory reads false, and writing to it must not crash.
    BitView none (nullptr, 4);
    EXPECT_FALSE (none.getBit (0));
    none.setBit (0, true);
}
