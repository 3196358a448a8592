/*
 * Implements memory handles as small heap records that point to a separately allocated data block.
 * Resizing replaces the data and updates the record, so the handle stays valid while the data
 * address may change. Size 0 is a valid state with a null data pointer.
 */
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace ov {

namespace {

GlobalMemoryBlock* BlockOf(HGLOBAL handle)
{
    return static_cast<GlobalMemoryBlock*>(handle);
}

bool FitsInMemory(std::uint64_t size)
{
    return size <= std::numeric_limits<std::size_t>::max();
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::uint64_t size)
{
    if (!FitsInMemory(size))
        return nullptr;
    void* data = nullptr;
    if (size > 0) {
        data = (flags & GMEM_ZEROINIT) ? std::calloc(static_cast<std::size_t>(size), 1)
                                       : std::malloc(static_cast<std::size_t>(size));
        if (!data)
            return nullptr;
    }
    // If the record cannot be allocated, the data is freed again so that nothing leaks; for size 0
    // that frees null, which is allowed.
    auto* block = new (std::nothrow) GlobalMemoryBlock{data, size};
    if (!block)
        std::free(data);
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::uint64_t size, UINT flags)
{
    GlobalMemoryBlock* block = BlockOf(handle);
    if (!block || !FitsInMemory(size))
        return nullptr;
    if (size == block->size)
        return handle;
    void* data = nullptr;
    if (size > 0) {
        // realloc leaves the old data alone when it fails, so the record is still right on the
        // early return. A block of size 0 passes null, which makes realloc allocate anew.
        data = std::realloc(block->data, static_cast<std::size_t>(size));
        if (!data)
            return nullptr;
        // Growing from 16 to 24 bytes clears bytes 16 to 23; the old contents are kept.
        if ((flags & GMEM_ZEROINIT) && size > block->size)
            std::memset(static_cast<char*>(data) + block->size, 0, static_cast<std::size_t>(size - block->size));
    } else {
        std::free(block->data);
    }
    // The data may have moved, so a pointer taken from GlobalLock before the resize must be
    // fetched again.
    block->data = data;
    block->size = size;
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    if (GlobalMemoryBlock* block = BlockOf(handle)) {
        std::free(block->data);
        delete block;
    }
    return nullptr;
}

void* GlobalLock(HGLOBAL handle)
{
    GlobalMemoryBlock* block = BlockOf(handle);
    return block ? block->data : nullptr;
}

BOOL GlobalUnlock(HGLOBAL)
{
    return FALSE;
}

std::uint64_t GlobalSize(HGLOBAL handle)
{
    GlobalMemoryBlock* block = BlockOf(handle);
    return block ? block->size : 0;
}

} // namespace ov
