#pragma once

// CPlex: the block allocator of the framework's lists and maps. A block is
// one heap allocation holding the next-block pointer followed by a fixed
// number of equal-sized elements; the blocks of a collection form a chain,
// newest first, owned by the collection and freed all together only.

#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>

namespace ov {

struct CPlex {
    CPlex* pNext;

    // The first element of the block; elements are aligned for pointers.
    void* data() { return this + 1; }

    // Allocates a block of count elements of elementSize bytes and puts it at
    // the head of the chain. Raises std::bad_alloc when memory is exhausted
    // or the size does not fit in memory.
    static CPlex* Create(CPlex*& pHead, UINT_PTR count, UINT_PTR elementSize);

    // Frees every block of the chain and leaves the head null.
    static void FreeChain(CPlex*& pHead);
};

} // namespace ov
