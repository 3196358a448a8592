/*
 * Instantiates the untyped pointer array once, matching the extern template declaration in its
 * header.
 */
#include "Mac/MacMFC/Collections/PtrArray.h"

template class ov::detail::GrowableArray<void*, void*>;

namespace ov {

IMPLEMENT_DYNAMIC(CPtrArray, CObject)

} // namespace ov
