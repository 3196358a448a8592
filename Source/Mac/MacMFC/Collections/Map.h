#pragma once

// CMap: the hash map template of the program, over pointer or integer keys
// and plain values (BlockMap.h has the operations and the hashing). ARG_KEY
// and ARG_VALUE are how keys and values are passed in.

#include "Mac/MacMFC/Collections/BlockMap.h"

namespace ov {

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public detail::BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE> {
public:
    // Associations are allocated nBlockSize at a time (0 or less gives 10).
    explicit CMap(int nBlockSize = 10) : detail::BlockMap<KEY, ARG_KEY, VALUE, ARG_VALUE>(nBlockSize) {}
};

} // namespace ov
