/*
 * Emits the single template instantiation that the header's extern declaration relies on.
 */
#include "Mac/MacMFC/Collections/StringArray.h"

template class ov::detail::GrowableArray<ov::CString, const ov::CString&>;

namespace ov {

IMPLEMENT_SERIAL(CStringArray, CObject, 0)

} // namespace ov
