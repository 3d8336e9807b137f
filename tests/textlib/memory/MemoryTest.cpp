/*
 * Tests the library's allocation entry points, its standard allocator object and TyxModuleMain.
 * Reason 1 of TyxModuleMain stores the module handle, and reason 2 releases the objects held in
 * the module's singleton slots.
 */
#include "module/ModuleSingletons.h"
#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/memory/Allocator.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tyx;

TEST (Memory, EntryPointsAllocateReallocateAndFree)
{
    // Freeing null must be harmless.
    tyx_free (nullptr);

    // Reallocating from null acts as a fresh allocation.
    void* block = tyx_realloc (nullptr, 64);
    ASSERT_NE (block, nullptr);
    std::memset (block, 0x5A, 64);
    block = tyx_realloc (block, 4096);
    ASSERT_NE (block, nullptr);
    // Growing from 64 to 4096 bytes must keep the old contents; byte 63 is the last one filled.
    EXPECT_EQ (static_cast<unsigned char*> (block)[63], 0x5A);
    tyx_free (block);

    void* debugBlock = tyx_malloc_debug (16, "any.cpp", 7);
    ASSERT_NE (debugBlock, nullptr);
    debugBlock = tyx_realloc_debug (debugBlock, 32, nullptr, 0);
    ASSERT_NE (debugBlock, nullptr);
    EXPECT_EQ (tyx_check_ptr (debugBlock), 1);
    tyx_free (debugBlock);
    EXPECT_EQ (tyx_check_heap (), 1);
}

TEST (Memory, StandardAllocatorIsOneObjectAnsweringItsInterface)
{
    IAllocator* allocator = StandardAllocator::instance ();
    ASSERT_EQ (allocator, StandardAllocator::instance ());

    void* found = nullptr;
    ASSERT_EQ (allocator->queryInterface (IAllocator::iid, &found), kResultOk);
    EXPECT_EQ (found, allocator);
    // The test releases once after the successful query, counting the found pointer as a
    // reference.
    allocator->release ();
    // An unknown interface id gives kNoInterface and sets found back to null.
    EXPECT_EQ (allocator->queryInterface (uidFromText ("{00000000-0000-0000-0000-000000000001}"), &found), kNoInterface);
    EXPECT_EQ (found, nullptr);

    void* block = allocator->allocate (10);
    ASSERT_NE (block, nullptr);
    block = allocator->reallocate (block, 20);
    ASSERT_NE (block, nullptr);
    allocator->free (block);
}

TEST (ModuleEntry, StartKeepsTheHandleAndOtherReasonsChangeNothing)
{
    int handle = 0;
    // Reason 1 stores the handle, while reason 7 with a null handle leaves it unchanged; both
    // return 1.
    EXPECT_EQ (TyxModuleMain (&handle, 1), 1);
    EXPECT_EQ (Module::getModuleHandle (), &handle);
    EXPECT_EQ (TyxModuleMain (nullptr, 7), 1);
    EXPECT_EQ (Module::getModuleHandle (), &handle);
}

TEST (ModuleEntry, EndReleasesTheSingletonsOnce)
{
    struct Tracked : Unknown
    {
        explicit Tracked (int* count) : count (count) {}
        ~Tracked () override { ++*count; }
        int* count;
    };
    int destroyed = 0;
    // The slots are references, so assigning through them installs objects that reason 2 will
    // release.
    IUnknown*& slot = Module::singletonSlot (Module::Singleton::ConstantCStrings);
    slot = new Tracked (&destroyed);
    auto* keptAlive = new Tracked (&destroyed);
    IUnknown*& otherSlot = Module::singletonSlot (Module::Singleton::UnicodeUtilities);
    // keptAlive gets a second reference, so the module's release leaves it alive until the test
    // releases it too.
    keptAlive->retain ();
    otherSlot = keptAlive;

    EXPECT_EQ (TyxModuleMain (nullptr, 2), 1);
    EXPECT_EQ (destroyed, 1);                           // the other one is still held by us
    EXPECT_EQ (slot, nullptr);
    EXPECT_EQ (otherSlot, nullptr);
    // A second end finds both slots null and destroys nothing more.
    EXPECT_EQ (TyxModuleMain (nullptr, 2), 1);          // nothing left to release
    EXPECT_EQ (destroyed, 1);
    keptAlive->release ();
    EXPECT_EQ (destroyed, 2);
}
