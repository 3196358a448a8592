#pragma once

// CMapPtrToPtr: a hash map from untyped pointer to untyped pointer with
// associations taken from blocks (BlockMap.h has the operations).

#include "Mac/MacMFC/Collections/BlockMap.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CMapPtrToPtr : public detail::BlockMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)

public:
    // Associations are allocated nBlockSize at a time (0 or less gives 10).
    explicit CMapPtrToPtr(int nBlockSize = 10) : BlockMap(nBlockSize) {}
};

} // namespace ov

extern template class ov::detail::BlockMap<void*, void*, void*, void*>;
