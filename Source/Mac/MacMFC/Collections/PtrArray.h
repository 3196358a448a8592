#pragma once

// CPtrArray: a growable array of untyped pointers (GrowableArray.h has the
// operations). New elements are null; the array never owns what its
// elements point at.

#include "Mac/MacMFC/Collections/GrowableArray.h"
#include "Mac/MacMFC/Object.h"

namespace ov {

class CPtrArray : public detail::GrowableArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)

public:
    CPtrArray() = default;
};

} // namespace ov

extern template class ov::detail::GrowableArray<void*, void*>;
