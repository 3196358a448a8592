#pragma once

// CPtrList: a doubly linked list of untyped pointers with nodes taken from
// blocks (BlockList.h has the operations and the rules for positions).

#include "Mac/MacMFC/Collections/BlockList.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CPtrList : public detail::BlockList<void*> {
    DECLARE_DYNAMIC(CPtrList)

public:
    // Nodes are allocated nBlockSize at a time (0 or less gives 10).
    explicit CPtrList(int nBlockSize = 10) : BlockList(nBlockSize) {}
};

} // namespace ov

extern template class ov::detail::BlockList<void*>;
