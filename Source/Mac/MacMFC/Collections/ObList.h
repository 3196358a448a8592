#pragma once

// CObList: a doubly linked list of CObject pointers with nodes taken from
// blocks (BlockList.h has the operations and the rules for positions). The
// list never owns the objects.

#include "Mac/MacMFC/Collections/BlockList.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CObList : public detail::BlockList<CObject*> {
    DECLARE_SERIAL(CObList)

public:
    // Nodes are allocated nBlockSize at a time (0 or less gives 10); a list
    // created by class uses 10.
    explicit CObList(int nBlockSize = 10) : BlockList(nBlockSize) {}

    // Storing: the count, then each object from head to tail. Loading: a
    // count and that many objects, each appended at the tail. The objects
    // loaded belong to the caller, as all of the list's objects do.
    void Serialize(CArchive& ar) override;
};

} // namespace ov

extern template class ov::detail::BlockList<ov::CObject*>;
