/*
 * Routes the library's heap functions to tcmalloc when TYX_USE_TCMALLOC is set, else to the C
 * library's malloc, realloc and free. The debug variants drop their file and line arguments.
 */
#include "tyx/TextLib.h"

#if TYX_USE_TCMALLOC
#include <gperftools/tcmalloc.h>
#define TYX_HEAP_MALLOC tc_malloc
#define TYX_HEAP_REALLOC tc_realloc
#define TYX_HEAP_FREE tc_free
#else
#include <cstdlib>
#define TYX_HEAP_MALLOC std::malloc
#define TYX_HEAP_REALLOC std::realloc
#define TYX_HEAP_FREE std::free
#endif

using Tyx::uint32;

void* tyx_malloc (uint32 size)
{
    return TYX_HEAP_MALLOC (size);
}

void* tyx_malloc_debug (uint32 size, const char* /*file*/, int /*line*/)
{
    return TYX_HEAP_MALLOC (size);
}

void* tyx_realloc (void* block, uint32 size)
{
    return TYX_HEAP_REALLOC (block, size);
}

void* tyx_realloc_debug (void* block, uint32 size, const char* /*file*/, int /*line*/)
{
    return TYX_HEAP_REALLOC (block, size);
}

void tyx_free (void* block)
{
    TYX_HEAP_FREE (block);
}

// Both heap checks answer 1 without looking at the heap or the block.
int tyx_check_heap ()
{
    return 1;
}

int tyx_check_ptr (void* /*block*/)
{
    return 1;
}
