/*
 * Instantiates the pointer-to-pointer map once, matching the extern template declaration in its
 * header.
 */
#include "Mac/MacMFC/Collections/MapPtrToPtr.h"

template class ov::detail::BlockMap<void*, void*, void*, void*>;

namespace ov {

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

} // namespace ov
