#pragma once

// The Win32 global memory blocks. A handle is the address of a record of the
// block's address and size; callers reach the data through GlobalLock (or the
// record's first field). Blocks are plain heap memory: any thread may use
// them, one at a time.

#include "Mac/MacMFC/WinTypes.h"

#include <cstdint>

namespace ov {

struct GlobalMemoryBlock {
    void* data;
    std::uint64_t size; // bytes
};

using HGLOBAL = void*;

constexpr UINT GMEM_FIXED = 0x0;
constexpr UINT GMEM_MOVEABLE = 0x2;
constexpr UINT GMEM_ZEROINIT = 0x40;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of the size, zeroed with GMEM_ZEROINIT (the movable and
// shareable flags are accepted and mean nothing here); null when memory runs
// out. A block of size 0 has a handle and no data.
HGLOBAL GlobalAlloc(UINT flags, std::uint64_t size);

// Resizes the block keeping its first min(old, new) bytes; GMEM_ZEROINIT
// zeroes the grown part. Returns the handle, or null (the block unchanged)
// for a null handle or when memory runs out.
HGLOBAL GlobalReAlloc(HGLOBAL handle, std::uint64_t size, UINT flags);

// Frees the block and its record; returns null. A null handle is ignored.
HGLOBAL GlobalFree(HGLOBAL handle);

// The block's address (null for a null handle). Blocks never move, so
// GlobalUnlock does nothing and returns FALSE.
void* GlobalLock(HGLOBAL handle);
BOOL GlobalUnlock(HGLOBAL handle);

// The block's size in bytes; 0 for a null handle.
std::uint64_t GlobalSize(HGLOBAL handle);

} // namespace ov
