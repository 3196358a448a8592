/*
 * Instantiates the untyped pointer list once, matching the extern template declaration in its
 * header.
 */
#include "Mac/MacMFC/Collections/PtrList.h"

template class ov::detail::BlockList<void*>;

namespace ov {

IMPLEMENT_DYNAMIC(CPtrList, CObject)

} // namespace ov
