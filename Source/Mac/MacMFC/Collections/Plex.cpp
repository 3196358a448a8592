/*
 * Allocates element blocks with the chain pointer in front and frees a whole chain at once; the
 * elements are left uninitialised and get no destructor calls here.
 */
#include "Mac/MacMFC/Collections/Plex.h"

#include <limits>
#include <new>

namespace ov {

CPlex* CPlex::Create(CPlex*& pHead, UINT_PTR count, UINT_PTR elementSize)
{
    const UINT_PTR room = std::numeric_limits<UINT_PTR>::max() - sizeof(CPlex);
    // Dividing instead of multiplying keeps the test itself from overflowing.
    if (elementSize != 0 && count > room / elementSize)
        throw std::bad_alloc();
    auto* block = static_cast<CPlex*>(::operator new(sizeof(CPlex) + count * elementSize));
    block->pNext = pHead;
    pHead = block;
    return block;
}

void CPlex::FreeChain(CPlex*& pHead)
{
    while (pHead) {
        // The link lies inside the block, so it must be read before the block is freed.
        CPlex* next = pHead->pNext;
        ::operator delete(pHead);
        pHead = next;
    }
}

} // namespace ov
