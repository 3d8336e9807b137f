#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx {

/// A heap that blocks of memory come from; Buffer and the modules' objects allocate through one.
class IAllocator : public IUnknown
{
public:
    virtual void* allocate (uint32 size) = 0;                   ///< the block or null
    virtual void* reallocate (void* block, uint32 size) = 0;    ///< the moved block or null (the old one stays valid)
    virtual void free (void* block) = 0;                        ///< null is ignored

    static constexpr UIDBytes iid = uidFromText ("{84fcbd1c-bac2-4aba-8f53-9b5f2f8b9feb}");
};

/// The text library's heap (tyx_malloc, tyx_realloc, tyx_free) as an allocator object.
class StandardAllocator : public Unknown, public IAllocator
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IAllocator
    void* allocate (uint32 size) override;
    void* reallocate (void* block, uint32 size) override;
    void free (void* block) override;

    /// The one process-wide instance, made on first use and never destroyed; no reference is added.
    static IAllocator* instance ();
};

} // namespace Tyx
